#!/usr/bin/python3
"""Makes the lesson's own font from a Gothic face that a Debian package installs.

The lesson draws with a subset of it, a regular and a bold face, so that every edition and
every machine shows the same glyphs at the same places. The bold face is made here, once,
by growing each outline as FreeType's emboldening does (the look the desktop has always had),
so that no rasteriser synthesises a bold of its own.

Writes into the output folder: LessonGothic-{Regular,Bold}.{ttf,woff2}, lesson_font_metrics.cpp
(the faces' metrics for the placement rules), and the licence of the source face.
"""

import argparse
import math
import pathlib
import sys

from fontTools import subset
from fontTools.pens.recordingPen import DecomposingRecordingPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont

FAMILY = "Lesson Gothic"
# Always there: the length numbers are made at run time from these.
ALWAYS = "0123456789.- "


def characters_of(paths, font):
    """Every character the given sources hold that the face can draw."""
    cmap = font.getBestCmap()
    found = set(ALWAYS)
    for path in paths:
        for ch in pathlib.Path(path).read_text(encoding="utf-8"):
            if ord(ch) >= 0x20 and ord(ch) in cmap:
                found.add(ch)
    return "".join(sorted(found))


def subset_face(source, text):
    font = TTFont(source)
    options = subset.Options()
    options.layout_features = []  # no kerning or substitutions: an advance is a glyph's own
    options.hinting = False       # every rasteriser then hints alike, or not at all
    options.drop_tables += ["GSUB", "GPOS", "GDEF", "gasp", "vhea", "vmtx", "VORG", "hdmx", "VDMX", "LTSH"]
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6, 13, 14]
    options.notdef_outline = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text)
    subsetter.subset(font)
    return font


def rename(font, style):
    """The subset is a derived face: it must not carry the source's name."""
    postscript = "LessonGothic-" + style
    names = {1: FAMILY, 2: style, 3: postscript + "-" + str(font["head"].fontRevision), 4: FAMILY + " " + style,
             6: postscript}
    table = font["name"]
    for record in list(table.names):
        if record.nameID in names:
            table.removeNames(nameID=record.nameID)
    for name_id, value in names.items():
        table.setName(value, name_id, 3, 1, 0x409)
        table.setName(value, name_id, 1, 0, 0)


def orientation_is_truetype(points, ends):
    area = 0
    first = 0
    for last in ends:
        px, py = points[last]
        for n in range(first, last + 1):
            x, y = points[n]
            area += (y - py) * (x + px)
            px, py = x, y
        first = last + 1
    return area < 0


def embolden(points, ends, strength):
    """FreeType's FT_Outline_EmboldenXY, in font units: every contour grows by strength, up and
    to the right, each point pushed out along the bisector of its two edges."""
    pts = [list(p) for p in points]
    s = strength / 2
    truetype = orientation_is_truetype(points, ends)
    first = 0
    for last in ends:
        i, j, k = last, first, -1
        l_in = 0.0
        in_ = (0.0, 0.0)
        anchor, l_anchor = (0.0, 0.0), 0.0
        while j != i and i != k:
            if j != k:
                ox, oy = pts[j][0] - pts[i][0], pts[j][1] - pts[i][1]
                l_out = math.hypot(ox, oy)
                if l_out == 0:
                    j = j + 1 if j < last else first
                    continue
                out = (ox / l_out, oy / l_out)
            else:
                out, l_out = anchor, l_anchor
            if l_in != 0:
                if k < 0:
                    k, anchor, l_anchor = i, in_, l_in
                d = in_[0] * out[0] + in_[1] * out[1]
                if d > -0xF000 / 0x10000:
                    d += 1
                    shift_x = in_[1] + out[1]
                    shift_y = in_[0] + out[0]
                    if truetype:
                        shift_x = -shift_x
                    else:
                        shift_y = -shift_y
                    q = out[0] * in_[1] - out[1] * in_[0]
                    if truetype:
                        q = -q
                    shortest = min(l_in, l_out)
                    shift_x = shift_x * s / d if s * q <= shortest * d else shift_x * shortest / q
                    shift_y = shift_y * s / d if s * q <= shortest * d else shift_y * shortest / q
                else:
                    shift_x = shift_y = 0
                # The points from the last corner up to this one share its shift.
                while i != j:
                    pts[i][0] += s + shift_x
                    pts[i][1] += s + shift_y
                    i = i + 1 if i < last else first
            else:
                i = j
            in_, l_in = out, l_out
            j = j + 1 if j < last else first
        first = last + 1
    return [(round(x), round(y)) for x, y in pts]


def make_bold(font):
    upem = font["head"].unitsPerEm
    # What FreeType's glyph slot emboldening gives at any size: a 24th of the em.
    strength = upem / 24
    glyf = font["glyf"]
    glyph_set = font.getGlyphSet()
    for name in font.getGlyphOrder():
        glyph = glyf[name]
        if glyph.numberOfContours == 0:
            continue
        pen = DecomposingRecordingPen(glyph_set)
        glyph_set[name].draw(pen)
        tt = TTGlyphPen(None)
        pen.replay(tt)
        simple = tt.glyph()
        coords = list(simple.coordinates)
        ends = list(simple.endPtsOfContours)
        moved = embolden(coords, ends, strength)
        for n, point in enumerate(moved):
            simple.coordinates[n] = point
        simple.recalcBounds(glyf)
        glyf[name] = simple
    font["head"].macStyle |= 1
    os2 = font["OS/2"]
    os2.usWeightClass = 700
    os2.fsSelection = (os2.fsSelection & ~0x40) | 0x20
    rename(font, "Bold")


def metrics_source(regular, bold, text):
    """The C++ table the placement rules read: advances, the faces' ascent and descent, and
    each glyph's ink box in either face, in font units."""
    cmap_r, cmap_b = regular.getBestCmap(), bold.getBestCmap()
    hmtx = regular["hmtx"]
    hhea = regular["hhea"]
    # The deeper of the two descents the font gives, so that a line box holds every glyph.
    descent = max(-hhea.descent, regular["OS/2"].usWinDescent)
    rows = []
    for ch in text:
        code = ord(ch)
        boxes = []
        for font, cmap in ((regular, cmap_r), (bold, cmap_b)):
            g = font["glyf"][cmap[code]]
            if g.numberOfContours == 0:
                boxes.append("{0, 0, 0, 0}")
            else:
                boxes.append("{%d, %d, %d, %d}" % (g.xMin, g.yMin, g.xMax, g.yMax))
        rows.append("    {0x%04X, %d, {{%s}}}," % (code, hmtx[cmap_r[code]][0], ", ".join(boxes)))
    return """// Made by make_lesson_font.py from the lesson's font; do not edit.
#include "scene/font_metrics.h"

namespace scene {

namespace {

constexpr GlyphMetrics kGlyphs[] = {
%s
};

} // namespace

const FaceMetrics& lessonFont()
{
    static constexpr FaceMetrics face{%d, %d, %d, kGlyphs};
    return face;
}

} // namespace scene
""" % ("\n".join(rows), regular["head"].unitsPerEm, hhea.ascent, descent)


def licence_text(copyright_file):
    """The source face's licence paragraph from its Debian copyright file, as plain text."""
    lines = pathlib.Path(copyright_file).read_text(encoding="utf-8").splitlines()
    start = next(n for n, line in enumerate(lines) if line.startswith("License: IPA-1") and
                 (n + 1 < len(lines) and lines[n + 1].startswith(" ")))
    body = []
    for line in lines[start + 1:]:
        if not line.startswith(" "):
            break
        body.append("" if line.strip() == "." else line[1:])
    return "\n".join(body).rstrip() + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--source", required=True, help="the source face (a TrueType file)")
    parser.add_argument("--licence", required=True, help="the source package's Debian copyright file")
    parser.add_argument("--out", required=True, help="the output folder")
    parser.add_argument("texts", nargs="+", help="files whose characters the font must draw")
    args = parser.parse_args()

    out = pathlib.Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    text = characters_of(args.texts, TTFont(args.source))
    regular = subset_face(args.source, text)
    rename(regular, "Regular")
    bold = subset_face(args.source, text)
    make_bold(bold)
    for font, style in ((regular, "Regular"), (bold, "Bold")):
        font.flavor = None
        font.save(out / ("LessonGothic-%s.ttf" % style))
        font.flavor = "woff2"
        font.save(out / ("LessonGothic-%s.woff2" % style))
        font.flavor = None
    # The table is read from the faces as saved, so it says what the files hold.
    regular = TTFont(out / "LessonGothic-Regular.ttf")
    bold = TTFont(out / "LessonGothic-Bold.ttf")
    (out / "lesson_font_metrics.cpp").write_text(metrics_source(regular, bold, text), encoding="utf-8")
    (out / "IPA_Font_License_Agreement_v1.0.txt").write_text(licence_text(args.licence), encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
