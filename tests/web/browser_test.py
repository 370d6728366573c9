"""The browser tests' client when the browser cannot be reached: it stops the browser it
started, and says what the browser said. Stand-ins for Chromium, which fail as it may."""
import os
import stat
import sys
import tempfile
import textwrap
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Chromium  # noqa: E402

# A stand-in writes its pid beside itself, says its last words on standard error, then does
# what is asked of it. It takes Chromium's arguments and reads --user-data-dir.
STAND_IN = textwrap.dedent("""\
    #!/bin/sh
    echo $$ > "$(dirname "$0")/pid"
    for a in "$@"; do case $a in --user-data-dir=*) profile=${a#--user-data-dir=} ;; esac; done
    echo "[1:1:ERROR:zygote_host_impl_linux.cc(100)] No usable sandbox!" >&2
    %s
    """)

BEHAVIOURS = {
    # Ends at once, as Chromium does when its sandbox cannot start.
    "ends": "exit 1",
    # Says it listens on a port where nothing answers, and stays: what left browsers behind.
    "unreachable": 'printf "1\\n/devtools/browser/x\\n" > "$profile/DevToolsActivePort"; exec sleep 60',
}


def alive(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().split(") ", 1)[1][0] != "Z"
    except FileNotFoundError:
        return False


class BrowserThatCannotBeReached(unittest.TestCase):
    def test_is_stopped_and_its_errors_shown(self):
        for name, behaviour in BEHAVIOURS.items():
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                binary = os.path.join(folder, "chromium")
                with open(binary, "w") as f:
                    f.write(STAND_IN % behaviour)
                os.chmod(binary, stat.S_IRWXU)
                started = time.time()
                with self.assertRaises(RuntimeError) as raised:
                    Chromium(binary=binary)
                self.assertLess(time.time() - started, 25, "it waited for a browser that had given up")
                message = str(raised.exception)
                self.assertIn("chromium did not start", message)
                self.assertIn("No usable sandbox!", message)
                with open(os.path.join(folder, "pid")) as f:
                    pid = int(f.read())
                self.assertFalse(alive(pid), "the browser %d is left running" % pid)


if __name__ == "__main__":
    unittest.main()
