#!/usr/bin/env python3
"""Start-up benchmark: the lesson against a bare Qt window, under the X server in $DISPLAY.

Each run measures, from just before the fork/exec, the time until
  - the X server reports the program's top-level window mapped (MapNotify on the root), and
  - `xdotool search --onlyvisible --name TITLE` first finds it, polled back to back
    (xdotool's own --sync sleeps half a second between searches, too coarse to compare),
then reads VmRSS from /proc/PID/status one second later and ends the program.
Runs alternate between the two programs so that both see the same machine.
"""

import argparse
import ctypes
import ctypes.util
import os
import signal
import statistics
import subprocess
import sys
import threading
import time

LESSON_TITLE = "相似と比 ― 三角形の中の平行線と線分の比"
BARE_TITLE = "bare Qt window"

MAP_NOTIFY = 19
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19


class MapWatcher:
    """Blocks on the X connection in a thread and notes when each top-level window is mapped."""

    def __init__(self):
        x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        self._x11 = x11
        self._display = x11.XOpenDisplay(None)
        if not self._display:
            sys.exit("startup: cannot open the X display " + os.environ.get("DISPLAY", "(unset)"))
        x11.XSelectInput(self._display, x11.XDefaultRootWindow(self._display), SUBSTRUCTURE_NOTIFY_MASK)
        x11.XSync(self._display, 0)
        self._lock = threading.Lock()
        self._mapped = []  # (perf_counter_ns, window id)
        threading.Thread(target=self._loop, daemon=True).start()

    def _loop(self):
        event = (ctypes.c_long * 24)()
        while True:
            self._x11.XNextEvent(self._display, event)
            now = time.perf_counter_ns()
            if event[0] & 0x7F == MAP_NOTIFY:
                with self._lock:
                    self._mapped.append((now, event[5]))  # XMapEvent.window

    def first_map_after(self, start_ns, windows):
        with self._lock:
            times = [t for t, w in self._mapped if t >= start_ns and w in windows]
        return min(times) if times else None


def xdotool_search(title):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title],
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    return {int(w) for w in found.stdout.split()} if found.returncode == 0 else set()


def vm_rss_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def run_once(watcher, exe, title, timeout_s=20.0):
    start = time.perf_counter_ns()
    proc = subprocess.Popen([exe], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        windows = set()
        while not windows:
            windows = xdotool_search(title)
            if time.perf_counter_ns() - start > timeout_s * 1e9 or proc.poll() is not None:
                sys.exit(f"startup: {exe} showed no window titled {title!r}")
        searched = time.perf_counter_ns()
        mapped = None
        while mapped is None and time.perf_counter_ns() - searched < 2e9:
            mapped = watcher.first_map_after(start, windows)
            if mapped is None:
                time.sleep(0.001)
        time.sleep(1.0)
        rss = vm_rss_kib(proc.pid)
    finally:
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
    map_ms = (mapped - start) / 1e6 if mapped is not None else float("nan")
    return map_ms, (searched - start) / 1e6, rss / 1024.0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--lesson", required=True, help="the lesson executable")
    parser.add_argument("--bare", required=True, help="the bare-window executable")
    parser.add_argument("--runs", type=int, default=10, help="measured runs of each program")
    args = parser.parse_args()

    watcher = MapWatcher()
    programs = [("bare Qt window", args.bare, BARE_TITLE), ("lesson", args.lesson, LESSON_TITLE)]
    for _, exe, title in programs:  # warm the page and font caches; not counted
        run_once(watcher, exe, title)

    results = {name: [] for name, _, _ in programs}
    for i in range(args.runs):
        for name, exe, title in programs if i % 2 == 0 else reversed(programs):
            results[name].append(run_once(watcher, exe, title))

    print(f"start-up, {args.runs} runs each, alternating; medians (min-max)")
    print(f"{'program':<16}{'exec->mapped ms':>22}{'exec->xdotool finds ms':>28}{'VmRSS MiB':>20}")
    medians = {}
    for name, _, _ in programs:
        cols = list(zip(*results[name]))
        medians[name] = [statistics.median(c) for c in cols]
        cells = [f"{statistics.median(c):.1f} ({min(c):.1f}-{max(c):.1f})" for c in cols]
        print(f"{name:<16}{cells[0]:>22}{cells[1]:>28}{cells[2]:>20}")
    bare, lesson = medians["bare Qt window"], medians["lesson"]
    print(f"{'lesson / bare':<16}{lesson[0] / bare[0]:>21.2f}x{lesson[1] / bare[1]:>27.2f}x"
          f"{lesson[2] / bare[2]:>19.2f}x")
    print()
    print(f"{'goal':<34}{'figure':>14}{'target':>12}  verdict")
    rows = [
        ("start-up, lesson / bare (mapped)", f"{lesson[0] / bare[0]:.2f}x", "<= 2x", lesson[0] <= 2 * bare[0]),
        ("resident memory, lesson", f"{lesson[2]:.1f} MiB", "< 40 MiB", lesson[2] < 40),
    ]
    for goal, figure, target, met in rows:
        print(f"{goal:<34}{figure:>14}{target:>12}  {'met' if met else 'NOT met'}")
    print("for reference: a common desktop geometry program, about 200 ms and 110 MiB")


if __name__ == "__main__":
    main()
