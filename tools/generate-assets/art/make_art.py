#!/usr/bin/python3
"""Makes the launcher's pictures from the SVG art in this folder.

Needs the Debian packages librsvg2-bin (rsvg-convert), python3-numpy, python3-pil,
python3-fonttools and fonts-urw-base35 (the title lettering):

    apt-get install librsvg2-bin python3-numpy python3-pil python3-fonttools fonts-urw-base35
    /usr/bin/python3 tools/generate-assets/art/make_art.py

Writes, relative to the repository root:
    resources/kestrelune/background-v1.png   1536x1024 backdrop with its carved outline
    resources/theme/icon.png                 1254x1254 emblem on a transparent ground
    resources/data/Res/Icon.png              48x48 emblem on an opaque ground
    resources/windows/kestrelune.ico         the emblem at 16 to 256 pixels, PNG inside
    tools/generate-assets/art/preview.png    the backdrop at window size, controls outlined

Every input is fixed (noise seeds, font file), so the same packages give the same bytes.
"""

import io
import os
import struct
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, HERE)

import background  # noqa: E402
import emblem  # noqa: E402

ICO_SIZES = (16, 24, 32, 48, 64, 128, 256)
# Inside the outline the backdrop lets a trace of the desktop through, never fully opaque.
INNER_ALPHA = (241, 253)
EDGE_SOFTNESS = 2.0


def render(svg_text, width=None, height=None):
    """Renders SVG text with rsvg-convert and returns it as an RGBA array."""
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, "art.svg")
        target = os.path.join(folder, "art.png")
        with open(source, "w", encoding="utf-8") as out:
            out.write(svg_text)
        command = ["rsvg-convert", source, "-o", target]
        if width:
            command[1:1] = ["-w", str(width), "-h", str(height)]
        subprocess.run(command, check=True)
        return np.array(Image.open(target).convert("RGBA"))


def smooth_noise(shape, cells, seed):
    """Soft value noise in 0..1: a small seeded grid scaled up with bicubic filtering."""
    rng = np.random.RandomState(seed)
    grid = (rng.random_sample((cells[1], cells[0])) * 255).astype(np.uint8)
    big = Image.fromarray(grid, "L").resize((shape[1], shape[0]), Image.BICUBIC)
    return np.asarray(big, dtype=np.float64) / 255.0


def backdrop_alpha():
    """The backdrop's alpha: 0 outside the carved outline, a soft edge of a few pixels along
    it, and a gently varying 241..253 inside."""
    outline = render(background.outline_svg())[:, :, 3]
    soft = Image.fromarray(outline, "L").filter(ImageFilter.GaussianBlur(EDGE_SOFTNESS))
    coverage = np.asarray(soft, dtype=np.float64) / 255.0
    low, high = INNER_ALPHA
    inner = low + (high - low) * smooth_noise(coverage.shape, (24, 16), 7)
    ramp = np.clip((coverage - 0.04) / 0.88, 0.0, 1.0)
    alpha = np.where(coverage <= 0.04, 0.0, np.maximum(1.0, ramp * inner))
    alpha = np.clip(np.rint(alpha), 0, high).astype(np.uint8)
    alpha[0, :] = alpha[-1, :] = 0
    alpha[:, 0] = alpha[:, -1] = 0
    return alpha


def with_clean_ground(rgba):
    """Fully transparent pixels carry no colour, so nothing stray shows when scaled."""
    rgba = rgba.copy()
    rgba[rgba[:, :, 3] == 0, :3] = 0
    return rgba


def save_png(rgba, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    Image.fromarray(rgba, "RGBA").save(path, optimize=False, compress_level=9)


def png_bytes(rgba):
    buffer = io.BytesIO()
    Image.fromarray(rgba, "RGBA").save(buffer, format="PNG", compress_level=9)
    return buffer.getvalue()


def write_ico(images, path):
    """An icon group with every image stored as PNG: ICONDIR, one ICONDIRENTRY per size
    (a width or height of 256 is written as 0), then the PNG payloads in the same order."""
    payloads = [png_bytes(rgba) for rgba in images]
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries = b""
    for rgba, payload in zip(images, payloads):
        height, width = rgba.shape[:2]
        entries += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32,
                               len(payload), offset)
        offset += len(payload)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(header + entries + b"".join(payloads))


def preview(rgba, path):
    """The backdrop as the window paints it, with the controls' rectangles outlined."""
    window = Image.new("RGBA", (960, 640), (40, 40, 40, 255))
    picture = Image.fromarray(rgba, "RGBA").resize((956, 636), Image.LANCZOS)
    window.alpha_composite(picture, (2, 2))
    draw = ImageDraw.Draw(window)
    controls = [
        (100, 200, 325, 213), (205, 150, 160, 23), (385, 525, 195, 60),
        (85, 533, 125, 45), (235, 533, 115, 45), (610, 533, 115, 45), (750, 533, 115, 45),
        (164, 445, 430, 17), (168, 465, 430, 7), (164, 474, 430, 17), (168, 493, 430, 7),
        (646, 450, 205, 24), (646, 477, 205, 24), (860, 22, 28, 28), (894, 22, 28, 28),
    ]
    for x, y, w, h in controls:
        draw.rectangle((x, y, x + w - 1, y + h - 1), outline=(255, 64, 200, 255))
    draw.rectangle((475, 62, 846, 427), outline=(90, 220, 255, 255))
    draw.rectangle((579, 96, 637, 157), outline=(90, 220, 255, 255))
    window.convert("RGB").save(path, optimize=False, compress_level=9)


def alpha_report(name, alpha):
    total = alpha.size
    clear = np.count_nonzero(alpha == 0) / total
    band = np.count_nonzero((alpha >= 240) & (alpha <= 254)) / total
    full = np.count_nonzero(alpha == 255) / total
    print(f"{name}: transparent {clear:.4f}, alpha 240-254 {band:.4f}, "
          f"edge {1 - clear - band - full:.4f}, opaque {full:.4f}")


def main():
    scene = render(background.svg())
    scene[:, :, 3] = backdrop_alpha()
    scene = with_clean_ground(scene)
    save_png(scene, os.path.join(ROOT, "resources/kestrelune/background-v1.png"))
    alpha_report("background-v1.png", scene[:, :, 3])
    preview(scene, os.path.join(HERE, "preview.png"))

    crest = with_clean_ground(render(emblem.svg(1254)))
    save_png(crest, os.path.join(ROOT, "resources/theme/icon.png"))
    alpha_report("icon.png", crest[:, :, 3])

    small = render(emblem.svg(48, ground=("#1f4a44", "#0b1f21")))
    small[:, :, 3] = 255
    save_png(small, os.path.join(ROOT, "resources/data/Res/Icon.png"))

    icons = [with_clean_ground(render(emblem.svg(size))) for size in ICO_SIZES]
    write_ico(icons, os.path.join(ROOT, "resources/windows/kestrelune.ico"))


if __name__ == "__main__":
    main()
