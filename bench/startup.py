#!/usr/bin/env python3
"""Start-up benchmark: the lesson's first complete frame against bare Qt windows, under the X server in $DISPLAY.

Each run measures, from just before the fork/exec, the time until
  - the X server reports the program's top-level window mapped (MapNotify on the root), and
  - the window's first complete frame: the moment the pixels the program has put into the
    window (the X Damage extension's raw rectangles, on each top-level window from its
    creation) first cover all of it; a Qt window paints itself whole before it puts anything,
    so that frame is the one the user first sees,
then reads VmRSS from /proc/PID/status one second later and ends the program.
The floors: a bare Qt window of the lesson's size (bare_window), and the same window with the
lesson's captions drawn at their places in the lesson's own font and look (bare_window
--captions), the toolkit's and the font's part of a first frame with those captions.
Runs rotate between the programs so that each sees the same machine.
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

CREATE_NOTIFY = 16
MAP_NOTIFY = 19
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
DAMAGE_REPORT_RAW_RECTANGLES = 0


def library(name, fallback):
    return ctypes.cdll.LoadLibrary(ctypes.util.find_library(name) or fallback)


class FrameWatcher:
    """Blocks on the X connection in a thread: notes when each top-level window is mapped and
    when what is put into it first covers it."""

    def __init__(self):
        x11 = library("X11", "libX11.so.6")
        damage = library("Xdamage", "libXdamage.so.1")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x11.XFlush.argtypes = [ctypes.c_void_p]
        x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        x11.XSetErrorHandler.argtypes = [ctypes.c_void_p]
        damage.XDamageQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                                 ctypes.POINTER(ctypes.c_int)]
        damage.XDamageCreate.restype = ctypes.c_ulong
        damage.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
        self._x11, self._damage = x11, damage
        self._display = x11.XOpenDisplay(None)
        if not self._display:
            sys.exit("startup: cannot open the X display " + os.environ.get("DISPLAY", "(unset)"))
        event_base, error_base = ctypes.c_int(), ctypes.c_int()
        if not damage.XDamageQueryExtension(self._display, ctypes.byref(event_base), ctypes.byref(error_base)):
            sys.exit("startup: the X server has no Damage extension")
        self._damage_notify = event_base.value  # XDamageNotify is the extension's first event
        # A window may be gone before its damage object is made: such errors are not fatal here.
        self._on_error = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
        x11.XSetErrorHandler(ctypes.cast(self._on_error, ctypes.c_void_p))
        x11.XSelectInput(self._display, x11.XDefaultRootWindow(self._display), SUBSTRUCTURE_NOTIFY_MASK)
        x11.XSync(self._display, 0)
        self._lock = threading.Lock()
        self._mapped = []    # (perf_counter_ns, window)
        self._complete = {}  # window: perf_counter_ns of its first complete frame
        self._covered = {}   # window: (width, height, bytearray of covered pixels)
        threading.Thread(target=self._loop, daemon=True).start()

    def _loop(self):
        event = (ctypes.c_long * 24)()
        raw = ctypes.cast(event, ctypes.POINTER(ctypes.c_ubyte * ctypes.sizeof(event))).contents
        while True:
            self._x11.XNextEvent(self._display, event)
            now = time.perf_counter_ns()
            kind = event[0] & 0x7F
            if kind == CREATE_NOTIFY:  # XCreateWindowEvent.window; the server hands ids out again
                with self._lock:
                    self._complete.pop(event[5], None)
                    self._covered.pop(event[5], None)
                self._damage.XDamageCreate(self._display, event[5], DAMAGE_REPORT_RAW_RECTANGLES)
                self._x11.XFlush(self._display)
            elif kind == MAP_NOTIFY:  # XMapEvent.window
                with self._lock:
                    self._mapped.append((now, event[5]))
            elif kind == self._damage_notify:
                # XDamageNotifyEvent: drawable at byte 32, area at 64, the drawable's geometry at 72.
                window = event[4]
                area = [int.from_bytes(bytes(raw[o:o + 2]), "little", signed=o < 68) for o in (64, 66, 68, 70)]
                width, height = (int.from_bytes(bytes(raw[o:o + 2]), "little") for o in (76, 78))
                self._cover(now, window, area, width, height)

    def _cover(self, now, window, area, width, height):
        with self._lock:
            if window in self._complete or not width or not height:
                return
            w, h, covered = self._covered.get(window, (0, 0, None))
            if (w, h) != (width, height):
                w, h, covered = width, height, bytearray(width * height)
                self._covered[window] = (w, h, covered)
            x, y, dx, dy = area
            x0, x1 = max(x, 0), min(x + dx, w)
            for row in range(max(y, 0), min(y + dy, h)):
                covered[row * w + x0:row * w + x1] = b"\x01" * (x1 - x0)
            if covered.find(0) < 0:
                self._complete[window] = now

    def first_mapped_after(self, start_ns):
        with self._lock:
            later = [(t, w) for t, w in self._mapped if t >= start_ns]
        return min(later) if later else None

    def complete(self, window):
        with self._lock:
            return self._complete.get(window)


def vm_rss_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def run_once(watcher, command, timeout_s=20.0):
    start = time.perf_counter_ns()
    proc = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        mapped = complete = None
        while complete is None:
            if time.perf_counter_ns() - start > timeout_s * 1e9 or proc.poll() is not None:
                sys.exit(f"startup: {command[0]} showed no complete frame")
            mapped = mapped or watcher.first_mapped_after(start)
            complete = mapped and watcher.complete(mapped[1])
            if complete is None:
                time.sleep(0.0005)
        time.sleep(1.0)
        rss = vm_rss_kib(proc.pid)
    finally:
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
    return (mapped[0] - start) / 1e6, (complete - start) / 1e6, rss / 1024.0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--lesson", required=True, help="the lesson executable")
    parser.add_argument("--bare", required=True, help="the bare-window executable")
    parser.add_argument("--runs", type=int, default=10, help="measured runs of each program")
    args = parser.parse_args()

    watcher = FrameWatcher()
    programs = [("bare Qt window", [args.bare]), ("caption floor", [args.bare, "--captions"]),
                ("lesson", [args.lesson])]
    for _, command in programs:  # warm the page and font caches; not counted
        run_once(watcher, command)

    results = {name: [] for name, _ in programs}
    for i in range(args.runs):
        turn = i % len(programs)
        for name, command in programs[turn:] + programs[:turn]:
            results[name].append(run_once(watcher, command))

    print(f"start-up, {args.runs} runs each, rotating; medians (min-max)")
    print(f"{'program':<16}{'exec->mapped ms':>22}{'exec->first complete frame ms':>34}{'VmRSS MiB':>20}")
    medians = {}
    for name, _ in programs:
        cols = list(zip(*results[name]))
        medians[name] = [statistics.median(c) for c in cols]
        cells = [f"{statistics.median(c):.1f} ({min(c):.1f}-{max(c):.1f})" for c in cols]
        print(f"{name:<16}{cells[0]:>22}{cells[1]:>34}{cells[2]:>20}")
    bare, floor, lesson = medians["bare Qt window"], medians["caption floor"], medians["lesson"]
    for label, under in (("lesson / caption floor", floor), ("lesson / bare", bare)):
        print(f"{label:<24}{lesson[0] / under[0]:>13.2f}x{lesson[1] / under[1]:>33.2f}x{lesson[2] / under[2]:>19.2f}x")
    print()
    print(f"{'goal':<52}{'figure':>12}{'target':>12}  verdict")
    rows = [
        ("start-up to the first complete frame, / caption floor", f"{lesson[1] / floor[1]:.2f}x", "<= 2x",
         lesson[1] <= 2 * floor[1]),
        ("resident memory, lesson", f"{lesson[2]:.1f} MiB", "< 40 MiB", lesson[2] < 40),
    ]
    for goal, figure, target, met in rows:
        print(f"{goal:<52}{figure:>12}{target:>12}  {'met' if met else 'NOT met'}")
    print("for reference: a common desktop geometry program, about 200 ms and 110 MiB")


if __name__ == "__main__":
    main()
