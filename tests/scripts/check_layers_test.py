#!/usr/bin/env python3
"""scripts/check-layers on a small tree of three layers: clean it passes, and
each planted fault fails naming its file and line."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-layers")

TABLE = """\
vornak_layer(base     DIR base     DEPS OpenSSL::Crypto)
vornak_layer(engine   DIR engine   DEPS base)
vornak_layer(protocol DIR protocol DEPS base)
vornak_layer(core     DIR core     DEPS engine
             ${VORNAK_EXTRA})
"""

# base <- engine <- core, base <- protocol; engine's folders a and b, b standing on a.
CLEAN = {
    "CMakeLists.txt": TABLE,
    "base/Text.h": "#pragma once\n#include <string>\n",
    "engine/a/Clock.h": '#pragma once\n#include "base/Text.h"\n',
    "engine/b/Timer.cpp": '#include "engine/a/Clock.h"\n',
    "protocol/Frame.h": '#pragma once\n#include "base/Text.h"\n',
    "core/Level.cpp": '#include "engine/b/../a/Clock.h"\n#include "base/Text.h"\n',
    "tests/support/Fixture.h": '#pragma once\n#include "engine/a/Clock.h"\n',
    "tests/support/Outer.h": '#pragma once\n#include "Fixture.h"\n',
    "tests/engine/ClockTest.cpp": '#include "tests/support/Outer.h"\n#include "base/Text.h"\n',
    "fuzz/protocol/FrameParse.cpp": '#include "protocol/Frame.h"\n',
    "bench/LevelBench.cpp": '#include "core/Level.cpp"\n',
    "app/main.cpp": '#include "core/Level.cpp"\n#include "protocol/Frame.h"\n',
}

LOOPS = "scripts/allowed-folder-loops.txt"


def run(files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
        done = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
        return done.returncode, done.stdout


def planted(changes):
    files = dict(CLEAN)
    files.update(changes)
    return files


class CheckLayersTest(unittest.TestCase):
    def test_a_clean_tree_passes(self):
        self.assertEqual(run(CLEAN), (0, ""))

    def test_each_planted_fault_fails_with_its_place(self):
        cases = [
            ("an upward include in a source",
             {"base/Text.h": '#pragma once\n\n#include "engine/a/Clock.h"\n'},
             'base/Text.h:3: #include "engine/a/Clock.h": the base layer may not include the engine layer '
             "(it comes later)"),
            ("a sideways include of a layer that is not linked",
             {"protocol/Frame.h": '#pragma once\n#include "engine/a/Clock.h"\n'},
             "protocol/Frame.h:2: #include \"engine/a/Clock.h\": the protocol layer may not include the "
             "engine layer (protocol does not link it)"),
            ("an upward include in a test",
             {"tests/engine/ClockTest.cpp": '#include "core/Level.cpp"\n'},
             'tests/engine/ClockTest.cpp:1: #include "core/Level.cpp": a test of engine may not include '
             "the core layer"),
            ("a later layer through a shared fixture",
             {"tests/base/TextTest.cpp": '#include "tests/support/Outer.h"\n'},
             'tests/base/TextTest.cpp:1: #include "tests/support/Outer.h" brings in the engine layer '
             "(tests/support/Fixture.h:2), which a test of base may not include"),
            ("an upward include in a fuzz target",
             {"fuzz/protocol/FrameParse.cpp": '#include "core/Level.cpp"\n'},
             'fuzz/protocol/FrameParse.cpp:1: #include "core/Level.cpp": a fuzz target of protocol may not'),
            ("an upward include in a benchmark of a layer",
             {"bench/base/TextBench.cpp": '#include "engine/a/Clock.h"\n'},
             "bench/base/TextBench.cpp:1: #include \"engine/a/Clock.h\": a benchmark of base may not"),
            ("a source that includes a test file",
             {"engine/b/Timer.cpp": '#include "tests/support/Fixture.h"\n'},
             'engine/b/Timer.cpp:1: #include "tests/support/Fixture.h": the engine layer includes no tests'),
            ("a link wider than the includes",
             {"CMakeLists.txt": TABLE.replace("DIR core     DEPS engine", "DIR core     DEPS engine protocol")},
             "CMakeLists.txt:4: core links protocol but includes none of its headers"),
            ("two folders that include each other",
             {"engine/a/Clock.h": '#pragma once\n#include "base/Text.h"\n#include "engine/b/Timer.cpp"\n'},
             "engine/a/Clock.h:3: the folders engine/a and engine/b include each other: engine/a -> engine/b "
             "(engine/a/Clock.h:3), engine/b -> engine/a (engine/b/Timer.cpp:1)"),
            ("a ring of three folders",
             {"engine/c/Queue.h": '#pragma once\n#include "engine/b/Timer.cpp"\n',
              "engine/a/Clock.h": '#pragma once\n#include "engine/c/Queue.h"\n'},
             "the folders engine/a engine/b engine/c include each other in a ring"),
            ("a listed pair that no longer loops",
             {LOOPS: "# allowed\nengine/b engine/a\n"},
             "scripts/allowed-folder-loops.txt:2: engine/a engine/b no longer include each other: remove the line"),
        ]
        for name, changes, expected in cases:
            with self.subTest(name):
                status, output = run(planted(changes))
                self.assertEqual(status, 1, output)
                self.assertIn(expected, output)

    def test_a_listed_pair_passes_in_either_order(self):
        looped = planted({"engine/a/Clock.h": '#pragma once\n#include "base/Text.h"\n#include "engine/b/Timer.cpp"\n',
                          LOOPS: "engine/b engine/a  # for now\n"})
        self.assertEqual(run(looped), (0, ""))


if __name__ == "__main__":
    unittest.main()
