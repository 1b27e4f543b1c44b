"""Small helpers for writing the launcher's SVG art: number formatting, smooth
outlines through hand-placed points, mirrored shapes and text turned into outlines."""

import math

from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont


def n(value):
    """A coordinate with two decimals at most, so the SVG text stays stable and short."""
    text = f"{value:.2f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def polygon(points):
    return "M" + " L".join(f"{n(x)},{n(y)}" for x, y in points) + " Z"


def smooth(points, closed=True, sharp=(), tension=1.0):
    """A path through every point, rounded like a Catmull-Rom spline; the indices in
    `sharp` stay pointed corners (wing tips, feather ends, roof eaves)."""
    count = len(points)
    sharp = set(i % count for i in sharp)

    def at(i):
        if closed:
            return points[i % count]
        return points[max(0, min(count - 1, i))]

    parts = [f"M{n(points[0][0])},{n(points[0][1])}"]
    segments = count if closed else count - 1
    for i in range(segments):
        p0, p1, p2, p3 = at(i - 1), at(i), at(i + 1), at(i + 2)
        k1 = 0.0 if i % count in sharp else tension / 6.0
        k2 = 0.0 if (i + 1) % count in sharp else tension / 6.0
        c1 = (p1[0] + (p2[0] - p0[0]) * k1, p1[1] + (p2[1] - p0[1]) * k1)
        c2 = (p2[0] - (p3[0] - p1[0]) * k2, p2[1] - (p3[1] - p1[1]) * k2)
        parts.append(f"C{n(c1[0])},{n(c1[1])} {n(c2[0])},{n(c2[1])} {n(p2[0])},{n(p2[1])}")
    if closed:
        parts.append("Z")
    return " ".join(parts)


def mirrored(half, axis_x):
    """The right half of a symmetric outline, listed from the top of the axis down to the
    bottom of the axis, completed by its mirror image into a closed point list."""
    left = [(2 * axis_x - x, y) for x, y in reversed(half[1:-1])]
    return half + left


def mirrored_sharp(half, sharp):
    """Indices of `sharp` corners of a half outline, in the point list that `mirrored` makes."""
    count = len(half)
    result = set(sharp)
    for i in sharp:
        if 0 < i < count - 1:
            result.add(count + (count - 2 - i))
    return result


def circle_points(cx, cy, r, count, start=0.0):
    return [(cx + r * math.cos(start + 2 * math.pi * i / count),
             cy + r * math.sin(start + 2 * math.pi * i / count)) for i in range(count)]


class Lettering:
    """Turns a line of text into one SVG path with the glyph outlines of a font file, so
    that the picture does not depend on the fonts of the machine that renders it."""

    def __init__(self, font_path):
        self.font = TTFont(font_path)
        self.glyphs = self.font.getGlyphSet()
        self.cmap = self.font.getBestCmap()
        self.units = self.font["head"].unitsPerEm

    def width(self, text, size, tracking=0.0):
        scale = size / self.units
        total = 0.0
        for ch in text:
            total += self.glyphs[self.cmap[ord(ch)]].width * scale + tracking
        return total - tracking

    def path(self, text, x, baseline, size, tracking=0.0, anchor="start"):
        scale = size / self.units
        if anchor == "middle":
            x -= self.width(text, size, tracking) / 2
        pen = SVGPathPen(self.glyphs, ntos=n)
        for ch in text:
            name = self.cmap[ord(ch)]
            glyph = self.glyphs[name]
            glyph.draw(TransformPen(pen, (scale, 0, 0, -scale, x, baseline)))
            x += glyph.width * scale + tracking
        return pen.getCommands()
