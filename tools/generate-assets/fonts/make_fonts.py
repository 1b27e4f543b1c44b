#!/usr/bin/python3
"""Makes the launcher's fonts from free fonts, the same bytes on every run.

Compiled into the program (resources/data/Res/UI_MARROWGATE_NET):
  TAHOMABD.TTF          "Tahoma" Bold, DejaVu Sans Bold renamed
  FzTitleGameV2.ttf     "Fz Title Game V2" Regular, Philosopher Regular cut down to
                        letters, digits and the space
  Philosopher-Bold.otf  "Philosopher" Bold with CFF outlines

Stand-ins for the Windows system fonts that the window names (resources/system-fonts),
installed by tools/install-system-fonts:
  tahoma.ttf            "Tahoma" Regular, DejaVu Sans renamed
  times.ttf, timesbd.ttf  "Times New Roman" Regular and Bold, Liberation Serif renamed

Sources: fonts-dejavu-core and fonts-liberation2 (Debian), @fontsource/philosopher (npm).
"""

import hashlib
import io
import shutil
import subprocess
import sys
import tarfile
import tempfile
import unicodedata
from pathlib import Path

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.boundsPen import BoundsPen
from fontTools.pens.t2CharStringPen import T2CharStringPen
from fontTools.subset import Options, Subsetter
from fontTools.ttLib import TTFont

ROOT = Path(__file__).resolve().parents[3]
COMPILED_DIR = ROOT / "resources/data/Res/UI_MARROWGATE_NET"
SYSTEM_DIR = ROOT / "resources/system-fonts"

DEJAVU_DIR = Path("/usr/share/fonts/truetype/dejavu")
DEJAVU_LICENCE = Path("/usr/share/doc/fonts-dejavu-core/copyright")
LIBERATION_DIR = Path("/usr/share/fonts/truetype/liberation2")
LIBERATION_LICENCE = Path("/usr/share/doc/fonts-liberation2/copyright")

# Pinned, so that every run starts from the same bytes.
PHILOSOPHER_PACKAGE = "@fontsource/philosopher@5.3.0"
PHILOSOPHER_SHA256 = "51bee7e42759241baee74f116f9bf30b141cf9afe61a482436114b38915fb320"
# The package ships the typeface cut into per-script pieces; these two together hold
# the Latin alphabet and every Vietnamese letter.
PHILOSOPHER_SUBSETS = ("latin", "vietnamese")

# 2024-01-01 00:00:00 in seconds since 1904-01-01, the epoch of the 'head' table. Fixed
# instead of "now" so that a second run writes identical files.
FIXED_TIMESTAMP = 3786912000

TONE_MARKS = ("\u0300", "\u0301", "\u0309", "\u0303", "\u0323")


def vietnamese_letters():
    """Every letter of the Vietnamese alphabet beyond ASCII, lower and upper case,
    precomposed: the vowels with their hats and horns, each bare and with each of
    the five tone marks, and đ."""
    letters = {"đ"}
    for vowel in "aăâeêioôơuưy":
        letters.add(vowel)
        for mark in TONE_MARKS:
            letters.add(unicodedata.normalize("NFC", vowel + mark))
    letters |= {letter.upper() for letter in letters}
    return sorted(ord(letter) for letter in letters if ord(letter) > 0x7F)


def title_font_characters():
    ascii_letters = [ord(c) for c in "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"]
    digits = [ord(c) for c in "0123456789"]
    return sorted(set(ascii_letters + digits + [0x20] + vietnamese_letters()))


def set_names(font, family, style, weight):
    """Gives the font its new family and style in every place a font system looks:
    the name table, the OS/2 weight and style bits and the head style bits. Copyright,
    licence and designer records stay as they are."""
    full = family if style == "Regular" else f"{family} {style}"
    postscript = family.replace(" ", "") + ("" if style == "Regular" else f"-{style}")
    name = font["name"]
    name.names = [record for record in name.names if record.nameID not in (1, 2, 3, 4, 6, 16, 17, 18, 21, 22)]
    for platform in ((1, 0, 0), (3, 1, 0x409)):
        name.setName(family, 1, *platform)
        name.setName(style, 2, *platform)
        name.setName(f"Kestrelune: {full}", 3, *platform)
        name.setName(full, 4, *platform)
        name.setName(postscript, 6, *platform)
    name.names.sort(key=lambda r: (r.platformID, r.platEncID, r.langID, r.nameID))

    bold = weight >= 700
    os2 = font["OS/2"]
    os2.usWeightClass = weight
    os2.fsSelection &= ~(1 << 0 | 1 << 5 | 1 << 6)  # italic, bold, regular
    os2.fsSelection |= (1 << 5) if bold else (1 << 6)
    font["head"].macStyle = 1 if bold else 0


def save(font, path):
    font.flavor = None
    font["head"].created = FIXED_TIMESTAMP
    font["head"].modified = FIXED_TIMESTAMP
    font.recalcTimestamp = False
    path.parent.mkdir(parents=True, exist_ok=True)
    font.save(str(path))
    print(f"{path.relative_to(ROOT)}: {len(font.getGlyphOrder())} glyphs, {path.stat().st_size} bytes")


def renamed(source, target, family, style, weight):
    font = TTFont(str(source), recalcTimestamp=False)
    set_names(font, family, style, weight)
    save(font, target)


def fetch_philosopher(workdir):
    """Fetches the npm package into workdir with npm's own client; returns its files
    by their paths inside the package."""
    subprocess.run(
        ["npm", "pack", "--silent", "--pack-destination", str(workdir), PHILOSOPHER_PACKAGE],
        check=True, stdout=subprocess.DEVNULL)
    tarball = next(workdir.glob("*.tgz"))
    data = tarball.read_bytes()
    digest = hashlib.sha256(data).hexdigest()
    if digest != PHILOSOPHER_SHA256:
        sys.exit(f"{PHILOSOPHER_PACKAGE}: unexpected package contents (sha256 {digest})")
    with tarfile.open(fileobj=io.BytesIO(data)) as archive:
        return {member.name.removeprefix("package/"): archive.extractfile(member).read()
                for member in archive if member.isfile()}


def merged_philosopher(package, weight):
    """One TrueType font from the package's per-script pieces of one weight. The pieces
    come from the same font and share glyph names, so a glyph that two pieces hold is
    the same glyph; each is taken once, from the first piece that has it."""
    pieces = [TTFont(io.BytesIO(package[f"files/philosopher-{subset}-{weight}-normal.woff2"]))
              for subset in PHILOSOPHER_SUBSETS]
    base = pieces[0]
    glyf, hmtx = base["glyf"], base["hmtx"]
    order = list(base.getGlyphOrder())
    cmap = dict(base.getBestCmap())
    for piece in pieces[1:]:
        for glyph_name in piece.getGlyphOrder():
            if glyph_name not in glyf.glyphs:
                glyf[glyph_name] = piece["glyf"][glyph_name]
                hmtx[glyph_name] = piece["hmtx"][glyph_name]
                order.append(glyph_name)
        for code, glyph_name in piece.getBestCmap().items():
            cmap.setdefault(code, glyph_name)
    base.setGlyphOrder(order)
    glyf.glyphOrder = order
    # The merged font gets one plain Unicode map; the per-piece subtables are gone.
    base["cmap"].tables = [t for t in base["cmap"].tables if (t.platformID, t.platEncID) == (3, 1)]
    base["cmap"].tables[0].cmap = cmap
    return base


def subset(font, characters, layout_features):
    options = Options()
    options.hinting = False  # the pieces' hints do not survive the merge
    options.notdef_outline = True
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.layout_features = layout_features
    options.recalc_timestamp = False
    subsetter = Subsetter(options)
    subsetter.populate(unicodes=characters)
    subsetter.subset(font)
    return font


def to_cff(font, family, style, weight):
    """The same glyphs, metrics, character map and layout as `font`, with the outlines
    redrawn as CFF charstrings (quadratic curves become exact cubic ones)."""
    order = font.getGlyphOrder()
    glyphs = font.getGlyphSet()
    charstrings, metrics = {}, {}
    for glyph_name in order:
        advance = font["hmtx"][glyph_name][0]
        pen = T2CharStringPen(advance, glyphs)
        glyphs[glyph_name].draw(pen)
        charstrings[glyph_name] = pen.getCharString()
        bounds = BoundsPen(glyphs)
        glyphs[glyph_name].draw(bounds)
        metrics[glyph_name] = (advance, bounds.bounds[0] if bounds.bounds else 0)

    postscript = family.replace(" ", "") + f"-{style}"
    builder = FontBuilder(font["head"].unitsPerEm, isTTF=False)
    builder.setupGlyphOrder(order)
    builder.setupCharacterMap(font.getBestCmap())
    builder.setupCFF(postscript, {"FullName": f"{family} {style}", "FamilyName": family, "Weight": style},
                     charstrings, {})
    builder.setupHorizontalMetrics(metrics)
    hhea = font["hhea"]
    builder.setupHorizontalHeader(ascent=hhea.ascent, descent=hhea.descent, lineGap=hhea.lineGap)
    builder.setupNameTable({"familyName": family, "styleName": style})
    builder.font["name"].names += [r for r in font["name"].names if r.nameID in (0, 5, 13, 14)]
    os2 = font["OS/2"]
    builder.setupOS2(**{field: getattr(os2, field) for field in (
        "version", "xAvgCharWidth", "usWidthClass", "fsType", "ySubscriptXSize", "ySubscriptYSize",
        "ySubscriptXOffset", "ySubscriptYOffset", "ySuperscriptXSize", "ySuperscriptYSize",
        "ySuperscriptXOffset", "ySuperscriptYOffset", "yStrikeoutSize", "yStrikeoutPosition",
        "sFamilyClass", "panose", "ulUnicodeRange1", "ulUnicodeRange2", "ulUnicodeRange3",
        "ulUnicodeRange4", "achVendID", "fsSelection", "sTypoAscender", "sTypoDescender",
        "sTypoLineGap", "usWinAscent", "usWinDescent", "ulCodePageRange1", "ulCodePageRange2",
        "sxHeight", "sCapHeight", "usDefaultChar", "usBreakChar", "usMaxContext")})
    builder.setupPost(underlinePosition=font["post"].underlinePosition,
                      underlineThickness=font["post"].underlineThickness)
    builder.setupHead(unitsPerEm=font["head"].unitsPerEm, fontRevision=font["head"].fontRevision)
    for tag in ("GDEF", "GPOS", "GSUB"):
        if tag in font:
            builder.font[tag] = font[tag]
    cff = builder.font
    set_names(cff, family, style, weight)
    return cff


def make_compiled_fonts(package):
    renamed(DEJAVU_DIR / "DejaVuSans-Bold.ttf", COMPILED_DIR / "TAHOMABD.TTF", "Tahoma", "Bold", 700)

    title = subset(merged_philosopher(package, 400), title_font_characters(), ["kern"])
    set_names(title, "Fz Title Game V2", "Regular", 400)
    save(title, COMPILED_DIR / "FzTitleGameV2.ttf")

    bold = merged_philosopher(package, 700)
    bold = subset(bold, sorted(bold.getBestCmap()), ["*"])
    save(to_cff(bold, "Philosopher", "Bold", 700), COMPILED_DIR / "Philosopher-Bold.otf")

    shutil.copyfile(DEJAVU_LICENCE, COMPILED_DIR / "LICENSE-DejaVu.txt")
    (COMPILED_DIR / "LICENSE-Philosopher.txt").write_bytes(package["LICENSE"])


def make_system_fonts():
    renamed(DEJAVU_DIR / "DejaVuSans.ttf", SYSTEM_DIR / "tahoma.ttf", "Tahoma", "Regular", 400)
    renamed(LIBERATION_DIR / "LiberationSerif-Regular.ttf", SYSTEM_DIR / "times.ttf",
            "Times New Roman", "Regular", 400)
    renamed(LIBERATION_DIR / "LiberationSerif-Bold.ttf", SYSTEM_DIR / "timesbd.ttf",
            "Times New Roman", "Bold", 700)
    shutil.copyfile(DEJAVU_LICENCE, SYSTEM_DIR / "LICENSE-DejaVu.txt")
    shutil.copyfile(LIBERATION_LICENCE, SYSTEM_DIR / "LICENSE-Liberation.txt")


def main():
    with tempfile.TemporaryDirectory(prefix="kestrelune-fonts-") as workdir:
        make_compiled_fonts(fetch_philosopher(Path(workdir)))
    make_system_fonts()


if __name__ == "__main__":
    main()
