#!/usr/bin/env python3
"""The painting worker's script as a string the page holds: a page opened from disk may start
a worker only from a script it makes itself (a blob), and may not read its own files.

Usage: make_worker.py OUTPUT SCRIPT...   (the scripts are joined in that order)
"""
import json
import sys

out, scripts = sys.argv[1], sys.argv[2:]
source = "\n".join(open(s, encoding="utf-8").read() for s in scripts)
with open(out, "w", encoding="utf-8") as f:
    f.write('"use strict";\n// Generated from %s: the painting worker\'s script.\n'
            "var Ondes = globalThis.Ondes || (globalThis.Ondes = {});\n"
            "Ondes.workerSource = %s;\n" % (", ".join(s.split("/")[-1] for s in scripts), json.dumps(source)))
