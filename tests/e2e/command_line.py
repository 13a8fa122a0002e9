#!/usr/bin/env python3
"""The program's command line: what it prints and its exit status, before any window opens.

usage: command_line.py PROGRAM VERSION
"""

import os
import subprocess
import sys

# (arguments, exit status, the stream that must say it, what it must say)
CASES = [
    (["--help"], 0, "stdout", ["--fullscreen", "--scale", "--version"]),
    (["-h"], 0, "stdout", ["--fullscreen"]),
    (["--version"], 0, "stdout", ["similarity-lesson {version}"]),
    (["--scale", "0"], 2, "stderr", ["--scale", "8", "'0'"]),
    (["--scale", "-1.5"], 2, "stderr", ["--scale", "'-1.5'"]),
    (["--scale", "abc"], 2, "stderr", ["--scale", "'abc'"]),
    (["--scale", "1e9"], 2, "stderr", ["--scale", "'1e9'"]),
    (["--scale", "nan"], 2, "stderr", ["--scale", "'nan'"]),
    (["--scale", "inf"], 2, "stderr", ["--scale", "'inf'"]),
    (["--scale", "8.01"], 2, "stderr", ["--scale", "'8.01'"]),
    (["--scale"], 2, "stderr", ["scale"]),
    (["--no-such-option"], 2, "stderr", ["no-such-option"]),
]


def main():
    program, version = sys.argv[1:]
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    env.pop("QT_SCALE_FACTOR", None)
    failures = 0
    for args, status, stream, needles in CASES:
        try:
            done = subprocess.run([program] + args, env=env, capture_output=True, timeout=20)
        except subprocess.TimeoutExpired:
            print("FAIL %s: still running after 20 s (a window opened?)" % " ".join(args))
            failures += 1
            continue
        text = (done.stdout if stream == "stdout" else done.stderr).decode(errors="replace")
        own = [line for line in done.stderr.decode(errors="replace").splitlines()
               if not line.startswith("QStandardPaths:")]  # Qt's note about XDG_RUNTIME_DIR
        wrong = []
        if done.returncode != status:
            wrong.append("exit status %d, want %d" % (done.returncode, status))
        wrong += ["%s lacks %r" % (stream, n.format(version=version)) for n in needles
                  if n.format(version=version) not in text]
        if status == 2 and len(own) != 1:
            wrong.append("want one line on stderr, got %r" % own)
        if wrong:
            failures += 1
            print("FAIL %s: %s\n     stdout %r\n     stderr %r" % (" ".join(args), "; ".join(wrong),
                                                             done.stdout.decode(errors="replace"),
                                                             done.stderr.decode(errors="replace")))
        else:
            print("ok   %-22s exit %d" % (" ".join(args), status))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
