#!/usr/bin/env python3
"""The program's command line: what it prints and its exit status, before any window opens,
with a display and with none.

usage: command_line.py PROGRAM VERSION
"""

import os
import subprocess
import sys

LONG = "1" * 30 + "x" * 50  # a pasted paragraph is echoed cut to 40 characters
# (arguments, exit status, the stream that must say it, what it must say, what it must not)
CASES = [
    (["--help"], 0, "stdout", ["--fullscreen", "--scale", "--version"], []),
    (["-h"], 0, "stdout", ["--fullscreen"], []),
    (["--version"], 0, "stdout", ["similarity-lesson {version}"], []),
    (["--scale", "0"], 2, "stderr", ["--scale", "8", "'0'"], []),
    (["--scale", "-1.5"], 2, "stderr", ["--scale", "'-1.5'"], []),
    (["--scale", "abc"], 2, "stderr", ["--scale", "'abc'"], []),
    (["--scale", "1e9"], 2, "stderr", ["--scale", "'1e9'"], []),
    (["--scale", "nan"], 2, "stderr", ["--scale", "'nan'"], []),
    (["--scale", "inf"], 2, "stderr", ["--scale", "'inf'"], []),
    (["--scale", "8.01"], 2, "stderr", ["--scale", "'8.01'"], []),
    (["--scale", LONG], 2, "stderr", ["'" + LONG[:39] + "…'"], [LONG[:40]]),
    (["--scale"], 2, "stderr", ["scale"], []),
    (["--no-such-option"], 2, "stderr", ["no-such-option"], []),
    (["--help-all"], 2, "stderr", ["help-all"], []),  # Qt's options need a display to be listed
    (["stray"], 2, "stderr", ["'stray'"], []),
    # Qt's own options, with their values, are left for QApplication.
    (["-platform", "offscreen", "--version"], 0, "stdout", ["similarity-lesson {version}"], []),
    (["-display", ":0", "-style=fusion", "-reverse", "--scale", "abc"], 2, "stderr", ["'abc'"], [":0", "fusion"]),
    (["--platform", "offscreen", "-qwindowgeometry", "100x100", "--help"], 0, "stdout", ["--scale"], []),
]
# Only where there is no display at all: the program ends at once, in one line, with no core.
NO_DISPLAY_CASES = [
    ([], 1, "stderr", ["similarity-lesson: cannot open the display"], []),
    (["--fullscreen", "--scale", "2"], 1, "stderr", ["similarity-lesson: cannot open the display"], []),
]
NO_DISPLAY = ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE")
ENVIRONMENTS = [
    ("offscreen", {"QT_QPA_PLATFORM": "offscreen"}, CASES),
    ("no display", {}, CASES + NO_DISPLAY_CASES),
    ("no display, xcb", {"QT_QPA_PLATFORM": "xcb"}, CASES + NO_DISPLAY_CASES),
    # A plugin that starts with no screen: a kiosk's framebuffer that is not there.
    ("no screen, linuxfb", {"QT_QPA_PLATFORM": "linuxfb:fb=/nonexistent"}, CASES + NO_DISPLAY_CASES),
    # Qt's note that XDG_RUNTIME_DIR is unset comes first here, but is not why.
    ("no screen, no XDG_RUNTIME_DIR", {"QT_QPA_PLATFORM": "linuxfb:fb=/nonexistent", "XDG_RUNTIME_DIR": None},
     [([], 1, "stderr", ["cannot open the display: Failed to open framebuffer /nonexistent"], [])]),
]


def run_case(program, version, env, args, status, stream, needles, absent):
    """What is wrong with one case, as a list of complaints, and the finished process."""
    try:
        done = subprocess.run([program] + args, env=env, capture_output=True, timeout=20)
    except subprocess.TimeoutExpired:
        return ["still running after 20 s (a window opened?)"], None
    text = (done.stdout if stream == "stdout" else done.stderr).decode(errors="replace")
    errors = done.stderr.decode(errors="replace").splitlines()
    own = [line for line in errors if not line.startswith("QStandardPaths:")]  # Qt's note about XDG_RUNTIME_DIR
    wrong = []
    if done.returncode != status:
        how = "killed by signal %d (a core?)" % -done.returncode if done.returncode < 0 else \
            "exit status %d" % done.returncode
        wrong.append("%s, want %d" % (how, status))
    wrong += ["%s lacks %r" % (stream, n.format(version=version)) for n in needles
              if n.format(version=version) not in text]
    wrong += ["%s has %r" % (stream, a) for a in absent if a in text]
    if status != 0 and len(own) != 1:
        wrong.append("want one line of its own on stderr, got %r" % own)
    if status == 1 and len(errors) > 2:
        wrong.append("want at most two lines on stderr, got %r" % errors)
    return wrong, done


def main():
    program, version = sys.argv[1:]
    base = {k: v for k, v in os.environ.items() if k not in NO_DISPLAY and k != "QT_SCALE_FACTOR"}
    failures = 0
    for where, env, cases in ENVIRONMENTS:
        for args, status, stream, needles, absent in cases:
            run_env = {k: v for k, v in dict(base, **env).items() if v is not None}  # None: unset
            wrong, done = run_case(program, version, run_env, args, status, stream, needles, absent)
            shown = " ".join(a if len(a) < 20 else a[:17] + "..." for a in args) or "(nothing)"
            if wrong:
                failures += 1
                print("FAIL %s, %s: %s" % (where, shown, "; ".join(wrong)))
                if done:
                    print("     stdout %r\n     stderr %r" % (done.stdout.decode(errors="replace"),
                                                           done.stderr.decode(errors="replace")))
            else:
                print("ok   %-16s %-40s exit %d" % (where, shown, status))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
