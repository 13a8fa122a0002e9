#!/usr/bin/env python3
"""End-to-end runs of the installed lesson under Xvfb, pointer only, checked on screenshots.

usage: lesson_e2e.py PROGRAM BUILD_DIR SCENARIO
"""

import os
import signal
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # tests write nothing into the source tree
from xsession import CLIENT_SIZE, WAIT, CheckFailed, Colour, Count, ScreenColour, Session, absent

WHITE = (255, 255, 255)
GREEN = (0, 128, 0)
RED = (255, 0, 0)
MAGENTA = (255, 0, 255)
YELLOW = (255, 255, 0)
BLUE = (0, 0, 255)
ORANGE = (255, 128, 0)

# Controls by window pixels (left, top, width, height), as the layout places them.
INITIAL = (176, 8, 81, 33)
MEMO = (408, 8, 65, 33)
DE = (864, 48, 81, 33)
LENGTH1 = (872, 96, 24, 25)  # the box itself, at the left of the check box
HINT1 = (864, 136, 81, 33)
LENGTH2 = (872, 184, 24, 25)
DF = (864, 256, 81, 33)
HINT2 = (864, 304, 81, 33)
BG = (864, 440, 73, 33)
HINT3 = (864, 488, 73, 33)
QUIT = (912, 656, 89, 33)


def palette(index):
    """The radio indicator of pen palette entry index: upper row 4..7 thick, lower row 0..3 thin."""
    left = (520, 576, 632, 680)[index % 4]
    top = 8 if index >= 4 else 24
    return (left, top, 16, 17)


# Points fixed by the lesson's geometry, in canvas pixels.
SIDES = [Colour("AB middle", 362, 373.5, WHITE), Colour("BC middle", 400, 580, WHITE),
         Colour("CA middle", 638, 373.5, WHITE)]
BOARD = [Colour("board, top left", 40, 40, GREEN, tol=0),
         Colour("board, inside the triangle", 450, 480, GREEN, tol=0),
         Colour("board, bottom right", 780, 620, GREEN, tol=0)]
DE_AT_START = [Colour("DE near D", 295, 442, RED), Colour("DE", 330, 442, RED),
               Colour("DE near E", 640, 442, RED)]
NO_DE_AT_START = [Colour("no DE", 330, 442, GREEN, tol=0), Colour("no DE", 600, 442, GREEN, tol=0)]
BC_MARK = Colour("mark on BC", 490, 585, YELLOW, radius=1)
DE_MARK_AT_START = Count("mark on DE", (445, 430, 468, 454), YELLOW, least=25)

# With DE at its start: F on BC, G on line DE, and the copy band 472 <= y < 550 from m to F.x.
F_X, G_X, M_X = 308.39, 98.61, 203.5
FD_LOW = Colour("FD, low", 302.0, 545.5, BLUE, radius=1)
FD_HIGH = Colour("FD, high", 289.3, 476.5, BLUE, radius=1)
F_LETTER = Count("letter F", (F_X + 2, 588, F_X + 26, 612), BLUE, least=60)
DF_MARK = Colour("mark on DF", 303.2, 518.5, YELLOW, radius=1)
CA_MARK = Colour("mark on CA", 645.5, 381, YELLOW, radius=1)
DG_THICK = Colour("thick DG", 190, 442, RED)
# Hint 3's thin blue DG lies inside the thick red one: a blue core with red above and below.
DG_HINT_IN_THICK = [Colour("hint 3's DG inside the thick DG", 190, 442, BLUE),
                    Colour("thick DG above hint 3's", 190, 440, RED),
                    Colour("thick DG below hint 3's", 190, 443, RED)]
GB_LOW = Colour("GB, low", 117.65, 545.5, BLUE, radius=1)
G_LETTER = Count("letter G", (G_X - 38, 430, G_X - 12, 455), BLUE, least=60)
DB_ON_AB = Colour("DB on AB", M_X, 511, BLUE, radius=1)
BF_ON_BC = Colour("BF on BC", 216, 580, BLUE)
AD_ON_AB = Colour("AD on AB", 441.5, 304.5, RED, radius=1)
EA_ON_AC = Colour("EA on AC", 625.5, 304.5, RED, radius=1)

# Length numbers: AD "6" at (408.5, 284.5), AE "4" at (630.5, 284.5), "9" at (270, 300),
# "6" at (710, 300), DB "3" at (170.5, 491), EC "2" at (668.5, 491); their glyphs lie in these.
AD_BOX, AE_BOX = (410, 290, 428, 322), (633, 290, 652, 322)
AB_BOX, AC_BOX = (271, 305, 290, 337), (711, 305, 730, 337)
DB_BOX, EC_BOX = (171, 496, 186, 518), (670, 496, 690, 528)
# A 1-pixel brace is spread over two pixel columns: pale, never pure white, never board green.
BRACES = [Colour("brace along AC", 723, 366, WHITE, radius=1, tol=190),
          Colour("brace along AB", 327.5, 275.5, WHITE, radius=1, tol=190)]


def de_at(h, colour):
    """DE dragged to height h: D on AB, E on AC, probed clear of its mark and letters."""
    dx = (h - 442) * 476 / 413
    ex = (h - 442) * 76 / 413
    d, e = 283 - dx, 651 + ex
    mid = (d + e) / 2
    return [Colour("DE near D at %g" % h, d + 12, h, colour),
            Colour("DE near E at %g" % h, e - 12, h, colour),
            Colour("DE at %g" % h, mid - 40, h, colour),
            Count("letter D at %g" % h, (d - 18, h - 32, d + 8, h - 8), RED, least=60),
            Count("mark on DE at %g" % h, (mid - 21, h - 11, mid + 1, h + 12), YELLOW, least=25)]


def smoke(s, build_dir):
    size = s.launch()
    if size != (1036, 700):
        raise CheckFailed("client area %dx%d, want 1036x700" % size)
    print("ok   client area 1036x700")
    shot = s.check("initial-screen", SIDES + BOARD + NO_DE_AT_START + [
        Count("letter A", (590, 134, 620, 160), WHITE, least=60),
        absent("no mark on BC", (478, 568, 502, 592), YELLOW)])
    s.save_client(shot, os.path.join(build_dir, "screenshots", "initial-screen.png"))
    quit_by_button(s)


def quit_by_button(s):
    start = time.monotonic()
    s.click_control(*QUIT)
    status, seconds = s.wait_for_exit(start)
    print("     \"終了\" ended the program with status %d after %.2f s" % (status, seconds))
    if status != 0:
        raise CheckFailed("exit status %d after \"終了\", want 0" % status)


def lesson(s, build_dir):
    s.launch()
    s.check("initial-screen", SIDES + BOARD + NO_DE_AT_START)

    s.click_control(*DE)
    s.check("de-shown", DE_AT_START + SIDES + [BC_MARK, DE_MARK_AT_START,
            Count("letter D", (265, 410, 290, 436), RED, least=60),
            Count("letter E", (658, 410, 683, 436), RED, least=60)])

    # A press 8 pixels below DE grabs it; the pointer keeps that offset all the way.
    press = (400, 450)
    s.press_canvas(*press)
    s.check("de-grabbed", de_at(442, MAGENTA))
    start = s.at_canvas(*press)
    low = s.at_canvas(press[0], 618)          # DE at 610, below BC
    outside = (s.origin[0] + 1036 + 100, low[1])  # right of the window
    s.glide([start, low, outside])
    s.check("de-below-bc-pointer-outside", de_at(610, MAGENTA) + [
        Colour("BC under the dragged DE", 300, 580, WHITE)] + NO_DE_AT_START)
    below = (outside[0], s.origin[1] + 700 + 60)  # below the window too
    s.glide([outside, below, (start[0] + 300, start[1] + 40), start])
    s.release()
    s.check("de-back-at-start", DE_AT_START + [DE_MARK_AT_START] +
            [Colour("no DE below BC", 150, 610, GREEN, tol=0),
             Colour("no DE below BC", 600, 610, GREEN, tol=0)])

    s.click_control(*LENGTH1)
    s.check("length-1", BRACES + [
        Count("AD 6", AD_BOX, RED, least=60), Count("AE 4", AE_BOX, RED, least=60),
        Count("AB 9", AB_BOX, WHITE, least=60), Count("AC 6", AC_BOX, WHITE, least=60),
        absent("no DB yet", DB_BOX, BLUE), absent("no EC yet", EC_BOX, BLUE)])
    s.click_control(*LENGTH2)
    s.check("length-2", [Count("DB 3", DB_BOX, BLUE, least=60), Count("EC 2", EC_BOX, BLUE, least=60),
                         Count("AD 6", AD_BOX, RED, least=60)])

    s.click_control(*DF)
    s.check("point-f", [FD_LOW, FD_HIGH, F_LETTER, DF_MARK, CA_MARK,
                        Colour("BC without BF", 216, 580, WHITE)])
    s.click_control(*BG)
    s.check("point-g", [DG_THICK, GB_LOW, G_LETTER, Colour("AB without DB", M_X, 511, WHITE, radius=0)])

    s.click_control(*HINT3)
    s.check("hint-3", [DB_ON_AB, Colour("BC without BF", 216, 580, WHITE)] + DG_HINT_IN_THICK)
    s.click_control(*HINT2)
    s.check("hint-2", [BF_ON_BC, DB_ON_AB, Colour("AB without AD", 441.5, 304.5, WHITE)])
    s.click_control(*HINT1)
    everything = s.check("hint-1", [AD_ON_AB, EA_ON_AC, BF_ON_BC, DB_ON_AB, FD_LOW,
                                    F_LETTER, G_LETTER] + DG_HINT_IN_THICK + DE_AT_START)
    s.save_client(everything, os.path.join(build_dir, "screenshots", "figure-everything.png"))

    # Lift the DBF copy inside its band and lay it on ADE: D onto A moves B and F onto
    # AB and AC at height 305.
    lift = (250, 500)
    s.press_canvas(*lift)
    s.check("copy-lifted", [Colour("copy over FD", 302.0, 545.5, ORANGE, radius=1),
                            Colour("copy over BF", 216, 580, ORANGE)])
    to = (lift[0] + 317, lift[1] - 275)
    s.glide([s.at_canvas(*lift), s.at_canvas(lift[0] + 100, lift[1] - 40), s.at_canvas(*to)])
    s.release()
    s.check("copy-on-ade", [Colour("copy's BF on ADE", 500, 305, ORANGE, radius=1),
                            Colour("copy's BF on ADE", 580, 305, ORANGE, radius=1),
                            Count("copy's letter F", (627, 312, 650, 334), ORANGE, least=60),
                            FD_LOW, BF_ON_BC] + DE_AT_START)

    memo(s)

    s.click_canvas(400, 250, button=3)
    s.check("right-click-initial-screen", SIDES + BOARD + NO_DE_AT_START + [
        Colour("no stroke", 100, 80, GREEN, tol=0), Colour("no stroke", 300, 110, GREEN, tol=0),
        Colour("no stroke", 150, 140, GREEN, tol=0), Colour("no stroke", 430, 565, GREEN, tol=0),
        Colour("no copy", 500, 305, GREEN, tol=0), Colour("no FD", 302.0, 545.5, GREEN, tol=0),
        Colour("no thick DG", 190, 442, GREEN, tol=0), Colour("no BF", 216, 580, WHITE),
        absent("no AD number", AD_BOX, RED), absent("no DB number", DB_BOX, BLUE),
        absent("no letter F", F_LETTER.box, BLUE)])

    quit_by_button(s)


# Memo strokes: (palette entry, canvas y, colour); each runs from x 60 to x 360.
STROKES = [(0, 80, RED), (5, 110, YELLOW), (2, 140, BLUE)]


def memo(s):
    s.click_control(*MEMO)
    for entry, y, colour in STROKES:
        s.click_control(*palette(entry))
        s.press_canvas(60, y)
        s.glide([s.at_canvas(60, y), s.at_canvas(360, y)])
        s.release()
    # A thin red stroke across BC passes under the side.
    s.click_control(*palette(0))
    s.press_canvas(430, 555)
    s.glide([s.at_canvas(430, 555), s.at_canvas(430, 605)])
    s.release()
    strokes = [Colour(what, x, y, c) for _, y, c in STROKES
               for what, x in (("stroke start", 70), ("stroke", 200), ("stroke end", 350))]
    s.check("memo-strokes", strokes + [
        Colour("thick yellow, edge", 200, 108, YELLOW), Colour("thick yellow, edge", 200, 112, YELLOW),
        Colour("thin red, no wider", 200, 84, GREEN, tol=0),
        Colour("red across BC", 430, 565, RED), Colour("red across BC", 430, 595, RED),
        Colour("BC above the stroke", 430, 580, WHITE)])

    # The thick eraser across all three strokes, the thin one along the stroke over BC.
    s.click_control(*palette(7))
    s.press_canvas(200, 60)
    s.glide([s.at_canvas(200, 60), s.at_canvas(200, 160)])
    s.release()
    s.click_control(*palette(3))
    s.press_canvas(430, 550)
    s.glide([s.at_canvas(430, 550), s.at_canvas(430, 610)])
    s.release()
    erased = [Colour("erased", 200, y, GREEN, tol=0) for _, y, _ in STROKES]
    erased += [Colour("erased, edge", 193, y, GREEN, tol=0) for _, y, _ in STROKES]
    kept = [Colour("left of the eraser", 180, y, c) for _, y, c in STROKES]
    kept += [Colour("right of the eraser", 220, y, c) for _, y, c in STROKES]
    s.check("memo-erased", erased + kept + [
        Colour("erased over BC", 430, 565, GREEN, tol=0), Colour("erased over BC", 430, 595, GREEN, tol=0),
        Colour("BC after the eraser", 430, 580, WHITE)])


def close_during_drag(s, build_dir):
    s.launch()
    s.click_control(*DE)
    s.check("de-shown", DE_AT_START)
    s.press_canvas(400, 442)
    s.glide([s.at_canvas(400, 442), s.at_canvas(400, 482)])
    s.check("de-held", de_at(482, MAGENTA))
    close_by_frame(s)
    s.release()


def close_in_memo(s, build_dir):
    s.launch()
    s.click_control(*MEMO)
    s.press_canvas(100, 100)
    s.glide([s.at_canvas(100, 100), s.at_canvas(300, 100)])
    s.check("stroke-in-progress", [Colour("stroke", 150, 100, RED), Colour("stroke", 290, 100, RED)])
    close_by_frame(s)
    s.release()


def control_during_drag(s, build_dir):
    """The button still down after a control ended its drag keeps the pointer the board's: a
    right press with it returns to the initial screen. Pressed first beside the board, the left
    button keeps it from the board."""
    s.launch()
    s.click_control(*DE)
    s.press_canvas(400, 450)
    s.check("de-grabbed", de_at(442, MAGENTA))
    for name in ("Tab", "Tab", "space"):  # past "ＤＥ" to "長さ１", which Space checks
        s.key(name)
    s.glide([s.at_canvas(400, 450), s.at_canvas(400, 300)])
    s.check("drag-ended-by-the-control", de_at(442, RED) + [Count("AD 6", AD_BOX, RED, least=60)])
    s.xdo("mousedown", 3, "mouseup", 3)
    s.release()
    s.check("right-press-initial-screen", NO_DE_AT_START + [absent("no AD number", AD_BOX, RED)])

    s.click_control(*DE)
    beside = s.at_window(4, 300)
    s.xdo(*s.move_to(*beside), "mousedown", 1)
    s.glide([beside, s.at_canvas(400, 300)])
    s.xdo("mousedown", 3, "mouseup", 3)
    s.release()
    s.check("right-press-not-the-boards", DE_AT_START)
    quit_by_button(s)


def close_by_frame(s):
    if "WM_DELETE_WINDOW" not in s.protocols():
        raise CheckFailed("the window does not take WM_DELETE_WINDOW: %s" % s.protocols())
    start = time.monotonic()
    s.send_delete_window()
    status, seconds = s.wait_for_exit(start)
    print("     WM_DELETE_WINDOW ended the program with status %d after %.2f s" % (status, seconds))
    if status != 0:
        raise CheckFailed("exit status %d after closing the window, want 0" % status)


# --- full screen on a projector's 1920x1080: the content scaled to the screen's height ----

PROJECTOR = (1920, 1080)
WINDOW_GREEN = (192, 255, 192)
# The margins beside the scaled content, in designed window pixels (left of 0, right of 1036).
MARGINS = [(-40, 350), (1036 + 40, 350)]


def full_screen_probes(s, step):
    """The board, sides and right column where the scale puts them, margins light green."""
    margins = [ScreenColour("margin", *s.at_window(x, y), WINDOW_GREEN, tol=0) for x, y in MARGINS]
    s.check(step, SIDES + BOARD + margins + [
        Colour("board, bottom left", 20, 620, GREEN, tol=0),
        ScreenColour("right column", *s.at_window(1020, 620), WINDOW_GREEN, tol=0),
        ScreenColour("below the right column", *s.at_window(1020, 698), WINDOW_GREEN, tol=0)])


def full_screen(s, build_dir):
    s.launch(["--fullscreen"])
    s.wait_for_size(PROJECTOR, "started in full screen", origin=(0, 0))
    print("     scale %.4f, content offset %.1f, %.1f" % (s.scale, *s.content_offset))
    full_screen_probes(s, "full-screen-initial")

    s.click_control(*DE)
    s.check("full-screen-de-shown", DE_AT_START + [BC_MARK, DE_MARK_AT_START])
    # A press 8 canvas pixels below DE grabs it; 50 canvas pixels down moves it by 50.
    press = (400, 450)
    s.press_canvas(*press)
    s.check("full-screen-de-grabbed", de_at(442, MAGENTA))
    s.glide([s.at_canvas(*press), s.at_canvas(press[0], press[1] + 50)])
    s.release()
    s.check("full-screen-de-dragged", de_at(492, RED) + [Colour("no DE at the start", 330, 442, GREEN, tol=0)])

    s.key("F11")
    s.wait_for_size(CLIENT_SIZE, "F11 left full screen")
    window_place = s.origin  # leaving full screen again comes back here
    s.check("window-after-f11", de_at(492, RED) + SIDES)
    s.key("F11")
    s.wait_for_size(PROJECTOR, "F11 entered full screen", origin=(0, 0))
    full_screen_probes(s, "full-screen-again")
    s.check("full-screen-again-de", de_at(492, RED))
    s.save_client(s.shot(), os.path.join(build_dir, "screenshots", "full-screen.png"))
    s.key("Escape")
    s.wait_for_size(CLIENT_SIZE, "Esc left full screen", origin=window_place)
    s.key("F11")
    s.wait_for_size(PROJECTOR, "F11 after Esc", origin=(0, 0))
    quit_by_button(s)


# Qt's scale variables, each case on its own start: (environment, client area in device
# pixels, the variable the program warns of and ignores, or None). A variable is ignored when
# it would open the window below 1 (where Qt paints only part of it) or above 8 x its designed
# size.
LONG_FACTOR = "9" * 80
SCALE_VARIABLES = [
    ({"QT_SCALE_FACTOR": "0"}, CLIENT_SIZE, "QT_SCALE_FACTOR"),
    ({"QT_SCALE_FACTOR": "nan"}, CLIENT_SIZE, "QT_SCALE_FACTOR"),
    ({"QT_SCALE_FACTOR": "0.01"}, CLIENT_SIZE, "QT_SCALE_FACTOR"),
    ({"QT_SCALE_FACTOR": "0.75"}, CLIENT_SIZE, "QT_SCALE_FACTOR"),
    ({"QT_SCALE_FACTOR": "8.5"}, CLIENT_SIZE, "QT_SCALE_FACTOR"),
    ({"QT_SCALE_FACTOR": LONG_FACTOR}, CLIENT_SIZE, "QT_SCALE_FACTOR"),
    ({"QT_SCALE_FACTOR": "1.5"}, (1554, 1050), None),
    ({"QT_SCREEN_SCALE_FACTORS": "1000"}, CLIENT_SIZE, "QT_SCREEN_SCALE_FACTORS"),
    ({"QT_SCREEN_SCALE_FACTORS": "inf"}, CLIENT_SIZE, "QT_SCREEN_SCALE_FACTORS"),
    ({"QT_SCREEN_SCALE_FACTORS": "0.5"}, CLIENT_SIZE, "QT_SCREEN_SCALE_FACTORS"),
    ({"QT_SCREEN_SCALE_FACTORS": "1.5;1000"}, CLIENT_SIZE, "QT_SCREEN_SCALE_FACTORS"),
    ({"QT_SCREEN_SCALE_FACTORS": "screen=1000"}, CLIENT_SIZE, "QT_SCREEN_SCALE_FACTORS"),
    ({"QT_SCREEN_SCALE_FACTORS": "1.5"}, (1554, 1050), None),
    # Qt multiplies the two: a screen's factor is judged with the other.
    ({"QT_SCALE_FACTOR": "1.5", "QT_SCREEN_SCALE_FACTORS": "0.6"}, (1554, 1050), "QT_SCREEN_SCALE_FACTORS"),
    # At 4 the screen is 480 x 270: the window opens at its smallest, larger than the screen.
    ({"QT_SCALE_FACTOR": "4", "QT_SCREEN_SCALE_FACTORS": "4"}, (2072, 1400), "QT_SCREEN_SCALE_FACTORS"),
    ({"QT_SCALE_FACTOR": "2", "QT_SCREEN_SCALE_FACTORS": "0.75"}, (1554, 1050), None),
]


def scale_variables(s, build_dir):
    for env, want, ignored in SCALE_VARIABLES:
        what = " ".join("%s=%s" % (k, v if len(v) < 20 else v[:17] + "...") for k, v in env.items())
        size = s.launch(env=env)
        if size != want:
            raise CheckFailed("%s: client area %dx%d, want %dx%d" % (what, *size, *want))
        on_screen = want[0] <= PROJECTOR[0] and want[1] <= PROJECTOR[1]
        if on_screen:
            s.check(what.replace(" ", ","), SIDES + BOARD)
        fit = "similarity-lesson: the designed size does not fit the screen, nor does the window's smallest"
        if not on_screen:  # said once the window manager has placed it
            s.wait_until("a line saying %r" % fit, lambda: None if fit in s.log() else "stderr: %r" % s.log())
        said = [line for line in s.log().splitlines()
                if not line.startswith("QStandardPaths:") and not line.startswith(fit)]
        if ignored is None:
            if said:
                raise CheckFailed("%s: want nothing on stderr, the program printed %r" % (what, said))
        else:
            value = env[ignored]
            echo = value if len(value) <= 40 else value[:39] + "…"
            if len(said) != 1 or not said[0].startswith("similarity-lesson: ignoring %s=%s:" % (ignored, echo)):
                raise CheckFailed("%s: want one line ignoring %s, the program printed %r" % (what, ignored, said))
            print("     %s" % said[0])
        if on_screen:
            quit_by_button(s)
        else:  # the button lies off the screen
            close_by_frame(s)


def qt_options(s, build_dir):
    # No DISPLAY: the display, the place and the size come from Qt's own options alone.
    s.launch(["-display", s.display, "-qwindowgeometry", "1200x800+120+40", "-style", "fusion"],
             unset=("DISPLAY",))
    s.wait_for_size((1200, 800), "Qt's options", origin=(120, 40))
    s.check("qt-options", SIDES + BOARD)
    quit_by_button(s)


def frame_on_screen(s):
    """What is wrong with the window's frame, the client area with the window manager's
    decorations: it must lie on the screen, centred. None when it does."""
    s.measure()
    left, right, top, bottom = s.frame_extents()
    x0, y0 = s.origin[0] - left, s.origin[1] - top
    x1, y1 = s.origin[0] + s.client_size[0] + right, s.origin[1] + s.client_size[1] + bottom
    width, height = s.screen
    frame = "the frame %d,%d to %d,%d" % (x0, y0, x1, y1)
    if x0 < 0 or y0 < 0 or x1 > width or y1 > height:
        return "%s leaves the %dx%d screen" % (frame, width, height)
    if abs(x0 - (width - x1)) > 1 or abs(y0 - (height - y1)) > 1:
        return "%s is not centred on the %dx%d screen" % (frame, width, height)
    return None


# --scale on 1920x1080: (factor, client area, or None for the largest whose frame fits, and
# what stderr says of it, or None)
SCALE_OPTIONS = [("1.25", (1295, 875), None), ("2", None, "--scale 2 does not fit the screen; opening at %d × %d"),
                 ("3", None, "--scale 3 does not fit the screen; opening at %d × %d"),
                 ("0.25", (518, 350), "--scale 0.25 is below the window's smallest; opening at %d × %d")]


def placed(s, args, want, said):
    """Launches with args and waits until the frame is centred on the screen at the client
    area want (None: the largest whose frame fits), stderr saying said or nothing."""
    s.launch(args)

    def problem():
        wrong = frame_on_screen(s)
        if wrong:
            return wrong
        lines = [line for line in s.log().splitlines() if not line.startswith("QStandardPaths:")]
        if want is not None and s.client_size != want:
            return "client area %dx%d, want %dx%d" % (*s.client_size, *want)
        if want is None:
            left, right, top, bottom = s.frame_extents()
            if s.client_size[0] + left + right != s.screen[0] and s.client_size[1] + top + bottom != s.screen[1]:
                return "the frame fills neither the width nor the height of the screen"
        if said is None:
            return "it printed %r" % lines if lines else None
        said_here = said % tuple(s.client_size)
        if len(lines) != 1 or said_here not in lines[0]:
            return "want one line saying %r, got %r" % (said_here, lines)
        return None

    s.wait_until(" ".join(args) or "no option", problem)


def scale_option(s, build_dir):
    for factor, want, said in SCALE_OPTIONS:
        placed(s, ["--scale", factor], want, said)
        s.check("scale-%s" % factor, SIDES + BOARD)
        quit_by_button(s)


# The designed size on an older classroom projector's 1024x768: the largest that fits.
def small_screen(s, build_dir):
    placed(s, [], None, "the designed size does not fit the screen; opening at %d × %d")
    s.check("small-screen", SIDES + BOARD)
    quit_by_button(s)
    # Full screen fits it: the size a window would have had is no news, unless it was asked for.
    for args, said in ((["--fullscreen"], None),
                       (["--fullscreen", "--scale", "2"], "--scale 2 does not fit the screen; out of full screen, the window is")):
        s.launch(args)
        s.wait_for_size((1024, 768), " ".join(args), origin=(0, 0))
        lines = [line for line in s.log().splitlines() if not line.startswith("QStandardPaths:")]
        if (said is None and lines) or (said is not None and (len(lines) != 1 or said not in lines[0])):
            raise CheckFailed("%s: want %s on stderr, the program printed %r" % (
                " ".join(args), "nothing" if said is None else "one line saying %r" % said, lines))
        quit_by_button(s)


# Desktop themes as Qt's GTK platform theme hands them over: the window keeps the lesson's own
# look, pixel for pixel, with DE and a length shown, a box checked and the keyboard's ring on.
THEMES = [{"QT_QPA_PLATFORMTHEME": "gtk3", "GTK_THEME": theme} for theme in ("Adwaita:dark", "HighContrastInverse")]


def client_pixels(s, shot):
    (x, y), (w, h) = s.origin, s.client_size
    return b"".join(shot.pixels[3 * ((y + row) * shot.width + x):3 * ((y + row) * shot.width + x + w)]
                    for row in range(h))


def steady_pixels(s):
    """The window once two screenshots a moment apart agree: the box and the ring drawn."""
    deadline = time.monotonic() + WAIT
    last = client_pixels(s, s.shot())
    while True:
        time.sleep(0.2)
        now = client_pixels(s, s.shot())
        if now == last or time.monotonic() > deadline:
            return now
        last = now


def themed_look(s, env):
    s.launch(env=env)
    s.click_control(*DE)
    s.check("de-shown", DE_AT_START)
    s.click_control(*LENGTH1)
    s.key("Tab")


def desktop_themes(s, build_dir):
    plugins = subprocess.run(["qtpaths6", "--query", "QT_INSTALL_PLUGINS"], capture_output=True, text=True).stdout.strip()
    if not os.path.exists(os.path.join(plugins, "platformthemes", "libqgtk3.so")):
        raise CheckFailed("no Qt GTK platform theme in %s: scripts/install-deps.sh installs qt6-gtk-platformtheme" % plugins)
    plain = None
    for env in [{}] + THEMES:
        themed_look(s, env)
        if plain is None:
            plain = steady_pixels(s)
        else:
            what = " ".join("%s=%s" % kv for kv in env.items())
            deadline = time.monotonic() + WAIT
            while (differ := sum(a != b for a, b in zip(client_pixels(s, s.shot()), plain))) and time.monotonic() < deadline:
                time.sleep(0.1)
            if differ:
                raise CheckFailed("%s: %d channel values of the window differ from the unthemed one" % (what, differ))
            print("ok   %-28s the window as without a theme" % what)
        quit_by_button(s)


SCENARIOS = {"smoke": smoke, "lesson": lesson, "close-during-drag": close_during_drag,
             "control-during-drag": control_during_drag,
             "close-in-memo": close_in_memo, "qt-options": qt_options, "desktop-themes": desktop_themes,
             "scale-variables": (scale_variables, dict(screen=PROJECTOR)),
             "small-screen": (small_screen, dict(screen=(1024, 768), window_manager=True))}
# Each at 1920x1080, on a bare X server and under a window manager.
for _name, _scenario in (("full-screen", full_screen), ("scale-option", scale_option)):
    SCENARIOS[_name + "-bare"] = (_scenario, dict(screen=PROJECTOR))
    SCENARIOS[_name + "-wm"] = (_scenario, dict(screen=PROJECTOR, window_manager=True))


def main():
    if len(sys.argv) != 4 or sys.argv[3] not in SCENARIOS:
        sys.exit(__doc__ + "scenarios: " + ", ".join(SCENARIOS))
    program, build_dir, name = sys.argv[1:]
    if not os.access(program, os.X_OK):
        sys.exit("not an executable program: %s" % program)
    # A runner's SIGTERM still gets the servers stopped and the screenshots kept.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    scenario, session = SCENARIOS[name] if isinstance(SCENARIOS[name], tuple) else (SCENARIOS[name], {})
    s = Session(program, build_dir, name, **session)
    failed = True
    try:
        scenario(s, build_dir)
        failed = False
    except CheckFailed as e:
        print("FAIL %s" % e)
        # A window that vanished, a probe that saw no program: say whether the program died.
        print("     %s on %s" % (s.servers_now(), s.display))
        if s.app is None:
            print("     the program was not started")
        else:
            print("     %s" % (s.program_ended() or "the program (pid %d) is still running" % s.app.pid))
            print("     %s" % s.windows_now())
    finally:
        s.close(failed)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
