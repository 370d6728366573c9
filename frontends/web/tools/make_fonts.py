#!/usr/bin/env python3
"""Liberation Sans for the page: the regular and bold faces of Debian's fonts-liberation, cut
to the characters French text needs, written into a style sheet as data (a page opened from
disk may not load a font file beside it), with the fonts' licence beside the page.

Usage: make_fonts.py FONT_DIR PAGE_DIR
"""
import base64
import io
import logging
import pathlib
import shutil
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

# Latin-1, the French ligatures and quotes, the dashes, the ellipsis, the euro, the arrows, the
# minus sign, and the Greek letters the instruments and the laboratory show: delta, gamma, lambda, tau.
CHARACTERS = (list(range(0x20, 0x7F)) + list(range(0xA0, 0x100)) + [0x152, 0x153, 0x178, 0x394, 0x3B3, 0x3BB, 0x3C4] +
              list(range(0x2010, 0x2015)) + list(range(0x2018, 0x201F)) + [0x2026, 0x20AC, 0x2190, 0x2192, 0x2212])


def cut(path):
    options = subset.Options()
    options.flavor = "woff"
    options.hinting = True  # the desktop's text is hinted too
    options.name_IDs = ["*"]  # the licence and the copyright stay in the font
    options.notdef_outline = True
    font = TTFont(path)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=CHARACTERS)
    subsetter.subset(font)
    out = io.BytesIO()
    font.flavor = "woff"
    font.save(out)
    return out.getvalue()


def main():
    logging.getLogger("fontTools").setLevel(logging.ERROR)  # tables it drops are no concern
    fonts, page = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    page.mkdir(parents=True, exist_ok=True)
    rules = []
    for weight, name in ((400, "LiberationSans-Regular.ttf"), (700, "LiberationSans-Bold.ttf")):
        data = base64.b64encode(cut(fonts / name)).decode("ascii")
        rules.append('@font-face {\n  font-family: "Liberation Sans";\n  font-style: normal;\n'
                     f'  font-weight: {weight};\n  src: url(data:font/woff;base64,{data}) format("woff");\n}}\n')
    (page / "fonts.css").write_text("/* Liberation Sans, from Debian's fonts-liberation: see LICENCE-Liberation.txt */\n" +
                                    "".join(rules))
    shutil.copyfile("/usr/share/doc/fonts-liberation/copyright", page / "LICENCE-Liberation.txt")


if __name__ == "__main__":
    main()
