#!/usr/bin/env python3
"""scripts/check-format on a small tree: a file off the format fails naming its
first differing line, --fix rewrites it, build folders and trees without a
style are left alone."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-format")

STYLE = "BasedOnStyle: Google\nIndentWidth: 4\n"
GOOD = "#pragma once\n\nint One() { return 1; }\n"
BAD = "#pragma once\n\nint  Two( ){return 2;}\n"


def write(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)


def run(root, *args):
    done = subprocess.run([sys.executable, SCRIPT, *args, root], capture_output=True, text=True)
    return done.returncode, done.stdout


class CheckFormatTest(unittest.TestCase):
    def test_a_file_off_the_format_fails_and_fix_rewrites_it(self):
        with tempfile.TemporaryDirectory() as root:
            write(root, {".clang-format": STYLE, "base/One.h": GOOD, "base/Two.h": BAD,
                         "build/asan/Generated.h": BAD})
            status, out = run(root)
            self.assertEqual(status, 1)
            self.assertEqual(out.splitlines(), ["base/Two.h:3: differs from .clang-format "
                                                "(scripts/check-format --fix rewrites it)"])
            self.assertEqual(run(root, "--fix"), (0, ""))
            with open(os.path.join(root, "base/Two.h"), encoding="utf-8") as f:
                self.assertEqual(f.read(), "#pragma once\n\nint Two() { return 2; }\n")
            self.assertEqual(run(root), (0, ""))

    def test_a_tree_without_a_style_has_nothing_to_check(self):
        with tempfile.TemporaryDirectory() as root:
            write(root, {"base/Two.h": BAD})
            self.assertEqual(run(root), (0, ""))


if __name__ == "__main__":
    unittest.main()
