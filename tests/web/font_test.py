"""Every character the page can show is in the fonts it embeds: a character the cut of
Liberation Sans lacks comes from whatever font the machine has, or shows as an empty box on a
machine without one. What the page can show: the texts of the core (its forms, instruments,
help and menus, compiled into the page), the page's own scripts, style and HTML; read from
their string literals, so that a character a later change adds is checked too.

ONDES_WEB_PAGE: the built page's folder, whose fonts.css holds the fonts.
"""
import base64
import io
import os
import pathlib
import re
import unicodedata
import unittest

from fontTools.ttLib import TTFont

SOURCE = pathlib.Path(__file__).resolve().parents[2]
PAGE = pathlib.Path(os.environ.get("ONDES_WEB_PAGE", SOURCE / "build-web/page"))
# The core and the page's bridge to it: every text the page shows from the program.
CORE = ["toolkit", "render", "medium", "instruments", "experiments", "commands", "frontends/web/bridge"]
PAGE_SOURCE = SOURCE / "frontends/web/page"
# In literals but never shown: the byte-order mark the data's file starts with.
NOT_SHOWN = {"\ufeff"}


def cpp_literals(text):
    """The text of each string and character literal of C++ source, adjacent ones joined,
    escapes read as the compiler reads them (bytes, then UTF-8)."""
    token = re.compile(r'//[^\n]*|/\*.*?\*/|(?:u8|u|U|L)?R"([^(]*)\((.*?)\)\1"|(?:u8|u|U|L)?"((?:\\.|[^"\\\n])*)"'
                       r"|'((?:\\.|[^'\\\n])*)'", re.S)
    literals, pending, end = [], None, 0
    for m in token.finditer(text):
        if m.group(0).startswith(("//", "/*")):
            continue
        raw = m.group(2) if m.group(2) is not None else None
        body = raw.encode() if raw is not None else cpp_unescape(m.group(3) if m.group(3) is not None else m.group(4))
        if pending is not None and text[end:m.start()].strip() == "" and m.group(4) is None:
            pending += body
        else:
            if pending is not None:
                literals.append(pending.decode("utf-8", "replace"))
            pending = body
        end = m.end()
    if pending is not None:
        literals.append(pending.decode("utf-8", "replace"))
    return literals


def cpp_unescape(body):
    out = bytearray()
    i = 0
    simple = {"n": 10, "t": 9, "r": 13, "0": 0, "\\": 92, '"': 34, "'": 39, "a": 7, "b": 8, "f": 12, "v": 11, "?": 63}
    while i < len(body):
        c = body[i]
        if c != "\\":
            out += c.encode()
            i += 1
            continue
        e = body[i + 1]
        if e == "x":
            m = re.match(r"[0-9A-Fa-f]+", body[i + 2:])
            out.append(int(m.group(0), 16) & 0xFF)
            i += 2 + len(m.group(0))
        elif e in "uU":
            n = 4 if e == "u" else 8
            out += chr(int(body[i + 2:i + 2 + n], 16)).encode()
            i += 2 + n
        elif e in "01234567":
            m = re.match(r"[0-7]{1,3}", body[i + 1:])
            out.append(int(m.group(0), 8) & 0xFF)
            i += 1 + len(m.group(0))
        else:
            out.append(simple[e])
            i += 2
    return bytes(out)


def js_literals(text):
    """The text of each string and template literal of a script, escapes read."""
    token = re.compile(r'//[^\n]*|/\*.*?\*/|"((?:\\.|[^"\\\n])*)"|\'((?:\\.|[^\'\\\n])*)\'|`((?:\\.|[^`\\])*)`', re.S)
    out = []
    for m in token.finditer(text):
        if m.group(0).startswith(("//", "/*")):
            continue
        body = next(g for g in m.groups() if g is not None)
        out.append(re.sub(r"\\u\{([0-9A-Fa-f]+)\}|\\u([0-9A-Fa-f]{4})|\\x([0-9A-Fa-f]{2})|\\(.)",
                          lambda e: chr(int(e.group(1) or e.group(2) or e.group(3), 16)) if not e.group(4)
                          else {"n": "\n", "t": "\t", "r": "\r"}.get(e.group(4), e.group(4)), body))
    return out


def css_texts(text):
    """What the style sheet writes: its content properties, CSS escapes read."""
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    out = []
    for m in re.finditer(r'content\s*:\s*("(?:\\.|[^"\\])*"|\'(?:\\.|[^\'\\])*\')', text):
        out.append(re.sub(r"\\([0-9A-Fa-f]{1,6})\s?|\\(.)", lambda e: chr(int(e.group(1), 16)) if e.group(1) else e.group(2),
                          m.group(1)[1:-1]))
    return out


def html_texts(text):
    """The text of the page's HTML, outside its tags, and its attributes' values."""
    text = re.sub(r"<!--.*?-->", "", text, flags=re.S)
    values = re.findall(r'=\s*"([^"]*)"', text)
    return re.sub(r"<[^>]*>", " ", text).split() + values


def shown_characters():
    """Each character, with the files it is found in."""
    found = {}

    def add(texts, path):
        for t in texts:
            for ch in t:
                if unicodedata.category(ch)[0] == "C" or ch in NOT_SHOWN:  # controls, formats
                    continue
                found.setdefault(ch, set()).add(str(path.relative_to(SOURCE)))

    for folder in CORE:
        for path in sorted((SOURCE / folder).rglob("*")):
            if path.suffix in (".cpp", ".h"):
                add(cpp_literals(path.read_text()), path)
    for path in sorted(PAGE_SOURCE.rglob("*")):
        if path.suffix == ".js":
            add(js_literals(path.read_text()), path)
        elif path.suffix == ".css":
            add(css_texts(path.read_text()), path)
        elif path.suffix == ".html":
            add(html_texts(path.read_text()), path)
    return found


def embedded_faces():
    css = (PAGE / "fonts.css").read_text()
    faces = {}
    for m in re.finditer(r"font-weight:\s*(\d+);\s*src:\s*url\(data:font/woff;base64,([A-Za-z0-9+/=]+)\)", css):
        font = TTFont(io.BytesIO(base64.b64decode(m.group(2))))
        faces[int(m.group(1))] = set(font.getBestCmap())
    return faces


class EmbeddedFonts(unittest.TestCase):
    def test_the_readers_find_what_they_must(self):
        # Each kind of source as the page's files write it, escapes and all.
        self.assertEqual(cpp_literals('a = "d\'\\xC3\\xA9" "cart"; // "no"\nb = \'x\'; /* "nor" */ c = "\\u03c4";'),
                         ["d'écart", "x", "τ"])
        self.assertEqual(js_literals('f("\\u25C0", \'é\', `t ${x} \\u{394}`); // "no"'), ["◀", "é", "t ${x} Δ"])
        self.assertEqual(css_texts('a::before { content: "\\2713"; } /* content: "x" */'), ["✓"])
        self.assertEqual(html_texts('<p title="été">Ondes <b>mécaniques</b></p><!-- ça -->'),
                         ["Ondes", "mécaniques", "été"])

    def test_every_character_shown_is_in_both_faces(self):
        faces = embedded_faces()
        self.assertEqual(sorted(faces), [400, 700], "fonts.css has the regular and the bold face")
        found = shown_characters()
        # The texts were found at all: French words and the readout's Greek.
        for ch in "éàλ":
            self.assertIn(ch, found)
        for weight, cmap in faces.items():
            missing = {ch: files for ch, files in found.items() if ord(ch) not in cmap}
            self.assertEqual({}, {"U+%04X %s" % (ord(ch), ch): sorted(files) for ch, files in missing.items()},
                             "not in the embedded face of weight %d" % weight)


if __name__ == "__main__":
    unittest.main()
