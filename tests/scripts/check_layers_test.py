#!/usr/bin/env python3
"""The layer checker finds each kind of breach in a small tree, and nothing in a clean one."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "scripts"))
import check_layers  # noqa: E402

CLEAN = {
    "src/CMakeLists.txt": "foreach(dir\n    platform/engine low high)\n  add_subdirectory(${dir})\nendforeach()\n",
    "src/platform/engine/CMakeLists.txt": "cl_library(cl_platform_engine SOURCES a.cpp DEPS x)\n",
    "src/platform/engine/type_registry.h": "#pragma once\n",
    "src/platform/engine/json.h": "#include <nlohmann/json.hpp>\n",
    "src/low/CMakeLists.txt": "cl_library(cl_low SOURCES a.cpp DEPS cl_platform_engine)\n",
    "src/low/a.h": '#include "platform/engine/type_registry.h"\n'
                   "struct A { static void reflect(TypeBuilder<A>& t); };\n",
    "src/low/a.cpp": '#include "low/a.h"\n#include "platform/engine/json.h"\n',
    "src/high/CMakeLists.txt": "cl_library(cl_high SOURCES b.cpp DEPS cl_low)\n",
    "src/high/b.h": '#include "low/a.h"\n',
    "src/high/b.cpp": '#include "high/b.h"\n',
}


def problems_with(changes):
    with tempfile.TemporaryDirectory() as root:
        for rel, text in {**CLEAN, **changes}.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
        return check_layers.check(root)


class CheckLayersTest(unittest.TestCase):
    def test_a_clean_tree_passes(self):
        self.assertEqual(problems_with({}), [])

    def test_each_breach_is_named(self):
        cases = [
            ({"src/low/a.cpp": '#include "high/b.h"\n'}, "src/low/a.cpp: includes \"high/b.h\""),
            ({"src/low/c.h": '#include "low/d.h"\n', "src/low/d.h": '#include "low/c.h"\n'},
             "includes in a circle: low/c.h -> low/d.h"),
            ({"src/high/x/e.h": '#include "high/y/f.h"\n', "src/high/y/f.h": '#include "high/x/e.h"\n'},
             "folders include each other: high/x <-> high/y"),
            ({"src/low/CMakeLists.txt": "cl_library(cl_low SOURCES a.cpp DEPS cl_high)\n"},
             "cl_low (src/low) links cl_high (src/high), which is in a higher layer"),
            ({"src/low/a.h": '#include "platform/engine/json.h"\n'
                             "struct A { static void reflect(TypeBuilder<A>& t); };\n"},
             "src/low/a.h: a component header that pulls the JSON library in"),
            ({"src/high/CMakeLists.txt": "cl_library(cl_high SOURCES b.cpp DEPS cl_more)\n"
                                         "cl_library(cl_more SOURCES c.cpp DEPS cl_high)\n"},
             "libraries link each other: cl_high <-> cl_more"),
            ({"src/elsewhere/g.h": "\n"}, "src/elsewhere/g.h: in no layer"),
        ]
        for changes, expected in cases:
            with self.subTest(expected=expected):
                found = problems_with(changes)
                self.assertTrue(any(p.startswith(expected) for p in found), found)


if __name__ == "__main__":
    unittest.main()
