"""The Kestrelune emblem: a golden kestrel rising before a crescent moon over misty peaks,
on a jade seal with a scalloped bronze rim. Drawn in a 1000 by 1000 box; light from the
upper right like the rest of the launcher's art."""

import math

from svgtools import circle_points, mirrored, mirrored_sharp, n, polygon, smooth

# Right half of the bird seen from below, from the beak down the axis to the tail's end.
BIRD_HALF = [
    (0, 268), (11, 279), (22, 296), (25, 318), (21, 340), (36, 364),          # head, neck
    (112, 344), (198, 322), (282, 302), (346, 290),                          # leading edge, tip
    (306, 322), (326, 334), (284, 346), (300, 360), (256, 368), (268, 382),  # primaries
    (214, 394), (146, 414), (88, 436), (48, 452),                            # secondaries
    (44, 488), (36, 524), (28, 552),                                         # flank
    (44, 612), (54, 684), (30, 704), (0, 710),                               # tail
]
BIRD_SHARP = [0, 9, 10, 11, 12, 13, 14, 15, 24]


def bird_path(axis_x=500):
    points = mirrored([(axis_x + dx, y) for dx, y in BIRD_HALF], axis_x)
    return smooth(points, sharp=mirrored_sharp(BIRD_HALF, BIRD_SHARP), tension=0.9)


def feather_lines(axis_x=500):
    """Engraved lines on the bird: coverts along each wing, the primaries, the tail."""
    lines = []
    for side in (1, -1):
        def p(dx, y):
            return (axis_x + side * dx, y)
        lines.append(smooth([p(50, 396), p(130, 372), p(214, 352), p(300, 320)], closed=False))
        lines.append(smooth([p(170, 384), p(240, 366), p(306, 322)], closed=False))
        lines.append(smooth([p(160, 392), p(220, 380), p(284, 346)], closed=False))
        lines.append(smooth([p(140, 400), p(200, 392), p(256, 368)], closed=False))
        lines.append(smooth([p(24, 560), p(36, 620), p(42, 690)], closed=False))
    lines.append(smooth([(axis_x, 572), (axis_x, 640), (axis_x, 700)], closed=False))
    for y in (430, 462, 494):
        lines.append(f"M{axis_x - 18},{y} L{axis_x},{y + 12} L{axis_x + 18},{y}")
    return lines


def face(axis_x=500):
    """Eyes and hooked beak, so the bird reads as a falcon and not a dove."""
    return (f'<circle cx="{axis_x - 13}" cy="302" r="6" fill="#1f1208"/>'
            f'<circle cx="{axis_x + 13}" cy="302" r="6" fill="#1f1208"/>'
            f'<path d="M{axis_x},270 L{axis_x + 7},286 L{axis_x},296 L{axis_x - 7},286 Z" fill="#3b240f"/>')


def defs(prefix):
    """Gradients and filters of the emblem; `prefix` keeps ids unique in a bigger picture."""
    return f"""
  <linearGradient id="{prefix}bronze" x1="0.85" y1="0.08" x2="0.2" y2="0.95">
    <stop offset="0" stop-color="#f5d88e"/><stop offset="0.28" stop-color="#d7a74f"/>
    <stop offset="0.62" stop-color="#9e8252"/><stop offset="1" stop-color="#4a3820"/>
  </linearGradient>
  <linearGradient id="{prefix}bronzeDark" x1="0.85" y1="0.1" x2="0.15" y2="0.9">
    <stop offset="0" stop-color="#c29a55"/><stop offset="0.5" stop-color="#8d7347"/>
    <stop offset="1" stop-color="#3b2c17"/>
  </linearGradient>
  <radialGradient id="{prefix}jade" cx="0.62" cy="0.34" r="0.72">
    <stop offset="0" stop-color="#3a7466"/><stop offset="0.45" stop-color="#1f4a44"/>
    <stop offset="1" stop-color="#0b2224"/>
  </radialGradient>
  <radialGradient id="{prefix}moon" cx="0.7" cy="0.3" r="0.8">
    <stop offset="0" stop-color="#fffdf4"/><stop offset="0.5" stop-color="#f4ecd2"/>
    <stop offset="1" stop-color="#cfc39c"/>
  </radialGradient>
  <radialGradient id="{prefix}moonGlow" cx="0.5" cy="0.5" r="0.5">
    <stop offset="0" stop-color="#f5d88e" stop-opacity="0.55"/>
    <stop offset="1" stop-color="#f5d88e" stop-opacity="0"/>
  </radialGradient>
  <linearGradient id="{prefix}gold" x1="0.8" y1="0.15" x2="0.25" y2="0.95">
    <stop offset="0" stop-color="#fff1c0"/><stop offset="0.25" stop-color="#f0cb78"/>
    <stop offset="0.6" stop-color="#cf9a45"/><stop offset="1" stop-color="#7a5424"/>
  </linearGradient>
  <linearGradient id="{prefix}peak" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="#0f3026"/><stop offset="0.6" stop-color="#173f39"/>
    <stop offset="1" stop-color="#2f5d56"/>
  </linearGradient>
  <linearGradient id="{prefix}peakFar" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="#24504f"/><stop offset="1" stop-color="#4f7d74"/>
  </linearGradient>
  <clipPath id="{prefix}field"><circle cx="500" cy="500" r="398"/></clipPath>
  <mask id="{prefix}crescent" maskUnits="userSpaceOnUse" x="0" y="0" width="1000" height="1000">
    <circle cx="612" cy="318" r="172" fill="#fff"/>
    <circle cx="676" cy="266" r="150" fill="#000"/>
  </mask>
  <filter id="{prefix}bevel" filterUnits="userSpaceOnUse" x="-20" y="-20" width="1040" height="1040">
    <feGaussianBlur in="SourceAlpha" stdDeviation="7" result="blur"/>
    <feSpecularLighting in="blur" surfaceScale="6" specularConstant="0.9" specularExponent="22"
        lighting-color="#fff3cf" result="spec">
      <feDistantLight azimuth="-50" elevation="38"/>
    </feSpecularLighting>
    <feComposite in="spec" in2="SourceAlpha" operator="in" result="specIn"/>
    <feComposite in="SourceGraphic" in2="specIn" operator="arithmetic" k1="0" k2="1" k3="0.75" k4="0"/>
  </filter>
  <filter id="{prefix}soft" x="-0.3" y="-0.3" width="1.6" height="1.6">
    <feGaussianBlur stdDeviation="10"/>
  </filter>
  <filter id="{prefix}mist" filterUnits="userSpaceOnUse" x="100" y="500" width="800" height="400">
    <feTurbulence type="fractalNoise" baseFrequency="0.012 0.05" numOctaves="3" seed="11" result="noise"/>
    <feColorMatrix in="noise" type="matrix"
        values="0 0 0 0 0.80  0 0 0 0 0.90  0 0 0 0 0.86  0 0 0 2.2 -0.9" result="wisps"/>
    <feComposite in="wisps" in2="SourceAlpha" operator="in"/>
  </filter>"""


def body(prefix):
    """The emblem's shapes, drawn in the 1000 by 1000 box."""
    rim = [(500 + (450 + 24 * abs(math.cos(16 * t)) ** 0.55) * math.cos(t),
            500 + (450 + 24 * abs(math.cos(16 * t)) ** 0.55) * math.sin(t))
           for t in (2 * math.pi * i / 1024 for i in range(1024))]
    beads = "".join(
        f'<circle cx="{n(x)}" cy="{n(y)}" r="5.5"/>'
        for x, y in circle_points(500, 500, 413, 60))
    peaks_far = smooth([(100, 900), (100, 690), (170, 660), (214, 580), (240, 548), (268, 570),
                        (300, 640), (340, 612), (364, 600), (392, 640), (450, 690), (560, 668),
                        (612, 560), (640, 526), (672, 548), (700, 620), (736, 600), (764, 612),
                        (820, 660), (900, 650), (900, 900)], sharp=[0, 20], tension=0.8)
    peaks_near = smooth([(100, 900), (100, 740), (150, 716), (190, 650), (216, 630), (246, 660),
                         (290, 740), (380, 770), (520, 776), (660, 760), (730, 700), (766, 640),
                         (792, 630), (818, 668), (860, 728), (900, 736), (900, 900)],
                        sharp=[0, 16], tension=0.8)
    foreground = smooth([(100, 900), (100, 812), (200, 792), (330, 826), (470, 806), (620, 832),
                         (770, 796), (900, 812), (900, 900)], sharp=[0, 8], tension=0.8)
    lines = "".join(f'<path d="{d}"/>' for d in feather_lines())
    return f"""
  <path d="{polygon(rim)}" fill="url(#{prefix}bronze)" filter="url(#{prefix}bevel)"/>
  <circle cx="500" cy="500" r="444" fill="none" stroke="#5a4526" stroke-width="3" opacity="0.8"/>
  <circle cx="500" cy="500" r="434" fill="#24180d"/>
  <circle cx="500" cy="500" r="426" fill="url(#{prefix}bronzeDark)"/>
  <circle cx="500" cy="500" r="402" fill="#0d2a2c"/>
  <g fill="#e6bd68">{beads}</g>
  <circle cx="500" cy="500" r="398" fill="url(#{prefix}jade)"/>
  <g clip-path="url(#{prefix}field)">
    <circle cx="612" cy="318" r="240" fill="url(#{prefix}moonGlow)"/>
    <circle cx="612" cy="318" r="172" fill="url(#{prefix}moon)" mask="url(#{prefix}crescent)"/>
    <path d="{peaks_far}" fill="url(#{prefix}peakFar)" opacity="0.9"/>
    <rect x="100" y="640" width="800" height="260" fill="#d8ece4" opacity="0.12" filter="url(#{prefix}mist)"/>
    <path d="{peaks_near}" fill="url(#{prefix}peak)"/>
    <rect x="100" y="730" width="800" height="120" fill="#d8ece4" opacity="0.14" filter="url(#{prefix}mist)"/>
    <path d="{foreground}" fill="#0b2224"/>
  </g>
  <circle cx="500" cy="500" r="398" fill="none" stroke="#07191a" stroke-width="10" opacity="0.6"/>
  <path d="{bird_path()}" fill="#1a1109" transform="translate(6 8)" opacity="0.55" filter="url(#{prefix}soft)"/>
  <path d="{bird_path()}" fill="url(#{prefix}gold)" stroke="#1f1208" stroke-width="12"
      stroke-linejoin="round" filter="url(#{prefix}bevel)"/>
  <g fill="none" stroke="#5a3c16" stroke-width="6" stroke-linecap="round" stroke-linejoin="round" opacity="0.85">{lines}</g>
  {face()}"""


def svg(size, ground=None):
    """The emblem alone as an SVG document of `size` pixels; `ground` fills the square
    behind it (None leaves it transparent)."""
    back = ""
    if ground:
        back = f"""
  <radialGradient id="groundFill" cx="0.65" cy="0.3" r="0.9">
    <stop offset="0" stop-color="{ground[0]}"/><stop offset="1" stop-color="{ground[1]}"/>
  </radialGradient>"""
    rect = '<rect width="1000" height="1000" fill="url(#groundFill)"/>' if ground else ""
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" viewBox="0 0 1000 1000">
 <defs>{defs("e")}{back}
 </defs>
 {rect}<g transform="translate(500 500) scale(0.985) translate(-500 -500)">{body("e")}</g>
</svg>
"""
