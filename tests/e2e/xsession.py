"""A private X server with the lesson program on it, driven by xdotool, read from screenshots."""

import ctypes
import ctypes.util
import os
import select
import shutil
import signal
import subprocess
import tempfile
import time

TITLE = "相似と比 ― 三角形の中の平行線と線分の比"
CLIENT_SIZE = (1036, 700)
# Canvas pixel (0, 0) inside the board's 2-pixel frame at window (8, 48).
CANVAS_OFFSET = (10, 50)
SCREEN = (1280, 1024)
WINDOW_MANAGER = ["openbox", "--sm-disable"]
WAIT = 10.0  # generous: a slow machine still passes, a hung program still fails

_libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)


def _die_with_parent():
    # A test runner killed on timeout must not leave an X server or the program behind.
    _libc.prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


def _round(v):
    return int(v + 0.5)  # as the program rounds its non-negative pixel places


class CheckFailed(AssertionError):
    pass


class Shot:
    """One screenshot of the whole screen, read from ImageMagick's binary PPM."""

    def __init__(self, ppm):
        parts = []
        pos = 0
        while len(parts) < 4:
            while ppm[pos:pos + 1].isspace():
                pos += 1
            end = pos
            while not ppm[end:end + 1].isspace():
                end += 1
            parts.append(ppm[pos:end])
            pos = end
        if parts[0] != b"P6" or parts[3] != b"255":
            raise CheckFailed("unexpected screenshot format %r" % parts)
        self.width, self.height = int(parts[1]), int(parts[2])
        self.pixels = ppm[pos + 1:]
        self.ppm = ppm

    def pixel(self, x, y):
        x, y = int(x), int(y)
        if not (0 <= x < self.width and 0 <= y < self.height):
            return None
        i = 3 * (y * self.width + x)
        return tuple(self.pixels[i:i + 3])


class Session:
    """Xvfb, the program on it and the step log of one test."""

    def __init__(self, program, build_dir, name, screen=SCREEN, window_manager=False):
        self.program = program
        self.screen = screen
        self.name = name
        self.failure_dir = os.path.join(build_dir, "e2e-failures", name)
        self.kept_dir = os.path.join(build_dir, "e2e-shots", name)  # E2E_KEEP=1 keeps a pass's
        shutil.rmtree(self.failure_dir, ignore_errors=True)
        self.tmp = tempfile.mkdtemp(prefix="e2e-%s-" % name)
        self.shots = []
        self.xvfb = None
        self.wm = None
        self.app = None
        self.window = None
        self.last_step = None  # the last step passed, to tell when the program ended
        self.ended_at = None  # (monotonic time, last step) noted as the program ends
        self.origin = (0, 0)
        self.client_size = CLIENT_SIZE
        self.display = self._start_xvfb()
        if window_manager:
            self._start_window_manager()

    # --- processes -------------------------------------------------------------------------

    def _start_xvfb(self):
        read_end, write_end = os.pipe()
        # -noreset: by default the server resets each time its last client leaves, and drops a
        # client that connects meanwhile: a program started just as xdotool or the previous
        # program left could not connect to the display.
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % self.screen,
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL,
            stderr=open(os.path.join(self.tmp, "xvfb.log"), "wb"), preexec_fn=_die_with_parent)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + WAIT
        while not number.endswith(b"\n"):
            left = deadline - time.monotonic()
            ready, _, _ = select.select([read_end], [], [], max(left, 0))
            chunk = os.read(read_end, 16) if ready else b""
            if not chunk:
                os.close(read_end)
                raise CheckFailed("Xvfb did not report a display within %.0f s" % WAIT)
            number += chunk
        os.close(read_end)
        return ":" + number.decode().strip()

    def _start_window_manager(self):
        self.wm = subprocess.Popen(WINDOW_MANAGER, env=self.env(), stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL,
                                   stderr=open(os.path.join(self.tmp, "wm.log"), "wb"),
                                   preexec_fn=_die_with_parent)
        # A window manager announces itself on the root window once it manages the screen.
        deadline = time.monotonic() + WAIT
        while "window id #" not in self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]):
            if self.wm.poll() is not None or time.monotonic() > deadline:
                raise CheckFailed("the window manager %s did not start" % WINDOW_MANAGER[0])
            time.sleep(0.05)

    def env(self):
        env = dict(os.environ)
        for name in ("QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                     "QT_AUTO_SCREEN_SCALE_FACTOR", "WAYLAND_DISPLAY"):
            env.pop(name, None)
        env["QT_QPA_PLATFORM"] = "xcb"
        env["DISPLAY"] = self.display
        runtime = os.path.join(self.tmp, "runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        env["XDG_RUNTIME_DIR"] = runtime
        return env

    def launch(self, args=(), env=None, unset=()):
        """Starts the program with `env` added to the session's environment, `unset` taken out."""
        self.app_log = os.path.join(self.tmp, "program.log")
        env = {k: v for k, v in dict(self.env(), **(env or {})).items() if k not in unset}
        self.app = subprocess.Popen([self.program] + list(args), env=env,
                                    stdin=subprocess.DEVNULL, stdout=open(self.app_log, "wb"),
                                    stderr=subprocess.STDOUT, preexec_fn=_die_with_parent)
        self.last_step, self.ended_at = "launch", None
        signal.signal(signal.SIGCHLD, self._child_ended)
        # Not xdotool's --sync, which waits on for a program that has died.
        deadline = time.monotonic() + WAIT
        while not (ids := self.windows_titled()):
            ended = self.program_ended()
            if ended or time.monotonic() > deadline:
                raise CheckFailed(ended or "no window titled %r appeared within %.0f s" % (TITLE, WAIT))
            time.sleep(0.05)
        # Input goes to this window by id from now on: it must be this program's top-level.
        ours = [w for w in ids if self.window_pid(w) == self.app.pid]
        if len(ours) != 1:
            raise CheckFailed("want one window titled %r of pid %d, found %s" % (
                TITLE, self.app.pid, ", ".join("0x%x (pid %s)" % (int(w), self.window_pid(w)) for w in ids)))
        self.window = ours[0]
        return self.measure()

    def window_pid(self, window):
        """The _NET_WM_PID of a window, None if it has none or is gone."""
        try:
            value = self.run(["xprop", "-id", str(window), "_NET_WM_PID"]).split("=")
        except CheckFailed:
            return None
        return int(value[1]) if len(value) == 2 and value[1].strip().isdigit() else None

    def measure(self):
        """Reads the window's place and client size, and the content's scale within it."""
        info = self.run(["xwininfo", "-id", self.window])
        fields = dict(line.strip().split(": ", 1) for line in info.splitlines() if ": " in line)
        self.origin = (int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"]))
        self.client_size = (int(fields["Width"]), int(fields["Height"]))
        return self.client_size

    def wait_for_size(self, size, what, origin=None):
        """Measures until the client area has the size, and the origin if given; fails after a
        generous wait. A window manager may show the size before the place: taking full
        screen, openbox first frames the screen-sized window below its title bar."""
        deadline = time.monotonic() + WAIT
        while self.measure() != tuple(size) or (origin is not None and self.origin != tuple(origin)):
            if time.monotonic() > deadline:
                raise CheckFailed("%s: client area %dx%d at %d,%d, want %dx%d%s" % (
                    what, *self.client_size, *self.origin, *size,
                    "" if origin is None else " at %d,%d" % tuple(origin)))
            time.sleep(0.05)
        print("ok   %-28s client area %dx%d at %d,%d" % (what, *self.client_size, *self.origin))
        self.last_step = what

    def frame_extents(self):
        """The window manager's frame round the client area: left, right, top, bottom."""
        value = self.run(["xprop", "-id", self.window, "_NET_FRAME_EXTENTS"])
        numbers = value.split("=")[1].split(",") if "=" in value else []
        return tuple(int(n) for n in numbers) if len(numbers) == 4 else (0, 0, 0, 0)

    def wait_until(self, what, problem):
        """Asks problem() until it finds none (None); fails with its last answer after a
        generous wait."""
        deadline = time.monotonic() + WAIT
        while (said := problem()) is not None:
            if time.monotonic() > deadline:
                raise CheckFailed("%s: %s" % (what, said))
            time.sleep(0.05)
        print("ok   %-28s client area %dx%d at %d,%d" % (what, *self.client_size, *self.origin))
        self.last_step = what

    def log(self):
        with open(self.app_log, "rb") as f:
            return f.read().decode(errors="replace")

    def _child_ended(self, *_):
        # Any child's end comes here; poll() reaps only the program, and only once it has ended.
        if self.ended_at is None and self.app is not None and self.app.poll() is not None:
            self.ended_at = (time.monotonic(), self.last_step)

    def program_ended(self):
        """Whether the program has ended, and how, with what it printed: None while it runs."""
        if self.app is None or self.app.poll() is None:
            return None
        status = self.app.returncode
        how = "exit status %d" % status
        if status < 0:
            try:
                how = "killed by %s" % signal.Signals(-status).name
            except ValueError:
                how = "killed by signal %d" % -status
        lines = self.log().splitlines()
        said = "\n    ".join(lines[-40:]) if lines else "(nothing)"
        when = ""
        if self.ended_at:
            when = " %.2f s ago, after step %r" % (time.monotonic() - self.ended_at[0], self.ended_at[1])
        return "the program (pid %d) has ended%s: %s; it printed:\n    %s" % (self.app.pid, when, how, said)

    def servers_now(self):
        """For a failure's report: whether the X server and the window manager still run."""
        said = []
        for what, proc in (("Xvfb", self.xvfb), ("the window manager", self.wm)):
            if proc is not None:
                status = proc.poll()
                said.append("%s (pid %d) %s" % (what, proc.pid, "runs" if status is None else
                                                "has ended with status %d" % status))
        try:
            self.run(["xprop", "-root", "-len", "1", "_NET_SUPPORTING_WM_CHECK"])
            said.append("the display answers")
        except (CheckFailed, subprocess.TimeoutExpired) as e:
            said.append("the display does not answer: %s" % str(e).strip().splitlines()[0])
        # Who listens on the display's sockets: another server on the same number shows here.
        if shutil.which("ss"):
            number = self.display.lstrip(":")
            listeners = subprocess.run(["ss", "-xlpH"], capture_output=True, text=True).stdout
            said += ["listening: " + " ".join(line.split()[4:5] + line.split()[-1:])
                     for line in listeners.splitlines() if line.split()[4:5] in
                     (["/tmp/.X11-unix/X" + number], ["@/tmp/.X11-unix/X" + number])]
        return "; ".join(said)

    def windows_titled(self):
        done = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", TITLE], env=self.env(),
                              capture_output=True, timeout=WAIT * 2)
        return done.stdout.decode().split()  # xdotool exits with 1 when it finds none

    def windows_now(self):
        """For a failure's report: the windows with the title now, each with its _NET_WM_PID."""
        ids = self.windows_titled()
        found = ", ".join("0x%x (pid %s)" % (int(w), self.window_pid(w)) for w in ids) or "none"
        driven = "none" if self.window is None else "0x%x" % int(self.window)
        return "windows titled like the program's now: %s; the harness drives %s" % (found, driven)

    @property
    def scale(self):
        """The window's content scale: the designed client area fitted into the real one."""
        return min(self.client_size[0] / CLIENT_SIZE[0], self.client_size[1] / CLIENT_SIZE[1])

    @property
    def content_offset(self):
        """Where the scaled content starts in the client area: centred, on whole pixels."""
        s = self.scale
        return (_round((self.client_size[0] - CLIENT_SIZE[0] * s) / 2),
                _round((self.client_size[1] - CLIENT_SIZE[1] * s) / 2))

    def run(self, argv, timeout=WAIT * 2):
        done = subprocess.run(argv, env=self.env(), capture_output=True, timeout=timeout)
        if done.returncode != 0:
            raise CheckFailed("%s failed (%d): %s" % (argv[0], done.returncode,
                                                      done.stderr.decode(errors="replace")))
        return done.stdout.decode()

    def xdo(self, *args):
        return self.run(["xdotool"] + [str(a) for a in args])

    def wait_for_exit(self, start):
        """Waits generously; returns (exit status, seconds since start)."""
        try:
            status = self.app.wait(timeout=WAIT)
        except subprocess.TimeoutExpired:
            raise CheckFailed("the program was still running %.0f s later" % WAIT)
        return status, time.monotonic() - start

    def close(self, failed):
        for proc in (self.app, self.wm, self.xvfb):
            if proc and proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
        keep = self.failure_dir if failed else self.kept_dir if os.environ.get("E2E_KEEP") else None
        if keep:
            shutil.rmtree(keep, ignore_errors=True)
            os.makedirs(keep)
            for path in self.shots:
                base = os.path.splitext(os.path.basename(path))[0]
                subprocess.run(["convert", path, os.path.join(keep, base + ".png")], check=False)
            for log in ("program.log", "xvfb.log", "wm.log"):
                if os.path.exists(os.path.join(self.tmp, log)):
                    shutil.copy(os.path.join(self.tmp, log), keep)
            print("screenshots of the run kept in %s" % keep)
        shutil.rmtree(self.tmp, ignore_errors=True)

    # --- coordinates and input -------------------------------------------------------------

    def move_to(self, x, y):
        """xdotool's words that move the pointer to a screen pixel and wait till it is there. Its
        --sync waits 15 s for a move to where the pointer already is, as when a program started
        again at the same place is quit by the same button."""
        here = dict(item.split(":") for item in self.xdo("getmouselocation").split()[:2])
        return [] if (int(here["x"]), int(here["y"])) == (x, y) else ["mousemove", "--sync", x, y]

    def at_window(self, x, y):
        """The screen pixel of a point given in designed window pixels."""
        s, (ox, oy) = self.scale, self.content_offset
        return (self.origin[0] + int(ox + x * s), self.origin[1] + int(oy + y * s))

    def key(self, name):
        self.xdo("windowfocus", "--sync", self.window, "key", "--clearmodifiers", name)

    def at_canvas(self, x, y):
        """The screen pixel of a canvas point: the board's corner lies on a whole pixel."""
        s, (ox, oy) = self.scale, self.content_offset
        return (self.origin[0] + ox + _round(CANVAS_OFFSET[0] * s) + int(x * s),
                self.origin[1] + oy + _round(CANVAS_OFFSET[1] * s) + int(y * s))

    def click_window(self, x, y, button=1):
        sx, sy = self.at_window(x, y)
        self.xdo(*self.move_to(sx, sy), "click", button)

    def click_control(self, left, top, width, height):
        """Clicks the middle of a control placed at window pixels."""
        self.click_window(left + width // 2, top + height // 2)

    def click_canvas(self, x, y, button=1):
        sx, sy = self.at_canvas(x, y)
        self.xdo(*self.move_to(sx, sy), "click", button)

    def press_canvas(self, x, y, button=1):
        sx, sy = self.at_canvas(x, y)
        self.xdo(*self.move_to(sx, sy), "mousedown", button)

    def glide(self, path, step=4):
        """Moves the held pointer through screen points in small steps, as a hand does."""
        argv = []
        x, y = path[0]
        for tx, ty in path[1:]:
            n = max(1, int(max(abs(tx - x), abs(ty - y)) / step))
            for i in range(1, n + 1):
                argv += ["mousemove", round(x + (tx - x) * i / n), round(y + (ty - y) * i / n),
                         "sleep", "0.004"]
            x, y = tx, ty
        self.xdo(*argv)

    def release(self, button=1):
        self.xdo("mouseup", button)

    # --- screenshots -----------------------------------------------------------------------

    def shot(self):
        done = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], env=self.env(),
                              capture_output=True, timeout=WAIT * 2)
        if done.returncode != 0:
            raise CheckFailed("import failed: %s" % done.stderr.decode(errors="replace"))
        return Shot(done.stdout)

    def check(self, step, probes):
        """Takes screenshots until every probe holds, or fails after a generous wait."""
        deadline = time.monotonic() + WAIT
        while True:
            shot = self.shot()
            failures = [msg for msg in (p.test(self, shot) for p in probes) if msg]
            if not failures or time.monotonic() > deadline:
                break
            time.sleep(0.05)
        path = os.path.join(self.tmp, "%02d-%s.ppm" % (len(self.shots) + 1, step))
        with open(path, "wb") as f:
            f.write(shot.ppm)
        self.shots.append(path)
        if failures:
            raise CheckFailed("step %r:\n  %s" % (step, "\n  ".join(failures)))
        print("ok   %-28s %d probes" % (step, len(probes)))
        self.last_step = step
        return shot

    def save_client(self, shot, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        w, h = self.client_size
        subprocess.run(["convert", "ppm:-", "-crop", "%dx%d+%d+%d" % (w, h, *self.origin),
                        "+repage", path], input=shot.ppm, check=True)

    # --- closing as a window manager does --------------------------------------------------

    def protocols(self):
        return self.run(["xprop", "-id", self.window, "WM_PROTOCOLS"])

    def send_delete_window(self):
        """Sends WM_DELETE_WINDOW, the message a window manager sends for its close button."""
        x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XInternAtom.restype = ctypes.c_ulong
        x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                   ctypes.c_void_p]
        x11.XFlush.argtypes = [ctypes.c_void_p]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

        class ClientMessage(ctypes.Structure):
            _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                        ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                        ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                        ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

        class XEvent(ctypes.Union):
            _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

        dpy = x11.XOpenDisplay(self.display.encode())
        if not dpy:
            raise CheckFailed("cannot open display %s" % self.display)
        try:
            event = XEvent()
            m = event.xclient
            m.type = 33  # ClientMessage
            m.window = int(self.window)
            m.message_type = x11.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
            m.format = 32
            m.data[0] = x11.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
            m.data[1] = 0  # CurrentTime
            if not x11.XSendEvent(dpy, int(self.window), 0, 0, ctypes.byref(event)):
                raise CheckFailed("XSendEvent failed")
            x11.XFlush(dpy)
        finally:
            x11.XCloseDisplay(dpy)


# --- probes ---------------------------------------------------------------------------------

def _near(rgb, want, tol):
    return rgb is not None and all(abs(a - b) <= tol for a, b in zip(rgb, want))


class Colour:
    """Some pixel within `radius` of a canvas point has the colour (the middle of a line)."""

    def __init__(self, what, x, y, rgb, radius=0, tol=48):
        self.what, self.x, self.y, self.rgb, self.radius, self.tol = what, x, y, rgb, radius, tol

    def test(self, s, shot):
        cx, cy = s.at_canvas(self.x, self.y)
        seen = []
        for dy in range(-self.radius, self.radius + 1):
            for dx in range(-self.radius, self.radius + 1):
                rgb = shot.pixel(cx + dx, cy + dy)
                if _near(rgb, self.rgb, self.tol):
                    return None
                seen.append(rgb)
        return "%s at canvas (%g, %g): want %s, saw %s" % (
            self.what, self.x, self.y, self.rgb, sorted(set(seen))[:4])


class ScreenColour:
    """A screen pixel has the colour: for what lies outside the canvas."""

    def __init__(self, what, x, y, rgb, tol=48):
        self.what, self.x, self.y, self.rgb, self.tol = what, x, y, rgb, tol

    def test(self, s, shot):
        rgb = shot.pixel(self.x, self.y)
        if _near(rgb, self.rgb, self.tol):
            return None
        return "%s at screen (%d, %d): want %s, saw %s" % (self.what, self.x, self.y, self.rgb, rgb)


class Count:
    """A canvas box holds at least `least` (or, with most=0, no) pixels of the colour: text."""

    def __init__(self, what, box, rgb, least=1, most=None, tol=60):
        self.what, self.box, self.rgb, self.least, self.most, self.tol = what, box, rgb, least, most, tol

    def test(self, s, shot):
        x0, y0 = s.at_canvas(*self.box[:2])
        x1, y1 = s.at_canvas(*self.box[2:])
        n = sum(1 for y in range(y0, y1) for x in range(x0, x1)
                if _near(shot.pixel(x, y), self.rgb, self.tol))
        if n < self.least or (self.most is not None and n > self.most):
            want = "none" if self.most == 0 else "at least %d" % self.least
            return "%s in canvas box %s: want %s pixels of %s, found %d" % (
                self.what, self.box, want, self.rgb, n)
        return None


def absent(what, box, rgb, tol=60):
    return Count(what, box, rgb, least=0, most=0, tol=tol)
