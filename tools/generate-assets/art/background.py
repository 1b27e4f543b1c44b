"""The launcher's painted backdrop, 1536 by 1024 picture pixels: a carved lacquer frame
with bronze fittings around a moonlit valley of misty karst peaks and a temple, a bronze
censer on a stone pillar, and the furniture that the window's transparent controls sit
on (news frame, heading plate, status grooves, radio ground, menu plates, start plaque).

The window shows the picture scaled into (2, 2, 956, 636), so window point (x, y) is
picture point ((x - 2) * 1536 / 956, (y - 2) * 1024 / 636); the rectangles below are the
controls' window rectangles turned into picture pixels that way."""

import math
import random

import emblem
from svgtools import Lettering, n, polygon, smooth

WIDTH, HEIGHT = 1536, 1024
TITLE_FONT = "/usr/share/fonts/opentype/urw-base35/P052-Bold.otf"

NEWS_VIEW = (157, 319, 522, 343)
NEWS_HEADING = (326, 238, 257, 37)
START = (615, 842, 313, 97)
MENU = [(133, 855, 201, 72), (374, 855, 185, 72), (977, 855, 185, 72), (1202, 855, 185, 72)]
STATUS_LINES = [(260, 713, 691, 27), (260, 760, 691, 27)]
TROUGHS = [(267, 745, 691, 11), (267, 791, 691, 11)]
RADIOS = (1035, 721, 329, 82)
WINDOW_BUTTONS = [(1379, 32, 45, 45), (1433, 32, 45, 45)]
MOTES = (760, 97, 596, 587)
STEAM = (927, 151, 93, 98)
VESSEL_MOUTH = (974, 254)

# The outline's straight edges lie this far inside the picture's border; the carved frame
# along the outline is FRAME_BAND pixels wide.
EDGE_X, EDGE_Y = 42, 46
FRAME_BAND = 28
# A carved bead moulding runs along the outline's edges: beads of this radius, this far
# apart, standing this far out of the straight edge.
BEAD, BEAD_STEP, BEAD_OUT = 8, 17, 7
CORNERS = ((EDGE_X + 6, EDGE_Y + 6, 1, 1), (WIDTH - EDGE_X - 6, EDGE_Y + 6, -1, 1),
           (EDGE_X + 6, HEIGHT - EDGE_Y - 6, 1, -1), (WIDTH - EDGE_X - 6, HEIGHT - EDGE_Y - 6, -1, -1))


def rect(x, y, w, h, rx=0, extra=""):
    return f'<rect x="{n(x)}" y="{n(y)}" width="{n(w)}" height="{n(h)}" rx="{n(rx)}" {extra}/>'


# ---------------------------------------------------------------- outline and frame

def outline_shapes(d):
    """The picture's silhouette shrunk by `d` pixels, as a union of simple shapes: the body
    with a bead moulding along its edges, round knobs on its corners, the housing of the
    window buttons at the top right and a pendant below the start plaque."""
    shapes = [rect(EDGE_X + d, EDGE_Y + d, WIDTH - 2 * EDGE_X - 2 * d, HEIGHT - 2 * EDGE_Y - 2 * d,
                   max(20 - d, 2))]
    for cx, cy, _, _ in CORNERS[:1] + CORNERS[2:]:
        if 28 - d > 0:
            shapes.append(f'<circle cx="{cx}" cy="{cy}" r="{28 - d}"/>')
    if BEAD - d > 0:
        for x in range(EDGE_X + 34, WIDTH - EDGE_X - 33, BEAD_STEP):
            # no beads in the crevices beside the housing and the pendant
            if not 1340 <= x <= 1512:
                shapes.append(f'<circle cx="{x}" cy="{EDGE_Y + BEAD - BEAD_OUT}" r="{BEAD - d}"/>')
            if not 670 <= x <= 866:
                shapes.append(f'<circle cx="{x}" cy="{HEIGHT - EDGE_Y - BEAD + BEAD_OUT}" r="{BEAD - d}"/>')
        for y in range(EDGE_Y + 38, HEIGHT - EDGE_Y - 37, BEAD_STEP):
            for x in (EDGE_X + BEAD - BEAD_OUT, WIDTH - EDGE_X - BEAD + BEAD_OUT):
                shapes.append(f'<circle cx="{x}" cy="{y}" r="{BEAD - d}"/>')
    shapes.append(rect(1350 + d, 14 + d, 152 - 2 * d, 80 - 2 * d, max(14 - d, 2)))
    shapes.append(rect(680 + d, 940 + d, 176 - 2 * d, 66 - 2 * d, max(18 - d, 2)))
    return "".join(shapes)


def outline_svg():
    """The silhouette alone, white on transparent, for the alpha channel."""
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{HEIGHT}">
 <g fill="#fff">{outline_shapes(0)}</g>
</svg>
"""


def ring_mask(id_, outer, inner):
    return f"""
  <mask id="{id_}" maskUnits="userSpaceOnUse" x="0" y="0" width="{WIDTH}" height="{HEIGHT}">
    <g fill="#fff">{outline_shapes(outer)}</g><g fill="#000">{outline_shapes(inner)}</g>
  </mask>"""


def frame():
    """The carved frame along the outline: a bronze bead moulding outside, a band of
    lacquered wood, and a thin bronze line where the painting begins."""
    masks = (ring_mask("beadMask", 0, BEAD) + ring_mask("bandMask", BEAD, FRAME_BAND)
             + ring_mask("lineMask", FRAME_BAND - 4, FRAME_BAND))
    body = f"""
  <g mask="url(#bandMask)">
    <g filter="url(#bevelSoft)"><g fill="url(#lacquerFrame)">{outline_shapes(BEAD)}</g></g>
    <rect width="{WIDTH}" height="{HEIGHT}" fill="#000" opacity="0.35" filter="url(#woodGrainOnly)"/>
  </g>
  <g mask="url(#beadMask)">
    <g filter="url(#bevelHard)"><g fill="url(#bronzeFrame)">{outline_shapes(0)}</g></g>
  </g>
  <g mask="url(#lineMask)">
    <g filter="url(#bevelHard)"><g fill="url(#bronzeFrame)">{outline_shapes(FRAME_BAND - 4)}</g></g>
  </g>"""
    corners = []
    # The top right corner is the housing of the window buttons.
    for cx, cy, sx, sy in CORNERS[:1] + CORNERS[2:]:
        corners.append(corner_fitting(cx, cy, sx, sy))
    return masks, body + "".join(corners)


def corner_fitting(cx, cy, sx, sy):
    """A bronze cloud-scroll fitting over a corner knob of the frame."""
    def p(dx, dy):
        return (cx + sx * dx, cy + sy * dy)
    arm = smooth([p(-18, -18), p(64, -18), p(76, -8), p(64, 2), p(14, 2), p(2, 14),
                  p(2, 64), p(-8, 76), p(-18, 64)], sharp=[0], tension=0.7)
    return f"""
  <g filter="url(#bevelHard)">
    <path d="{arm}" fill="url(#bronzeLight)"/>
    <circle cx="{n(cx)}" cy="{n(cy)}" r="20" fill="url(#bronzeLight)"/>
  </g>
  <circle cx="{n(cx)}" cy="{n(cy)}" r="11" fill="#24180d"/>
  <circle cx="{n(cx)}" cy="{n(cy)}" r="6" fill="url(#jadeButton)"/>"""


# ---------------------------------------------------------------- sky and valley

def ridge(seed, base, peaks, roughness, step=6):
    """The top line of a mountain layer: domed karst peaks over a base line, with a fixed
    seed for the rocky wobble so that every run draws the same range."""
    rng = random.Random(seed)
    waves = [(rng.uniform(0.004, 0.03), rng.uniform(0, 2 * math.pi), rng.uniform(0.3, 1.0))
             for _ in range(6)]
    points = []
    for x in range(-step, WIDTH + 2 * step, step):
        y = base
        for cx, top, half in peaks:
            u = abs(x - cx) / half
            if u < 1:
                y = min(y, top + (base - top) * (1 - (1 - u * u) ** 0.5))
        wobble = sum(a * math.sin(f * x + ph) for f, ph, a in waves) / 3
        points.append((x, y + roughness * wobble))
    return points


def mountain(points, bottom, fill, extra=""):
    line = points + [(points[-1][0], bottom), (points[0][0], bottom)]
    return f'<path d="{polygon(line)}" fill="{fill}" {extra}/>'


LAYERS = [
    # seed, base, peaks (centre, top, half width), roughness, gradient top, gradient bottom
    (3, 600, [(150, 300, 70), (250, 340, 60), (800, 330, 56), (880, 300, 70), (960, 360, 60),
              (1110, 310, 80), (1200, 350, 60), (1410, 330, 75), (1500, 360, 60)], 6, "#4d7671", "#8fae9f"),
    (5, 640, [(90, 390, 70), (520, 410, 80), (740, 370, 62), (830, 420, 56), (1060, 400, 70),
              (1150, 440, 60), (1340, 380, 70), (1470, 420, 64)], 8, "#37605c", "#759a8d"),
    (8, 690, [(230, 450, 80), (640, 470, 80), (790, 440, 60), (1230, 430, 72), (1320, 500, 70),
              (1460, 470, 80)], 9, "#214a45", "#557e73"),
    (13, 740, [(60, 500, 90), (470, 550, 100), (760, 520, 70), (1110, 540, 90), (1390, 530, 100)],
     9, "#143732", "#36604f"),
]


def valley_defs():
    grads = []
    for i, (_, base, peaks, _, top, bottom) in enumerate(LAYERS):
        highest = min(t for _, t, _ in peaks)
        grads.append(f"""
  <linearGradient id="layer{i}" gradientUnits="userSpaceOnUse" x1="0" y1="{highest}" x2="0" y2="{base}">
    <stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/>
  </linearGradient>""")
    return "".join(grads)


def mist_band(y, h, opacity, seed):
    return (f'<rect x="0" y="{y}" width="{WIDTH}" height="{h}" fill="#d6eadf" opacity="{opacity}" '
            f'filter="url(#mist{seed})"/>')


def mist_filters():
    out = []
    for seed, fx, fy in ((1, 0.0025, 0.018), (2, 0.003, 0.022), (3, 0.002, 0.015), (4, 0.0035, 0.03)):
        out.append(f"""
  <filter id="mist{seed}" x="0" y="-0.2" width="1" height="1.4">
    <feTurbulence type="fractalNoise" baseFrequency="{fx} {fy}" numOctaves="4" seed="{seed * 17}" result="noise"/>
    <feColorMatrix in="noise" type="matrix"
        values="0 0 0 0 1  0 0 0 0 1  0 0 0 0 1  0 0 0 3.2 -1.25" result="wisps"/>
    <feComposite in="SourceGraphic" in2="wisps" operator="in" result="cut"/>
    <feGaussianBlur in="cut" stdDeviation="6 3"/>
  </filter>""")
    return "".join(out)


def sky():
    return f"""
  <rect width="{WIDTH}" height="{HEIGHT}" fill="url(#sky)"/>
  <rect width="{WIDTH}" height="{HEIGHT}" fill="url(#skyGlow)"/>
  <circle cx="1290" cy="196" r="170" fill="url(#moonHalo)"/>
  <circle cx="1290" cy="196" r="62" fill="url(#moonDisc)"/>
  <circle cx="1290" cy="196" r="62" fill="#8d7347" opacity="0.35" filter="url(#moonFace)"/>
  <rect x="560" y="90" width="{WIDTH - 560}" height="260" fill="#cfe0d6" opacity="0.28" filter="url(#cloudWisps)"/>
  <path d="{smooth([(1150, 226), (1230, 212), (1330, 220), (1440, 206), (1500, 214), (1420, 232), (1250, 236)], tension=0.8)}"
      fill="#0f2f31" opacity="0.5" filter="url(#cloudSoft)"/>"""


def rays():
    """Soft beams falling from the upper right across the valley."""
    beams = []
    ox, oy = 1620, -120
    for angle, spread, opacity in ((204, 2.2, 0.06), (211, 1.4, 0.05), (218, 2.8, 0.07),
                                   (226, 1.6, 0.05), (233, 2.4, 0.045)):
        a1, a2 = math.radians(angle - spread), math.radians(angle + spread)
        far = 1900
        points = [(ox, oy), (ox + far * math.cos(a1), oy - far * math.sin(a1)),
                  (ox + far * math.cos(a2), oy - far * math.sin(a2))]
        beams.append(f'<path d="{polygon(points)}" fill="#fff1c0" opacity="{opacity}"/>')
    return f'<g filter="url(#beamSoft)">{"".join(beams)}</g>'


def valley():
    parts = []
    for i, (seed, base, peaks, rough, _, _) in enumerate(LAYERS):
        line = ridge(seed, base, peaks, rough)
        rim = ("#a9c9b9", "#86ab9c", "#628a7c", "#4a7063")[i]
        parts.append(mountain(line, HEIGHT, rim, f'opacity="{0.55 - 0.06 * i}"'))
        parts.append(mountain(line, HEIGHT, f"url(#layer{i})", 'transform="translate(-3 4)"'))
        parts.append(mountain(line, HEIGHT, "#000", f'opacity="{0.18 + 0.06 * i}" '
                              'transform="translate(-3 4)" filter="url(#rockStreaks)"'))
        parts.append(mist_band(base - 150, 190, 0.46 - 0.05 * i, 1 + i % 4))
        if i == 2:
            parts.append(temple(1230, 436))
    return "".join(parts)


def pine_pad(cx, cy, rx, ry, seed):
    """A flat cloud of pine needles: a rounded top whose lower rim breaks into tufts of
    needle tips."""
    rng = random.Random(seed)
    points = []
    count = 72
    for k in range(count):
        t = 2 * math.pi * k / count
        below = math.sin(t) > -0.3
        spike = 1.0 + ((0.22 + rng.uniform(0, 0.16)) if k % 2 and below else 0.0)
        wobble = rng.uniform(-0.05, 0.05)
        points.append((cx + rx * (spike + wobble) * math.cos(t), cy + ry * (spike + wobble) * math.sin(t)))
    return smooth(points, sharp=[k for k in range(count) if k % 2], tension=0.5)


def pine_branch():
    """A pine bough reaching in from the right edge in front of the moon."""
    bough = smooth([(1500, 96), (1440, 112), (1380, 142), (1320, 160), (1250, 172), (1190, 190),
                    (1188, 198), (1252, 184), (1326, 174), (1392, 156), (1450, 132), (1500, 122)],
                   sharp=[0, 5, 6, 11], tension=0.8)
    twigs = smooth([(1384, 148), (1350, 118), (1320, 104), (1318, 110), (1352, 128), (1380, 154)],
                   sharp=[2, 3], tension=0.8)
    pads = [(1214, 178, 46, 13, 1), (1290, 158, 52, 15, 2), (1324, 104, 40, 12, 3),
            (1380, 132, 48, 14, 4), (1446, 104, 44, 13, 5), (1470, 150, 40, 12, 6)]
    shapes = "".join(f'<path d="{pine_pad(*pad)}"/>' for pad in pads)
    return f"""
  <g fill="#3f6f5a" opacity="0.8">{shapes}</g>
  <g fill="#06130f" transform="translate(-2 3)">
    <path d="{bough}"/><path d="{twigs}"/>{shapes}
  </g>"""


def pagoda_tier(cx, y, width, height, roof):
    """One storey of the pagoda: a wall with a lit window under a roof with raised eaves."""
    half = width / 2
    wall = rect(cx - half * 0.62, y - height, width * 0.62, height, 0, 'fill="#0e2623"')
    glow = rect(cx - 5, y - height * 0.72, 10, height * 0.5, 2, 'fill="#f5c86a" opacity="0.85"')
    eave = smooth([(cx - half - 10, y - height - 4), (cx - half * 0.55, y - height + 2),
                   (cx, y - height - roof), (cx + half * 0.55, y - height + 2),
                   (cx + half + 10, y - height - 4), (cx + half * 0.6, y - height - 2)],
                  sharp=[0, 4], tension=0.6)
    return wall + glow + f'<path d="{eave}" fill="#0a1f1d"/>'


def temple(cx, ground):
    parts = [f'<g filter="url(#silhouette)">']
    y = ground
    for i, (w, h, roof) in enumerate([(96, 30, 14), (84, 26, 12), (72, 24, 11), (60, 22, 10), (50, 20, 9)]):
        parts.append(pagoda_tier(cx, y, w, h, roof))
        y -= h + 4
    parts.append(f'<path d="M{n(cx)},{n(y - 40)} L{n(cx + 3)},{n(y)} L{n(cx - 3)},{n(y)} Z" fill="#0a1f1d"/>')
    parts.append("</g>")
    return "".join(parts)


# ---------------------------------------------------------------- terrace and censer

def balustrade():
    top = 600
    parts = [f'<g filter="url(#stoneTexture)">',
             rect(700, top + 14, WIDTH - 700, 100, 0, 'fill="url(#stoneDark)"')]
    posts = [742, 864, 1110, 1232, 1354, 1476]
    for a, b in zip(posts, posts[1:]):
        if a < VESSEL_MOUTH[0] < b:
            continue
        for k in range(3):
            x0 = a + 14 + k * (b - a - 28) / 3
            w = (b - a - 28) / 3 - 8
            parts.append(rect(x0 + 4, top + 34, w, 48, 10, 'fill="#0c1c1b" opacity="0.85"'))
    parts.append(rect(700, top, WIDTH - 700, 16, 3, 'fill="url(#stoneLight)"'))
    for x in posts:
        parts.append(rect(x - 13, top - 22, 26, 120, 3, 'fill="url(#stonePost)"'))
        parts.append(f'<path d="{smooth([(x - 16, top - 22), (x - 10, top - 34), (x, top - 44), (x + 10, top - 34), (x + 16, top - 22)], closed=True, sharp=[0, 4], tension=0.8)}" fill="url(#stoneLight)"/>')
    parts.append("</g>")
    return "".join(parts)


def censer():
    """A bronze tripod censer whose mouth lies where the steam strokes start, standing on a
    lotus-capital stone pillar."""
    mx, my = VESSEL_MOUTH
    pillar = f"""
  <g filter="url(#stoneTexture)">
    {rect(mx - 48, 440, 96, 250, 4, 'fill="url(#stonePost)"')}
    {rect(mx - 34, 452, 8, 220, 3, 'fill="#0e1f1e" opacity="0.55"')}
    {rect(mx + 26, 452, 8, 220, 3, 'fill="#8fa69a" opacity="0.35"')}
    {rect(mx - 82, 660, 164, 40, 6, 'fill="url(#stoneLight)"')}
    {rect(mx - 70, 420, 140, 24, 6, 'fill="url(#stoneLight)"')}
  </g>
  {pillar_clouds(mx)}"""
    petals = []
    for k in (-3, 3, -2, 2, -1, 1, 0):
        px = mx + k * 24
        tip = 396 + abs(k) * 4
        petals.append(f'<path d="{smooth([(px - 16, 430), (px - 14, tip + 14), (px, tip), (px + 14, tip + 14), (px + 16, 430)], closed=True, sharp=[0, 2, 4], tension=0.9)}" fill="url(#stoneLight)" stroke="#23332e" stroke-width="1.2"/>')
    legs = "".join(
        f'<path d="{polygon([(mx + dx - 9, 338), (mx + dx + 9, 338), (mx + dx + 6 + dx * 0.12, 388), (mx + dx - 8 + dx * 0.12, 392)])}" fill="url(#bronzeShade)"/>'
        for dx in (-52, 52, 0))
    bowl = smooth([(mx - 80, 256), (mx - 84, 274), (mx - 86, 300), (mx - 72, 330), (mx - 40, 346),
                   (mx + 40, 346), (mx + 72, 330), (mx + 86, 300), (mx + 84, 274), (mx + 80, 256)],
                  closed=True, sharp=[0, 9], tension=0.9)
    handles = "".join(
        f'<path d="{polygon([(mx + s * 58, 258), (mx + s * 60, 208), (mx + s * 82, 208), (mx + s * 80, 258), (mx + s * 71, 258), (mx + s * 72, 218), (mx + s * 68, 218), (mx + s * 67, 258)])}" fill="url(#bronzeLight)" fill-rule="evenodd"/>'
        for s in (-1, 1))
    fret = []
    for k in range(8):
        x = mx - 68 + k * 17
        fret.append(f'M{n(x)},{n(292)} v-14 h12 v10 h-6 v-4')
    slab = rect(mx - 92, 388, 184, 14, 5, 'fill="url(#stoneLight)" filter="url(#stoneTexture)"')
    return pillar + "".join(petals) + slab + f"""
  <g filter="url(#bevelHard)">
    {legs}
    <path d="{bowl}" fill="url(#bronzeBody)"/>
    {handles}
    <ellipse cx="{mx}" cy="256" rx="84" ry="10" fill="url(#bronzeLight)"/>
  </g>
  <path d="{bowl}" fill="#4f8f78" opacity="0.55" filter="url(#patina)"/>
  <path d="{bowl}" fill="url(#bowlSheen)"/>
  <ellipse cx="{mx}" cy="256" rx="72" ry="6" fill="#140d06"/>
  <ellipse cx="{mx}" cy="256" rx="52" ry="4" fill="#ff9a3c" opacity="0.55" filter="url(#blur2)"/>
  <path d="{' '.join(fret)}" fill="none" stroke="#2a1c0c" stroke-width="2.4" opacity="0.9"/>
  <path d="M{mx - 82},{296} H{mx + 82} M{mx - 80},{274} H{mx + 80}" stroke="#e6bd68" stroke-width="1.6" opacity="0.7"/>
  <ellipse cx="{mx}" cy="244" rx="60" ry="14" fill="#f5d88e" opacity="0.12" filter="url(#glowSoft)"/>"""


def pillar_clouds(mx):
    """Cloud scrolls carved into the front of the pillar: a dark groove with a lit lip on
    its upper right."""
    paths = []
    for cx, cy, s in ((mx - 10, 500, 1), (mx + 12, 566, -1), (mx - 8, 632, 1)):
        paths.append(f"M{cx - s * 26},{cy + 8} q{s * 6},-22 {s * 22},-14 a10,10 0 1,1 {s * 12},12 "
                     f"q{s * 10},4 {s * 22},-6 a8,8 0 1,0 {s * 4},-14")
    d = " ".join(paths)
    return (f'<path d="{d}" fill="none" stroke="#1d2d29" stroke-width="3.2" stroke-linecap="round" opacity="0.75"/>'
            f'<path d="{d}" fill="none" stroke="#a9c0b3" stroke-width="1.4" stroke-linecap="round" opacity="0.45" '
            f'transform="translate(1.5 -1.5)"/>')


# ---------------------------------------------------------------- furniture

def news_panel():
    x, y, w, h = NEWS_VIEW
    ox, oy, ow, oh = x - 31, y - 33, w + 62, h + 64
    fittings = []
    for cx, cy, sx, sy in ((ox, oy, 1, 1), (ox + ow, oy, -1, 1), (ox, oy + oh, 1, -1), (ox + ow, oy + oh, -1, -1)):
        def p(dx, dy):
            return (cx + sx * dx, cy + sy * dy)
        plate = smooth([p(-4, -4), p(58, -4), p(66, 6), p(56, 14), p(20, 14), p(14, 20),
                        p(14, 56), p(6, 66), p(-4, 58)], sharp=[0], tension=0.7)
        fittings.append(f'<path d="{plate}" fill="url(#bronzeLight)"/>'
                        f'<circle cx="{n(p(12, 12)[0])}" cy="{n(p(12, 12)[1])}" r="4" fill="#3b2a14"/>')
    return f"""
  {rect(ox - 6, oy + 10, ow, oh, 12, 'fill="#050302" opacity="0.55" filter="url(#dropShadow)"')}
  <g filter="url(#bevelSoft)">
    {rect(ox, oy, ow, oh, 12, 'fill="url(#lacquerFrame)"')}
  </g>
  {rect(ox, oy, ow, oh, 12, 'fill="#000" opacity="0.3" filter="url(#woodGrainOnly)"')}
  {rect(ox + 5, oy + 5, ow - 10, oh - 10, 9, 'fill="none" stroke="url(#bronzeLight)" stroke-width="2.5"')}
  {rect(x - 12, y - 12, w + 24, h + 24, 5, 'fill="url(#bronzeShade)" filter="url(#bevelSoft)"')}
  {rect(x - 4, y - 4, w + 8, h + 8, 3, 'fill="#2a1c0e"')}
  {rect(x - 2, y - 2, w + 4, h + 4, 2, 'fill="#101a1b"')}
  {rect(x - 2, y - 2, w + 4, h + 4, 2, 'fill="none" stroke="#000" stroke-width="5" opacity="0.5" filter="url(#blur2)"')}
  <g filter="url(#bevelHard)">{''.join(fittings)}</g>"""


def heading_plate():
    x, y, w, h = NEWS_HEADING
    cy = y + h / 2
    left, right = x - 22, x + w + 22
    outline = smooth([(left - 30, cy), (left - 8, cy - 22), (left + 10, y - 10), (right - 10, y - 10),
                      (right + 8, cy - 22), (right + 30, cy), (right + 8, cy + 22), (right - 10, y + h + 12),
                      (left + 10, y + h + 12), (left - 8, cy + 22)], sharp=[0, 2, 3, 5, 7, 8], tension=0.8)
    inner = smooth([(left - 16, cy), (left, cy - 16), (left + 14, y - 3), (right - 14, y - 3),
                    (right, cy - 16), (right + 16, cy), (right, cy + 16), (right - 14, y + h + 5),
                    (left + 14, y + h + 5), (left, cy + 16)], sharp=[0, 2, 3, 5, 7, 8], tension=0.8)
    return f"""
  <path d="{outline}" fill="#050302" opacity="0.5" transform="translate(-5 7)" filter="url(#dropShadow)"/>
  <path d="{outline}" fill="url(#bronzeLight)" filter="url(#bevelHard)"/>
  <path d="{inner}" fill="url(#lacquerTeal)"/>
  <path d="{inner}" fill="none" stroke="#e6bd68" stroke-width="1.4" opacity="0.7" transform="translate({n(x + w / 2)} {n(cy)}) scale(0.96 0.8) translate({n(-(x + w / 2))} {n(-cy)})"/>
  <circle cx="{n(left - 30)}" cy="{n(cy)}" r="6" fill="url(#jadeButton)"/>
  <circle cx="{n(right + 30)}" cy="{n(cy)}" r="6" fill="url(#jadeButton)"/>"""


def deck():
    """The lacquered console along the bottom that carries the status grooves, the radio
    ground and the row of plates."""
    top = 700
    parts = [f"""
  {rect(20, top - 8, WIDTH - 40, 30, 0, 'fill="#000" opacity="0.45" filter="url(#dropShadow)"')}
  <g filter="url(#bevelSoft)">{rect(30, top, WIDTH - 60, HEIGHT - top - 30, 0, 'fill="url(#lacquerDeck)"')}</g>
  {rect(30, top, WIDTH - 60, HEIGHT - top - 30, 0, 'fill="#000" opacity="0.3" filter="url(#woodGrainOnly)"')}
  <rect x="30" y="{top}" width="{WIDTH - 60}" height="{HEIGHT - top - 30}" fill="url(#lacquerGloss)"/>
  {rect(30, top - 3, WIDTH - 60, 7, 2, 'fill="url(#bronzeLight)" filter="url(#bevelHard)"')}"""]
    parts.append(recess(244, 704, 726, 104))
    for x, y, w, h in TROUGHS:
        parts.append(rect(x - 4, y - 3, w + 8, h + 6, 7, 'fill="#040a0a" stroke="#8d7347" stroke-width="1.2" stroke-opacity="0.7"'))
        parts.append(rect(x - 2, y + h + 1, w + 4, 1.4, 0.7, 'fill="#3d6a6a" opacity="0.6"'))
    parts.append(recess(1022, 708, 356, 104))
    parts.append(rect(1040, 762, 320, 1.2, 0, 'fill="#8d7347" opacity="0.5"'))
    parts.append(knot(158, 756))
    parts.append(knot(1421, 760))
    parts.append(fret_band(819))
    for x, y, w, h in MENU:
        parts.append(menu_plate(x, y, w, h))
    parts.append(start_plaque())
    for x in (102, 1430):
        parts.append(f'<circle cx="{x}" cy="891" r="12" fill="url(#bronzeLight)" filter="url(#bevelHard)"/>'
                     f'<circle cx="{x}" cy="891" r="6" fill="url(#jadeButton)"/>')
    return "".join(parts)


def recess(x, y, w, h):
    return f"""
  {rect(x - 3, y - 3, w + 6, h + 6, 10, 'fill="url(#bronzeShade)"')}
  {rect(x, y, w, h, 8, 'fill="url(#recess)"')}
  {rect(x, y, w, h, 8, 'fill="none" stroke="#000" stroke-width="6" opacity="0.55" filter="url(#blur2)"')}"""


def knot(cx, cy):
    """A bronze endless-knot roundel that fills the deck beside the recesses."""
    ring = f'<circle cx="{cx}" cy="{cy}" r="36" fill="url(#bronzeLight)"/>'
    inner = f'<circle cx="{cx}" cy="{cy}" r="29" fill="url(#lacquerTeal)"/>'
    loops = "".join(
        f'<rect x="{cx - 14}" y="{cy - 14}" width="28" height="28" rx="7" transform="rotate({a} {cx} {cy})" '
        f'fill="none" stroke="#e6bd68" stroke-width="3"/>' for a in (0, 45))
    return f'<g filter="url(#bevelHard)">{ring}</g>{inner}{loops}<circle cx="{cx}" cy="{cy}" r="5" fill="#e6bd68"/>'


def fret_band(top):
    """A key-fret border inlaid in the deck between the status grooves and the plates,
    broken by the start plaque."""
    path = []
    grounds = []
    for x0, x1 in ((84, 580), (962, WIDTH - 84)):
        grounds.append(rect(x0 - 6, top, x1 - x0 + 12, 20, 3,
                            'fill="#170e06" stroke="#8d7347" stroke-width="1.4" stroke-opacity="0.7"'))
        x = x0
        while x + 18 <= x1:
            path.append(f"M{x},{top + 16} v-12 h16 v9 h-9 v-4 h4")
            x += 20
    frets = " ".join(path)
    return "".join(grounds) + f'<path d="{frets}" fill="none" stroke="url(#bronzeLight)" stroke-width="2"/>'


def menu_plate(x, y, w, h):
    return f"""
  {rect(x - 6, y + 2 + 6, w + 12, h, 18, 'fill="#000" opacity="0.5" filter="url(#dropShadow)"')}
  {rect(x - 6, y - 2, w + 12, h + 4, 18, 'fill="url(#bronzeLight)" filter="url(#bevelHard)"')}
  {rect(x - 2, y + 2, w + 4, h - 4, 15, 'fill="url(#lacquerTeal)"')}
  {rect(x + 4, y + 7, w - 8, h - 14, 11, 'fill="none" stroke="#d7a74f" stroke-width="1.2" opacity="0.55"')}
  <circle cx="{x + 4}" cy="{y + h / 2}" r="3.2" fill="#e6bd68"/><circle cx="{x + w - 4}" cy="{y + h / 2}" r="3.2" fill="#e6bd68"/>"""


def start_plaque():
    x, y, w, h = START
    cy = y + h / 2
    left, right = x, x + w
    shape = smooth([(left - 26, cy), (left - 6, y + 8), (left + 18, y - 6), (right - 18, y - 6),
                    (right + 6, y + 8), (right + 26, cy), (right + 6, y + h - 8), (right - 18, y + h + 6),
                    (left + 18, y + h + 6), (left - 6, y + h - 8)], sharp=[0, 5], tension=0.8)
    inner = smooth([(left - 12, cy), (left + 2, y + 12), (left + 22, y + 3), (right - 22, y + 3),
                    (right - 2, y + 12), (right + 12, cy), (right - 2, y + h - 12), (right - 22, y + h - 3),
                    (left + 22, y + h - 3), (left + 2, y + h - 12)], sharp=[0, 5], tension=0.8)
    return f"""
  <ellipse cx="{x + w / 2}" cy="{cy}" rx="{w * 0.75}" ry="{h * 0.9}" fill="#f5d88e" opacity="0.22" filter="url(#glowWide)"/>
  <path d="{shape}" fill="#000" opacity="0.55" transform="translate(-6 8)" filter="url(#dropShadow)"/>
  <path d="{shape}" fill="url(#bronzeShade)" filter="url(#bevelHard)"/>
  <path d="{inner}" fill="url(#goldPlaque)" filter="url(#bevelSoft)"/>
  <path d="{inner}" fill="none" stroke="#8d6a33" stroke-width="1.6" opacity="0.8" transform="translate({n(x + w / 2)} {n(cy)}) scale(0.95 0.84) translate({n(-(x + w / 2))} {n(-cy)})"/>"""


def button_housing():
    x0, y0 = WINDOW_BUTTONS[0][0] - 11, WINDOW_BUTTONS[0][1] - 10
    x1 = WINDOW_BUTTONS[1][0] + WINDOW_BUTTONS[1][2] + 11
    y1 = WINDOW_BUTTONS[1][1] + WINDOW_BUTTONS[1][3] + 10
    return f"""
  {rect(x0 - 4, y0 - 4, x1 - x0 + 8, y1 - y0 + 8, 12, 'fill="url(#bronzeLight)" filter="url(#bevelHard)"')}
  {rect(x0, y0, x1 - x0, y1 - y0, 9, 'fill="url(#recess)"')}"""


def logo():
    letters = Lettering(TITLE_FONT)
    title = letters.path("KESTRELUNE", 250, 158, 82, tracking=5)
    rule_y = 184
    width = letters.width("KESTRELUNE", 82, 5)
    return f"""
  <circle cx="165" cy="150" r="92" fill="#000" opacity="0.5" filter="url(#dropShadow)"/>
  <g transform="translate(86 76) scale(0.15)">{emblem.body("l")}</g>
  <path d="{title}" fill="#000" opacity="0.6" transform="translate(-4 6)" filter="url(#dropShadow)"/>
  <path d="{title}" fill="url(#titleGold)" stroke="#3b2410" stroke-width="2.5" filter="url(#bevelHard)"/>
  <path d="M{250},{rule_y} H{n(250 + width / 2 - 16)} M{n(250 + width / 2 + 16)},{rule_y} H{n(250 + width)}"
      stroke="#b8924f" stroke-width="2.4"/>
  <path d="M{n(250 + width / 2 - 10)},{rule_y} l10,-8 l10,8 l-10,8 Z" fill="#e6bd68"/>"""


def light():
    """Light from the upper right over the whole picture, shade at the lower left."""
    return f"""
  <rect width="{WIDTH}" height="{HEIGHT}" fill="url(#lightFall)"/>"""


# ---------------------------------------------------------------- document

def gradient(id_, stops, x1=0, y1=0, x2=0, y2=1, units=""):
    s = "".join(f'<stop offset="{o}" stop-color="{c}"{"" if a is None else f" stop-opacity={chr(34)}{a}{chr(34)}"}/>'
                for o, c, a in ((s + (None,))[:3] for s in stops))
    u = f' gradientUnits="{units}"' if units else ""
    return f'<linearGradient id="{id_}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}"{u}>{s}</linearGradient>'


def defs():
    return f"""
  {gradient("sky", [(0, "#071c1e"), (0.35, "#12353a"), (0.62, "#2a5552"), (1, "#4a716b")])}
  <radialGradient id="skyGlow" gradientUnits="userSpaceOnUse" cx="1300" cy="190" r="760">
    <stop offset="0" stop-color="#f5d88e" stop-opacity="0.38"/><stop offset="0.35" stop-color="#e6bd68" stop-opacity="0.12"/>
    <stop offset="1" stop-color="#e6bd68" stop-opacity="0"/>
  </radialGradient>
  <radialGradient id="moonHalo"><stop offset="0" stop-color="#fff1c0" stop-opacity="0.5"/>
    <stop offset="0.45" stop-color="#f5d88e" stop-opacity="0.16"/><stop offset="1" stop-color="#f5d88e" stop-opacity="0"/></radialGradient>
  <radialGradient id="moonDisc" cx="0.62" cy="0.36" r="0.7"><stop offset="0" stop-color="#fffbe8"/>
    <stop offset="0.6" stop-color="#fff1c0"/><stop offset="1" stop-color="#ecd08c"/></radialGradient>
  {valley_defs()}
  {gradient("bronzeLight", [(0, "#f5d88e"), (0.3, "#d7a74f"), (0.65, "#9e8252"), (1, "#5e4626")], 1, 0, 0, 1)}
  {gradient("bronzeFrame", [(0, "#f5d88e"), (0.25, "#d7a74f"), (0.6, "#9e8252"), (1, "#5e4626")], 1, 0, 0.4, 1)}
  {gradient("bronzeShade", [(0, "#c9a35e"), (0.4, "#8d7347"), (1, "#3e2e17")], 1, 0, 0, 1)}
  {gradient("bronzeBody", [(0, "#1f170c"), (0.4, "#3b2e18"), (0.78, "#7a6238"), (0.9, "#a88a52"), (1, "#5a4526")], 0, 0, 1, 0)}
  {gradient("bowlSheen", [(0, "#fff1c0", 0.16), (0.35, "#fff1c0", 0), (1, "#000", 0.35)])}
  {gradient("titleGold", [(0, "#fff1c0"), (0.45, "#f5d88e"), (0.7, "#d7a74f"), (1, "#8d6a33")])}
  {gradient("goldPlaque", [(0, "#fff3c8"), (0.3, "#f8dc92"), (0.7, "#e6bd68"), (1, "#c99a45")])}
  {gradient("lacquerFrame", [(0, "#3f2914"), (0.5, "#2c1d0e"), (1, "#1d1309")], 1, 0, 0, 1)}
  {gradient("lacquerDeck", [(0, "#3a2412"), (0.35, "#28180c"), (1, "#130b05")])}
  <linearGradient id="lacquerGloss" x1="0" y1="0" x2="1" y2="0">
    <stop offset="0" stop-color="#000" stop-opacity="0.25"/><stop offset="0.55" stop-color="#000" stop-opacity="0"/>
    <stop offset="1" stop-color="#f5d88e" stop-opacity="0.07"/></linearGradient>
  {gradient("lacquerTeal", [(0, "#245249"), (0.45, "#163d35"), (1, "#0b2523")])}
  {gradient("recess", [(0, "#061314"), (0.5, "#0b1f21"), (1, "#10292b")])}
  {gradient("stoneLight", [(0, "#8ea597"), (0.5, "#5d766b"), (1, "#34493f")])}
  {gradient("stonePost", [(0, "#354c45"), (0.6, "#4f675d"), (1, "#6d857a")], 0, 0, 1, 0)}
  {gradient("stoneDark", [(0, "#2a3f39"), (1, "#182a26")])}
  <radialGradient id="jadeButton" cx="0.65" cy="0.35" r="0.7"><stop offset="0" stop-color="#7fc8a8"/>
    <stop offset="0.5" stop-color="#2f7a62"/><stop offset="1" stop-color="#0d2a2c"/></radialGradient>
  <radialGradient id="lightFall" gradientUnits="userSpaceOnUse" cx="1536" cy="0" r="1900">
    <stop offset="0" stop-color="#fff1c0" stop-opacity="0.10"/><stop offset="0.45" stop-color="#000" stop-opacity="0"/>
    <stop offset="1" stop-color="#000" stop-opacity="0.30"/>
  </radialGradient>
  {emblem.defs("l")}
  {mist_filters()}
  <filter id="cloudWisps" filterUnits="userSpaceOnUse" x="560" y="90" width="{WIDTH - 560}" height="260">
    <feTurbulence type="fractalNoise" baseFrequency="0.0045 0.02" numOctaves="4" seed="23" result="noise"/>
    <feColorMatrix in="noise" type="matrix"
        values="0 0 0 0 1  0 0 0 0 1  0 0 0 0 1  0 0 0 3.4 -1.55" result="wisps"/>
    <feComposite in="SourceGraphic" in2="wisps" operator="in" result="cut"/>
    <feGaussianBlur in="cut" stdDeviation="5 2"/>
  </filter>
  <filter id="patina" x="0" y="0" width="1" height="1">
    <feTurbulence type="fractalNoise" baseFrequency="0.06" numOctaves="3" seed="19" result="noise"/>
    <feColorMatrix in="noise" type="matrix" values="0 0 0 0 0  0 0 0 0 0  0 0 0 0 0  0 0 0 3 -1.45" result="spots"/>
    <feComposite in="SourceGraphic" in2="spots" operator="in"/>
  </filter>
  <filter id="moonFace" x="0" y="0" width="1" height="1">
    <feTurbulence type="fractalNoise" baseFrequency="0.035" numOctaves="3" seed="5" result="noise"/>
    <feColorMatrix in="noise" type="matrix" values="0 0 0 0 0  0 0 0 0 0  0 0 0 0 0  0 0 0 2.4 -1.1" result="spots"/>
    <feComposite in="SourceGraphic" in2="spots" operator="in"/>
  </filter>
  <filter id="beamSoft" filterUnits="userSpaceOnUse" x="0" y="0" width="{WIDTH}" height="{HEIGHT}">
    <feGaussianBlur stdDeviation="16"/>
  </filter>
  <filter id="rockStreaks" filterUnits="userSpaceOnUse" x="0" y="0" width="{WIDTH}" height="{HEIGHT}">
    <feTurbulence type="fractalNoise" baseFrequency="0.03 0.006" numOctaves="4" seed="37" result="noise"/>
    <feColorMatrix in="noise" type="matrix" values="0 0 0 0 0  0 0 0 0 0  0 0 0 0 0  0 0 0 2.6 -1.0" result="streaks"/>
    <feComposite in="SourceGraphic" in2="streaks" operator="in"/>
  </filter>
  <filter id="cloudSoft" x="-0.2" y="-1" width="1.4" height="3"><feGaussianBlur stdDeviation="6 3"/></filter>
  <filter id="glowSoft" x="-1" y="-1" width="3" height="3"><feGaussianBlur stdDeviation="10"/></filter>
  <filter id="glowWide" x="-1" y="-1" width="3" height="3"><feGaussianBlur stdDeviation="22"/></filter>
  <filter id="blur2" x="-0.1" y="-0.1" width="1.2" height="1.2"><feGaussianBlur stdDeviation="3"/></filter>
  <filter id="dropShadow" x="-0.3" y="-0.3" width="1.6" height="1.6"><feGaussianBlur stdDeviation="7"/></filter>
  <filter id="silhouette" x="-0.2" y="-0.2" width="1.4" height="1.4"><feGaussianBlur stdDeviation="0.6"/></filter>
  {bevel("bevelHard", 2.2, 4, 1.3, 45)}
  {bevel("bevelSoft", 4, 5, 0.8, 40)}
  <filter id="woodGrain" filterUnits="userSpaceOnUse" x="0" y="0" width="{WIDTH}" height="{HEIGHT}">
    <feTurbulence type="fractalNoise" baseFrequency="0.0025 0.09" numOctaves="3" seed="29" result="noise"/>
    <feColorMatrix in="noise" type="matrix" values="0 0 0 0 0  0 0 0 0 0  0 0 0 0 0  0 0 -1.6 0 1.05" result="grain"/>
    <feComposite in="grain" in2="SourceGraphic" operator="in" result="grainIn"/>
    <feMerge><feMergeNode in="SourceGraphic"/><feMergeNode in="grainIn"/></feMerge>
  </filter>
  <filter id="woodGrainOnly" filterUnits="userSpaceOnUse" x="0" y="0" width="{WIDTH}" height="{HEIGHT}">
    <feTurbulence type="fractalNoise" baseFrequency="0.003 0.11" numOctaves="3" seed="31" result="noise"/>
    <feColorMatrix in="noise" type="matrix" values="0 0 0 0 0  0 0 0 0 0  0 0 0 0 0  0 0 -2.2 0 1.15" result="grain"/>
    <feComposite in="grain" in2="SourceAlpha" operator="in"/>
  </filter>
  <filter id="stoneTexture" filterUnits="userSpaceOnUse" x="0" y="0" width="{WIDTH}" height="{HEIGHT}">
    <feTurbulence type="fractalNoise" baseFrequency="0.05" numOctaves="4" seed="43" result="noise"/>
    <feColorMatrix in="noise" type="matrix" values="0 0 0 0 0  0 0 0 0 0  0 0 0 0 0  0 0 0 -0.9 0.45" result="speck"/>
    <feComposite in="speck" in2="SourceGraphic" operator="in" result="speckIn"/>
    <feMerge><feMergeNode in="SourceGraphic"/><feMergeNode in="speckIn"/></feMerge>
  </filter>
  <filter id="shadowInner" filterUnits="userSpaceOnUse" x="0" y="0" width="{WIDTH}" height="{HEIGHT}">
    <feMerge><feMergeNode in="SourceGraphic"/></feMerge>
  </filter>"""


def bevel(id_, blur, scale, strength, exponent):
    """Raised edges lit from the upper right. Flat faces keep their own colour: the diffuse
    term is normalised to 1 there and the highlight is narrow enough to vanish."""
    return f"""<filter id="{id_}" x="-0.1" y="-0.1" width="1.2" height="1.2">
    <feGaussianBlur in="SourceAlpha" stdDeviation="{blur}" result="blur"/>
    <feSpecularLighting in="blur" surfaceScale="{scale}" specularConstant="{strength}" specularExponent="{exponent}"
        lighting-color="#fff3cf" result="spec"><feDistantLight azimuth="-50" elevation="30"/></feSpecularLighting>
    <feComposite in="spec" in2="SourceAlpha" operator="in" result="specIn"/>
    <feDiffuseLighting in="blur" surfaceScale="{scale}" diffuseConstant="1" lighting-color="#fff"
        result="diffuse"><feDistantLight azimuth="-50" elevation="50"/></feDiffuseLighting>
    <feComposite in="SourceGraphic" in2="diffuse" operator="arithmetic" k1="1.3" k2="0" k3="0" k4="0" result="lit"/>
    <feComposite in="lit" in2="SourceAlpha" operator="in" result="litIn"/>
    <feComposite in="litIn" in2="specIn" operator="arithmetic" k1="0" k2="1" k3="1" k4="0"/>
  </filter>"""


def svg():
    band_defs, frame_body = frame()
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{HEIGHT}" viewBox="0 0 {WIDTH} {HEIGHT}">
 <defs>{defs()}{band_defs}
 </defs>
 {sky()}
 {valley()}
 {rays()}
 {pine_branch()}
 {balustrade()}
 {censer()}
 {logo()}
 {news_panel()}
 {heading_plate()}
 {deck()}
 {light()}
 {frame_body}
 {button_housing()}
</svg>
"""
