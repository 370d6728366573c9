"""The README's pictures are what the program draws now: scripts/gallery (the desktop's, by
ondes --image, and the data's table) or scripts/gallery-web (the page's, in headless Chromium)
draws them again into a folder of its own, and each must equal the committed one pixel for
pixel; every picture the README shows is one of them.

Usage: gallery_test.py desktop PROGRAM | gallery_test.py web PAGE
"""
import os
import pathlib
import re
import subprocess
import sys
import tempfile
import unittest

from PIL import Image, ImageChops

SOURCE = pathlib.Path(__file__).resolve().parents[2]
KIND, BUILT = sys.argv[1], os.path.abspath(sys.argv[2])
del sys.argv[1:3]


# Pictures another program made of a file a script writes (a spreadsheet's of a CSV): that file is
# checked as drawn instead, and the picture must be committed.
OF_OTHER_PROGRAMS = {"docs/data/labo_impulsion_tableur.png": "docs/data/labo_impulsion.csv"}


def shown_by_readme():
    return set(re.findall(r"\((docs/(?:gallery|data)/[^)\s]+\.(?:png|csv))\)", (SOURCE / "README.md").read_text()))


def difference(a, b):
    """None if equal; else what differs, in words."""
    a, b = Image.open(a).convert("RGBA"), Image.open(b).convert("RGBA")
    if a.size != b.size:
        return "size %s, committed %s" % (a.size, b.size)
    if a.tobytes() == b.tobytes():
        return None
    # Each channel's difference in a pixel of its own, so that the box is not the alpha's alone.
    diff = ImageChops.difference(a, b).convert("RGB").point(lambda v: 255 if v else 0)
    changed = sum(1 for p, q in zip(a.getdata(), b.getdata()) if p != q)
    return "%d pixels differ, within %s" % (changed, diff.getbbox())


class Gallery(unittest.TestCase):
    def test_the_committed_pictures_are_what_is_drawn_now(self):
        with tempfile.TemporaryDirectory() as out:
            out = pathlib.Path(out)
            if KIND == "desktop":
                subprocess.run(["bash", SOURCE / "scripts/gallery", BUILT, out], check=True)
                drawn = {"docs/" + str(p.relative_to(out)): p for p in out.rglob("*") if p.is_file()}
            else:
                subprocess.run(["bash", SOURCE / "scripts/gallery-web", BUILT, out], check=True)
                drawn = {"docs/gallery/web/" + p.name: p for p in out.iterdir()}
            self.assertGreater(len(drawn), 5)
            for name, path in sorted(drawn.items()):
                with self.subTest(name):
                    committed = SOURCE / name
                    self.assertTrue(committed.exists(), "drawn but not committed: run the script and commit it")
                    if path.suffix == ".png":
                        self.assertIsNone(difference(path, committed), "drawn anew: run the script and commit it")
                    else:
                        self.assertEqual(path.read_bytes(), committed.read_bytes(), "written anew: run the script")
            mine = "docs/gallery/web/" if KIND == "web" else "docs/"
            shown = {n for n in shown_by_readme() if n.startswith(mine) and (KIND == "web") == n.startswith("docs/gallery/web/")}
            self.assertTrue(shown, "the README shows none of these")
            for picture, source in OF_OTHER_PROGRAMS.items():
                if picture in shown:
                    self.assertTrue((SOURCE / picture).exists(), picture)
                    self.assertIn(source, drawn, "the file %s is a picture of" % picture)
                    shown.discard(picture)
            self.assertEqual(shown - set(drawn), set(), "the README shows pictures no script draws")


if __name__ == "__main__":
    unittest.main()
