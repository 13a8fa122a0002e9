#!/usr/bin/python3
"""The installed lesson as assistive technology meets it: read through AT-SPI and worked by keys
alone (xdotool), on a private X server and a private D-Bus session, checked on screenshots.

usage: accessibility.py PROGRAM BUILD_DIR SCENARIO
  names     every control's name, none twice; the board's name and description after a key move
  keyboard  the whole lesson but writing, by keys alone
"""

import os
import shutil
import signal
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # tests write nothing into the source tree

# A screen reader's session: its own D-Bus, so the lesson registers on an accessibility bus that
# this test alone reads; the bus and its settings keep to a folder of their own.
if os.environ.get("LESSON_A11Y_SESSION") != "1":
    runtime = tempfile.mkdtemp(prefix="a11y-runtime-")
    env = dict(os.environ, LESSON_A11Y_SESSION="1", XDG_RUNTIME_DIR=runtime, XDG_CACHE_HOME=runtime,
               XDG_CONFIG_HOME=runtime, GSETTINGS_BACKEND="memory")
    os.execvpe("dbus-run-session", ["dbus-run-session", "--", sys.executable] + sys.argv, env)

import pyatspi  # noqa: E402  (Debian's python3-pyatspi, for /usr/bin/python3)
from gi.repository import GLib  # noqa: E402

from lesson_e2e import (DE_AT_START, DE_MARK_AT_START, F_LETTER, FD_LOW, G_LETTER, GREEN,  # noqa: E402
                        NO_DE_AT_START, ORANGE, RED, SIDES, BOARD, de_at, quit_by_button)
from xsession import CheckFailed, Colour, Count, Session, WAIT  # noqa: E402

LIGHT_ORANGE = (255, 192, 128)
BOARD_NAME = "図: 三角形ABC"
ROLES = {pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_CANVAS}


def pump():
    """Lets the accessibility events that have come in reach their listeners."""
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def start_bus(s):
    # The bus must be up before the program starts, or it finds none to register on.
    s.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
           "org.a11y.Bus.GetAddress"])


def launch(s):
    start_bus(s)
    s.launch(env={"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
    deadline = time.monotonic() + WAIT
    while time.monotonic() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == s.app.pid:
                return app
        time.sleep(0.1)
    raise CheckFailed("the program did not register with the accessibility bus within %.0f s" % WAIT)


def descendants(app):
    """Every object of the program's tree, read afresh."""
    found = []

    def walk(node):
        if node is None:
            return
        node.clear_cache()
        found.append(node)
        for child in node:
            walk(child)

    walk(app)
    return found


def controls(app):
    """Every button, box, palette entry and canvas of the program, by accessible name."""
    return [node for node in descendants(app) if node.getRole() in ROLES]


def named(app, name):
    matches = [c for c in controls(app) if c.name == name]
    if len(matches) != 1:
        raise CheckFailed("want one control named %r, found %d" % (name, len(matches)))
    return matches[0]


def focused(node):
    node.clear_cache()
    return node.getState().contains(pyatspi.STATE_FOCUSED)


def keys(s, *names):
    s.xdo("windowfocus", "--sync", s.window, "key", "--clearmodifiers", "--delay", "20", *names)


def tab_to(s, node):
    """Presses Tab until the control has the focus, as a pupil without a pointer does."""
    for _ in range(40):
        if focused(node):
            print("ok   focus on %s" % node.name)
            return
        keys(s, "Tab")
        time.sleep(0.05)
    raise CheckFailed("Tab never reached %r" % node.name)


def press(s, node, key="space"):
    """Tab to a control and Space (or the key) on it."""
    tab_to(s, node)
    keys(s, key)


def description(board, holding, step):
    """Waits until the board's description holds every text given."""
    deadline = time.monotonic() + WAIT
    while True:
        pump()
        board.clear_cache()
        text = board.description
        missing = [t for t in holding if t not in text]
        if not missing or time.monotonic() > deadline:
            break
        time.sleep(0.05)
    if missing:
        raise CheckFailed("step %r: the board's description %r lacks %s" % (step, text, missing))
    print("ok   %-28s description %s" % (step, text))
    return text


def names(s, build_dir):
    app = launch(s)
    found = controls(app)
    seen = {}
    for c in found:
        if not c.name:
            raise CheckFailed("a %s has no name" % c.getRoleName())
        if c.name in seen:
            raise CheckFailed("two controls named %r: a %s and a %s" % (c.name, seen[c.name], c.getRoleName()))
        seen[c.name] = c.getRoleName()
    if len(found) != 22:
        raise CheckFailed("want 22 controls (21 buttons and the board), found %d: %s" % (len(found), sorted(seen)))
    for name in ("赤色 太字", "消しゴム 細字", "三角形DBFのコピーを消去", "三角形DBGのコピーを消去"):
        named(app, name)
    print("ok   %d controls, each named apart" % len(found))
    board = named(app, BOARD_NAME)
    if board.getRole() != pyatspi.ROLE_CANVAS or not board.getState().contains(pyatspi.STATE_FOCUSABLE):
        raise CheckFailed("the board is a %s, focusable %s" % (
            board.getRoleName(), board.getState().contains(pyatspi.STATE_FOCUSABLE)))
    description(board, ["三角形ABC。"], "initial-description")

    # A screen reader's own way to press: the controls' actions.
    told = []
    pyatspi.Registry.registerEventListener(lambda e: told.append(e) if e.source == board else None,
                                           "object:property-change:accessible-description")
    # The buttons that put something on tell whether it is on, as check boxes do, and say so
    # when it changes.
    segment = named(app, "ＤＥ")
    checked = []
    pyatspi.Registry.registerEventListener(
        lambda e: checked.append(e.detail1) if e.source == segment else None, "object:state-changed:checked")
    if segment.getRole() != pyatspi.ROLE_CHECK_BOX or segment.getState().contains(pyatspi.STATE_CHECKED):
        raise CheckFailed("ＤＥ at the start is a %s, checked %s" % (
            segment.getRoleName(), segment.getState().contains(pyatspi.STATE_CHECKED)))
    segment.queryAction().doAction(0)
    description(board, ["BCに平行な線分DE。"], "de-by-action")
    pump()
    segment.clear_cache()
    if not segment.getState().contains(pyatspi.STATE_CHECKED) or checked != [1]:
        raise CheckFailed("ＤＥ with DE shown: checked %s, changes told %r" % (
            segment.getState().contains(pyatspi.STATE_CHECKED), checked))
    print("ok   ＤＥ told checked once DE shows")
    named(app, "長さ１").queryAction().doAction(0)
    description(board, ["長さ: AD 6, AE 4, AB 9, AC 6。"], "lengths-by-action")

    notified = []

    def notification(e):
        if e.detail1 and e.source.getRole() == pyatspi.ROLE_NOTIFICATION:
            notified.append(e.source.name)

    pyatspi.Registry.registerEventListener(notification, "object:state-changed:showing")
    tab_to(s, board)
    pump()
    before = len(told)
    del notified[:]
    keys(s, *["Down"] * 10)
    description(board, ["長さ: AD 6.2, AE 4.1, AB 9, AC 6。"], "ten-downs")
    s.check("de-ten-down", de_at(452, RED))
    # Each key's move is told once, when it ends.
    deadline = time.monotonic() + WAIT
    while len(told) - before < 10 and time.monotonic() < deadline:
        pump()
        time.sleep(0.05)
    time.sleep(0.3)
    pump()
    if len(told) - before != 10:
        raise CheckFailed("ten key moves told %d description changes, want 10" % (len(told) - before))
    print("ok   ten key moves, ten description changes told")
    # What Orca speaks of them: a notification shown, as a change of the description carries no
    # text to it. One for each move, with the lengths.
    if len(notified) != 10 or notified[-1] != "AD 6.2, AE 4.1, AB 9, AC 6":
        raise CheckFailed("ten key moves notified %r" % notified)
    print("ok   ten key moves, ten notifications: %s" % notified[-1])
    quit_by_button(s)


def keyboard(s, build_dir):
    app = launch(s)
    board = named(app, BOARD_NAME)
    s.check("initial-screen", SIDES + BOARD + NO_DE_AT_START)

    press(s, named(app, "ＤＥ"))
    s.check("de-shown", DE_AT_START + [DE_MARK_AT_START])
    press(s, named(app, "長さ１"))
    press(s, named(app, "長さ２"))
    description(board, ["長さ: AD 6, AE 4, AB 9, AC 6, DB 3, EC 2。"], "both-lengths")
    # As in the browser, the arrows move no focus from a button or a box.
    for name in ("ＤＦ", "長さ２"):
        tab_to(s, named(app, name))
        for arrow in ("Right", "Down", "Left", "Up"):
            keys(s, arrow)
            time.sleep(0.1)
            if not focused(named(app, name)):
                raise CheckFailed("%s took the focus from %s" % (arrow, name))
    print("ok   the arrows leave the focus on a button and a box")

    tab_to(s, board)
    keys(s, *["Down"] * 30)
    s.check("thirty-downs", de_at(472, RED) + [Colour("no DE at 442", 467, 442, GREEN, tol=0)])
    keys(s, *["Up"] * 30)
    s.check("thirty-ups", DE_AT_START + [Colour("no DE at 472", 467, 472, GREEN, tol=0)])
    keys(s, "Next")  # PageDown: a tenth of AE
    description(board, ["AD 6.2, AE 4.1,"], "page-down")
    keys(s, "Prior")
    description(board, ["AD 6, AE 4,"], "page-up")

    # Enter presses a button as Space does.
    for name, adds, key in (("ＤＦ", "点F（DFはCAに平行）。", "space"), ("ＢＧ", "点G（BGはCAに平行）。", "Return"),
                            ("Hint1", "ヒント1: 三角形ADE。", "space"), ("Hint2", "ヒント2: 三角形DBF。", "KP_Enter"),
                            ("Hint3", "ヒント3: 三角形DBG。", "space")):
        press(s, named(app, name), key)
        description(board, [adds], name)
    s.check("figure", [FD_LOW, F_LETTER, G_LETTER] + DE_AT_START)

    # The DBF copy onto ADE: 317 right and 275 up, B and F land on AB and AC at height 305.
    tab_to(s, board)
    keys(s, "c", *["shift+Right"] * 31, *["Right"] * 7, *["shift+Up"] * 27, *["Up"] * 5, "Return")
    s.check("dbf-copy-on-ade", [Colour("copy's BF on ADE", 500, 305, ORANGE, radius=1),
                                Colour("copy's BF on ADE", 580, 305, ORANGE, radius=1),
                                Count("copy's letter F", (627, 312, 650, 334), ORANGE, least=60)])
    # The DBG copy 100 up: its DG from (283, 342) to G at (98.61, 342).
    keys(s, "shift+c", *["shift+Up"] * 10, "Escape")
    s.check("dbg-copy-moved", [Colour("copy's DG", 190, 342, LIGHT_ORANGE, radius=1)])
    description(board, ["三角形DBFのコピー。三角形DBGのコピー。"], "both-copies")

    press(s, named(app, "三角形DBFのコピーを消去"))
    press(s, named(app, "三角形DBGのコピーを消去"))
    s.check("copies-erased", [Colour("no DBF copy", 500, 305, GREEN, tol=0),
                              Colour("no DBG copy", 190, 342, GREEN, tol=0)])
    press(s, named(app, "初期画面"))
    s.check("back-at-start", SIDES + BOARD + NO_DE_AT_START)
    description(board, ["三角形ABC。"], "initial-again")
    if board.description != "三角形ABC。":
        raise CheckFailed("the description at the start is %r" % board.description)
    # Nothing left to read of the lengths the board no longer shows.
    told = [n.name for n in descendants(app) if n.getRole() == pyatspi.ROLE_NOTIFICATION]
    if any(told):
        raise CheckFailed("at the start a notification still reads %r" % told)
    print("ok   no lengths left to read")
    quit_by_button(s)


SCENARIOS = {"names": names, "keyboard": keyboard}


def main():
    if len(sys.argv) != 4 or sys.argv[3] not in SCENARIOS:
        sys.exit(__doc__)
    program, build_dir, name = sys.argv[1:]
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    s = Session(program, build_dir, "a11y-" + name)
    failed = True
    try:
        SCENARIOS[name](s, build_dir)
        failed = False
    except CheckFailed as e:
        print("FAIL %s" % e)
    finally:
        s.close(failed)
        if os.environ.get("XDG_RUNTIME_DIR", "").startswith(tempfile.gettempdir() + "/a11y-runtime-"):
            shutil.rmtree(os.environ["XDG_RUNTIME_DIR"], ignore_errors=True)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
