#!/usr/bin/env python3
"""Pointer benchmark on a real X server: CPU per move of the lesson and of Xvfb, against a bare Qt window.

Each configuration (ratio 1, ratio 2, full screen) gets its own Xvfb, started here. One long-running
`xdotool -` reads commands on a pipe and moves the pointer (XTEST), so there is no process per move.
For every scenario (hovering, a DE drag with everything shown, a copy drag, a memo stroke) a burst of
moves is sent at a steady rate, and the CPU time of the program (all its threads, from
/proc/PID/task/*/schedstat) and of Xvfb is read before and after; an idle stretch measured on the same
launch is subtracted, and the rest is divided by the moves. The floor, a bare Qt window with mouse
tracking (bare_window --track), gets the same moves at the same ratio in the same run, and the runs
rotate which program goes first. xdotool's own CPU is not counted. So does the paint floor
(bare_window --paint): the bare window repainting a band across itself at the pointer, plain fill, at
most once a display frame as the lesson paints; it tells what the toolkit's path to the screen costs
before anything is drawn.

Paints per second: the lesson runs once more per configuration through xtrace (a proxy that logs every
X request with a timestamp) while moves arrive at 1000 Hz; a paint is one run of consecutive
PutImage / MIT-SHM PutImage requests (Qt's backing-store flush puts each rectangle in turn, with other
requests between flushes). The CPU figures are never taken through xtrace.
"""

import argparse
import glob
import math
import os
import re
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

LESSON_TITLE = "相似と比 ― 三角形の中の平行線と線分の比"
BARE_TITLE = "bare Qt window"
DESIGNED = (1036, 700)      # the lesson's client area in logical pixels at scale 1
CANVAS = (10, 50)           # canvas (0, 0) in the window: the board at (8, 48) inside a 2-pixel frame

# Middles of the controls, window pixels at scale 1 (layout twips / 15).
MEMO = (440, 24)
DE = (904, 64)
LENGTH1 = (884, 108)        # on the check box's box itself
LENGTH2 = (884, 196)
HINT1 = (904, 152)
DF = (904, 272)
HINT2 = (904, 320)
BG = (900, 456)
HINT3 = (900, 504)
EVERYTHING = [DE, LENGTH1, LENGTH2, DF, BG, HINT3, HINT2, HINT1]

WAIT = 10.0


# --- paths, in canvas pixels ------------------------------------------------------------------

def de_path(n):
    """Up and down inside the triangle, 2 pixels a move, from DE's start height."""
    y, step, points = 442.0, -2.0, []
    for _ in range(n):
        if not 200 <= y + step <= 560:
            step = -step
        y += step
        points.append((400.0, y))
    return points


def loop_path(n, centre, radius, start_angle):
    """Round a circle, 2 pixels a move."""
    points = []
    for i in range(1, n + 1):
        a = start_angle + 2.0 * i / radius
        points.append((centre[0] + radius * math.cos(a), centre[1] + radius * math.sin(a)))
    return points


class Scenario:
    def __init__(self, name, press, path, setup=(), back=False):
        self.name, self.press, self.path, self.setup = name, press, path, setup
        self.back = back  # ends back at the press, so that what follows finds DE at its start


def scenarios(n):
    # Order matters on one launch: everything is shown first; the memo comes last.
    return [
        Scenario("hover", None, [(400.0, 350.0)] + loop_path(n, (400, 350), 150, math.pi)),
        Scenario("DE drag", (400.0, 442.0), de_path(n), back=True),
        # In the DBF copy's band with DE at its start; the loop starts and ends at the press.
        Scenario("copy drag", (250.0, 500.0), loop_path(n, (250, 400), 100, math.pi / 2)),
        Scenario("memo stroke", (300.0, 350.0), loop_path(n, (300, 200), 150, math.pi / 2),
                 setup=[MEMO]),
    ]


# --- processes --------------------------------------------------------------------------------

def cpu_ns(pid):
    """CPU time of every thread of a process so far, in nanoseconds."""
    total = 0
    for path in glob.glob("/proc/%d/task/*/schedstat" % pid):
        try:
            with open(path) as f:
                total += int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass  # a thread that ended between the listing and the read
    return total


def stop(proc):
    if proc and proc.poll() is None:
        proc.terminate()
        try:
            proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


class Xserver:
    def __init__(self, width, height, tmp):
        read_end, write_end = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % (width, height),
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL,
            stderr=open(os.path.join(tmp, "xvfb.log"), "wb"))
        os.close(write_end)
        number, deadline = b"", time.monotonic() + WAIT
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], max(deadline - time.monotonic(), 0))
            chunk = os.read(read_end, 16) if ready else b""
            if not chunk:
                sys.exit("x11_drag: Xvfb did not start")
            number += chunk
        os.close(read_end)
        self.display = ":" + number.decode().strip()
        self.pid = self.proc.pid


class Pointer:
    """One xdotool reading commands on its standard input."""

    def __init__(self, env):
        self.proc = subprocess.Popen(["xdotool", "-"], stdin=subprocess.PIPE, env=env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def send(self, line):
        self.proc.stdin.write(line.encode() + b"\n")
        self.proc.stdin.flush()

    def move(self, x, y):
        self.send("mousemove %d %d" % (round(x), round(y)))

    def stream(self, points, rate):
        """Sends one move per 1/rate s, on a fixed schedule; returns the seconds it took."""
        start = time.monotonic()
        for i, (x, y) in enumerate(points):
            delay = start + i / rate - time.monotonic()
            if delay > 0:
                time.sleep(delay)
            self.move(x, y)
        return time.monotonic() - start

    def close(self):
        try:
            self.proc.stdin.close()
        except OSError:
            pass
        stop(self.proc)


class Program:
    """The lesson or the floor, with its window found and its pixels mapped."""

    def __init__(self, argv, title, env):
        self.proc = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.pid = self.proc.pid
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", title],
                               env=env, capture_output=True, text=True, timeout=WAIT * 2)
        ids = found.stdout.split()
        if not ids:
            stop(self.proc)
            sys.exit("x11_drag: no window titled %r" % title)
        info = subprocess.run(["xwininfo", "-id", ids[0]], env=env, capture_output=True, text=True,
                              check=True).stdout
        fields = dict(l.strip().split(": ", 1) for l in info.splitlines() if ": " in l)
        self.origin = (int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"]))
        self.size = (int(fields["Width"]), int(fields["Height"]))
        # The content scales uniformly to the window, centred (device pixels per designed pixel).
        self.scale = min(self.size[0] / DESIGNED[0], self.size[1] / DESIGNED[1])
        self.offset = ((self.size[0] - DESIGNED[0] * self.scale) / 2,
                       (self.size[1] - DESIGNED[1] * self.scale) / 2)

    def window(self, x, y):
        return (self.origin[0] + self.offset[0] + x * self.scale,
                self.origin[1] + self.offset[1] + y * self.scale)

    def canvas(self, x, y):
        return self.window(CANVAS[0] + x, CANVAS[1] + y)

    def settle(self, quiet=0.25, limit=5.0):
        """Waits until the program has used no CPU for a while (a paint or a click is done)."""
        deadline = time.monotonic() + limit
        last = cpu_ns(self.pid)
        while time.monotonic() < deadline:
            time.sleep(quiet)
            now = cpu_ns(self.pid)
            if now - last < 1e6 * quiet:  # under 0.1 % of a core
                return
            last = now

    def close(self):
        stop(self.proc)


# --- measuring --------------------------------------------------------------------------------

def release(prog, pointer, scenario):
    if scenario.back:
        pointer.move(*prog.canvas(*scenario.press))
    pointer.send("mouseup 1")


def burst(prog, xserver, pointer, scenario, rate):
    """CPU per move (µs) of the program and the X server for one scenario."""
    points = [prog.canvas(*p) for p in scenario.path]
    if scenario.press:
        pointer.move(*prog.canvas(*scenario.press))
        pointer.send("mousedown 1")
    else:
        pointer.move(*points[0])
    prog.settle()
    p0, x0 = cpu_ns(prog.pid), cpu_ns(xserver.pid)
    seconds = pointer.stream(points, rate)
    time.sleep(0.1)  # the last moves handled
    p1, x1 = cpu_ns(prog.pid), cpu_ns(xserver.pid)
    if scenario.press:
        release(prog, pointer, scenario)
    prog.settle()
    span = seconds + 0.1
    n = len(points)
    return ((p1 - p0 - prog.idle[0] * span) / n / 1e3,
            (x1 - x0 - prog.idle[1] * span) / n / 1e3, n / seconds)


def idle_rates(prog, xserver, seconds=2.0):
    prog.settle()
    p0, x0, t0 = cpu_ns(prog.pid), cpu_ns(xserver.pid), time.monotonic()
    time.sleep(seconds)
    t = time.monotonic() - t0
    return ((cpu_ns(prog.pid) - p0) / t, (cpu_ns(xserver.pid) - x0) / t)


def click(prog, pointer, place):
    pointer.move(*prog.window(*place))
    pointer.send("click 1")
    time.sleep(0.05)
    prog.settle(quiet=0.1)


def show_everything(prog, pointer):
    for place in EVERYTHING:
        click(prog, pointer, place)


def screenshot(env, path):
    subprocess.run(["import", "-window", "root", path], env=env, check=False,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def measure_program(kind, cfg, args, xserver, pointer, env, shots):
    """One launch: every scenario in turn; returns {scenario: (program µs, X µs, rate)}."""
    if kind == "lesson":
        prog = Program([args.lesson] + cfg["flags"], LESSON_TITLE, env)
    else:
        prog = Program([args.bare, "--track" if kind == "floor" else "--paint"] + cfg["flags"], BARE_TITLE, env)
    try:
        prog.idle = idle_rates(prog, xserver)
        results = {}
        if kind == "lesson":
            show_everything(prog, pointer)
            if shots:
                screenshot(env, os.path.join(shots, "%s-everything.png" % cfg["key"]))
        for sc in scenarios(args.moves):
            if kind == "lesson":
                for place in sc.setup:
                    click(prog, pointer, place)
            results[sc.name] = burst(prog, xserver, pointer, sc, args.rate)
        if kind == "lesson" and shots:
            screenshot(env, os.path.join(shots, "%s-after.png" % cfg["key"]))
        return results
    finally:
        prog.close()


# --- paints through xtrace --------------------------------------------------------------------

REQUEST = re.compile(r"^(\d+\.\d+) (\d+):<:[0-9a-f]+:\s*\d+: (?:[\w-]+-)?Request\([\d,]+\): (\w+)")


def free_display():
    for n in range(300, 600):
        if not os.path.exists("/tmp/.X11-unix/X%d" % n) and not os.path.exists("/tmp/.X%d-lock" % n):
            return n
    sys.exit("x11_drag: no free display number for xtrace")


def paint_times(log):
    """Start time of each run of consecutive PutImage requests on one connection."""
    times, in_run = [], {}
    with open(log, errors="replace") as f:
        for line in f:
            m = REQUEST.match(line)
            if not m:
                continue
            stamp, conn, name = float(m.group(1)), m.group(2), m.group(3)
            if name == "PutImage":
                if not in_run.get(conn):
                    times.append(stamp)
                in_run[conn] = True
            else:
                in_run[conn] = False
    return times


def measure_paints(cfg, args, xserver, pointer, env, tmp):
    """Paints per second of the lesson under moves at --fast-rate, scenario by scenario."""
    fake = free_display()
    log = os.path.join(tmp, "xtrace-%s.log" % cfg["key"])
    trace = subprocess.Popen(["xtrace", "--timestamps", "-n", "-k", "-D", ":%d" % fake,
                              "-d", xserver.display, "-o", log],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + WAIT
    while not os.path.exists("/tmp/.X11-unix/X%d" % fake):
        if time.monotonic() > deadline or trace.poll() is not None:
            stop(trace)
            return None
        time.sleep(0.05)
    traced_env = dict(env, DISPLAY=":%d" % fake)
    prog = None
    try:
        prog = Program([args.lesson] + cfg["flags"], LESSON_TITLE, traced_env)
        show_everything(prog, pointer)
        results = {}
        for sc in scenarios(args.fast_moves):
            for place in sc.setup:
                click(prog, pointer, place)
            points = [prog.canvas(*p) for p in sc.path]
            if sc.press:
                pointer.move(*prog.canvas(*sc.press))
                pointer.send("mousedown 1")
            else:
                pointer.move(*points[0])
            prog.settle()
            t0 = time.time()
            seconds = pointer.stream(points, args.fast_rate)
            t1 = t0 + seconds
            if sc.press:
                release(prog, pointer, sc)
            prog.settle()
            results[sc.name] = (t0, t1, len(points) / seconds)
        time.sleep(0.5)
    finally:
        if prog:
            prog.close()
        stop(trace)
    times = paint_times(log)
    os.remove(log)
    return {name: (sum(1 for t in times if t0 <= t < t1) / (t1 - t0), rate)
            for name, (t0, t1, rate) in results.items()}


# --- the run ----------------------------------------------------------------------------------

def fullscreen_supported(lesson):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    try:
        done = subprocess.run([lesson, "--help"], env=env, capture_output=True, text=True, timeout=5)
    except subprocess.TimeoutExpired:
        return False  # no command line: the window opened and stayed
    return "--fullscreen" in done.stdout + done.stderr


def env_for(display, ratio, tmp):
    env = dict(os.environ)
    for name in ("QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                 "QT_AUTO_SCREEN_SCALE_FACTOR", "WAYLAND_DISPLAY"):
        env.pop(name, None)
    env.update(QT_QPA_PLATFORM="xcb", DISPLAY=display)
    if ratio != 1:
        env["QT_SCALE_FACTOR"] = str(ratio)
    runtime = os.path.join(tmp, "runtime")
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    env["XDG_RUNTIME_DIR"] = runtime
    return env


CONFIGS = {
    "ratio1": dict(key="ratio1", label="ratio 1", ratio=1, screen=(1920, 1080), flags=[]),
    "ratio2": dict(key="ratio2", label="ratio 2", ratio=2, screen=(3840, 2160), flags=[]),
    "full": dict(key="full", label="full 1080p", ratio=1, screen=(1920, 1080), flags=["--fullscreen"]),
}


KINDS = ["floor", "lesson", "paint floor"]


def spread(values, fmt="%.0f"):
    return (fmt + " (" + fmt + "-" + fmt + ")") % (statistics.median(values), min(values), max(values))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--lesson", required=True, help="the lesson executable")
    parser.add_argument("--bare", required=True, help="the bare-window executable (takes --track)")
    parser.add_argument("--runs", type=int, default=3, help="measured runs of each configuration")
    parser.add_argument("--moves", type=int, default=600, help="moves per burst for the CPU figures")
    parser.add_argument("--rate", type=float, default=100.0, help="moves per second for the CPU figures")
    parser.add_argument("--fast-moves", type=int, default=2000, help="moves per burst for paints/s")
    parser.add_argument("--fast-rate", type=float, default=1000.0, help="moves per second for paints/s")
    parser.add_argument("--configs", default="ratio1,ratio2,full",
                        help="comma-separated: ratio1, ratio2, full")
    parser.add_argument("--shots", help="folder for screenshots of the lesson with everything shown")
    args = parser.parse_args()
    for tool in ("Xvfb", "xdotool", "xwininfo"):
        if not shutil.which(tool):
            sys.exit("x11_drag: %s is not installed (scripts/install-deps.sh)" % tool)
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)

    configs = []
    for key in args.configs.split(","):
        cfg = CONFIGS[key.strip()]
        if cfg["flags"] and not fullscreen_supported(args.lesson):
            print("note: %s skipped: the lesson does not accept --fullscreen yet" % cfg["label"])
            continue
        configs.append(cfg)
    if not shutil.which("xtrace"):
        print("note: paints/s not measured: xtrace is not installed")

    names = [sc.name for sc in scenarios(1)]
    cpu = {}     # (config, program, scenario) -> [(prog µs, X µs, rate)]
    paints = {}  # (config, scenario) -> [(paints/s, moves/s)]
    for cfg in configs:
        tmp = tempfile.mkdtemp(prefix="x11-drag-")
        xserver = Xserver(*cfg["screen"], tmp)
        env = env_for(xserver.display, cfg["ratio"], tmp)
        pointer = Pointer(env)
        try:
            for run in range(args.runs):
                order = KINDS[run % 3:] + KINDS[:run % 3]
                for kind in order:
                    shots = args.shots if run == 0 else None
                    for name, figures in measure_program(kind, cfg, args, xserver, pointer, env,
                                                         shots).items():
                        cpu.setdefault((cfg["key"], kind, name), []).append(figures)
                if shutil.which("xtrace"):
                    found = measure_paints(cfg, args, xserver, pointer, env, tmp)
                    for name, figures in (found or {}).items():
                        paints.setdefault((cfg["key"], name), []).append(figures)
                print("  %s: run %d of %d done" % (cfg["label"], run + 1, args.runs), file=sys.stderr)
        finally:
            pointer.close()
            stop(xserver.proc)
            shutil.rmtree(tmp, ignore_errors=True)

    # The floor only takes each move, whatever the path or the button: its four bursts of a run are
    # four samples of one figure, and their median is that run's floor.
    floor_runs = {}
    for cfg in configs:
        bursts = [cpu.get((cfg["key"], "floor", name), []) for name in names]
        floor_runs[cfg["key"]] = [statistics.median(p + x for p, x, _ in run) for run in zip(*bursts)]

    print("CPU per pointer move under Xvfb, %d moves at %.0f Hz, %d runs; median (min-max), µs"
          % (args.moves, args.rate, args.runs))
    print("%-11s %-12s %15s %15s %15s %15s %17s" % ("config", "scenario", "program", "X server",
                                                    "total", "floor total", "total / floor"))
    for cfg in configs:
        floors = floor_runs[cfg["key"]]
        for kind in KINDS:
            for name in names:
                got = cpu.get((cfg["key"], kind, name))
                if not got:
                    continue
                totals = [p + x for p, x, _ in got]
                # Run by run, against the floor of the same run.
                ratios = [t / f for t, f in zip(totals, floors) if f > 0]
                print("%-11s %-12s %15s %15s %15s %15s %17s" % (
                    cfg["label"], (name if kind == "lesson" else kind + " " + name.split()[0]),
                    spread([p for p, _, _ in got]), spread([x for _, x, _ in got]), spread(totals),
                    spread(floors), spread(ratios, "%.1f") + "x"))
        rates = [r for (c, _, _), v in cpu.items() if c == cfg["key"] for _, _, r in v]
        if rates:
            print("%-11s moves sent at %.0f-%.0f Hz" % (cfg["label"], min(rates), max(rates)))

    if paints:
        print()
        print("Paints per second of the lesson, moves at %.0f Hz (%d moves), through xtrace; median (min-max)"
              % (args.fast_rate, args.fast_moves))
        print("%-11s %-12s %17s %17s %15s" % ("config", "scenario", "paints/s", "moves sent/s",
                                              "paints / move"))
        for cfg in configs:
            for name in names:
                got = paints.get((cfg["key"], name))
                if got:
                    print("%-11s %-12s %17s %17s %15s" % (
                        cfg["label"], name, spread([p for p, _ in got]), spread([r for _, r in got]),
                        spread([p / r for p, r in got], "%.2f")))

    goals = []
    for cfg, limit in (("ratio1", 2.0), ("ratio2", 2.5), ("full", 2.5)):
        lesson, floor = cpu.get((cfg, "lesson", "DE drag")), floor_runs.get(cfg)
        if lesson and floor:
            r = statistics.median([(p + x) / f for (p, x, _), f in zip(lesson, floor)])
            goals.append(("DE drag, %s, total / floor" % CONFIGS[cfg]["label"], "%.1fx" % r,
                          "<= %gx" % limit, r <= limit))
    for cfg in configs:
        de = cpu.get((cfg["key"], "lesson", "DE drag"))
        for name in ("copy drag", "memo stroke"):
            other = cpu.get((cfg["key"], "lesson", name))
            if de and other:
                a = statistics.median([p + x for p, x, _ in other])
                b = statistics.median([p + x for p, x, _ in de])
                goals.append(("%s <= DE drag, %s" % (name, cfg["label"]), "%.0f / %.0f µs" % (a, b),
                              "<=", a <= b))
    for (cfg, name), got in paints.items():
        if name == "DE drag":
            p = statistics.median([v for v, _ in got])
            goals.append(("DE drag paints/s at 1000 Hz, %s" % CONFIGS[cfg]["label"], "%.0f" % p,
                          "<= 60", p <= 60))
    if goals:
        print()
        print("%-42s %16s %10s  verdict" % ("goal", "figure", "target"))
        for goal, figure, target, met in goals:
            print("%-42s %16s %10s  %s" % (goal, figure, target, "met" if met else "NOT met"))

    # Not a goal: how much of each ratio the toolkit's own painting takes, run by run.
    for cfg in configs:
        floors = floor_runs[cfg["key"]]
        bursts = [cpu.get((cfg["key"], "paint floor", name), []) for name in names]
        painted = [statistics.median(p + x for p, x, _ in run) for run in zip(*bursts)]
        if painted:
            print("paint floor, %s: %s µs a move, %s the floor" % (
                cfg["label"], spread(painted), spread([a / f for a, f in zip(painted, floors) if f > 0], "%.1f") + "x"))


if __name__ == "__main__":
    main()
