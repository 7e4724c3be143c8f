#!/usr/bin/env python3
"""The check of the JUCE patches' added lines reports an added line out of the house style (and no line of the
patched source's own), --fix rewrites the patch so that the check passes and changes nothing but white space, and a
patch that does not apply is an error. Run: PatchFormatCheckTests.py <path of tools/check-patch-format> <.clang-format>"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

CHECKER = None
STYLE = None

# The source outside the tree, in a style of its own (which the check must leave alone).
ORIGINAL = """int original(int a)   {
    return a;
}
"""

# Adds one line in the house style and one out of it.
PATCH = """--- a/juce_core/example.cpp
+++ b/juce_core/example.cpp
@@ -1,3 +1,5 @@
 int original(int a)   {
     return a;
 }
+int tidy (int a);
+int  untidy(int a );
"""


class PatchFormatCheckTests(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.root = os.path.join(self.folder, "root")
        self.modules = os.path.join(self.folder, "modules")
        os.makedirs(os.path.join(self.root, "plugin", "patches"))
        os.makedirs(os.path.join(self.modules, "juce_core"))
        shutil.copy(STYLE, os.path.join(self.root, ".clang-format"))
        with open(os.path.join(self.modules, "juce_core", "example.cpp"), "w") as f:
            f.write(ORIGINAL.replace("\n", "\r\n"))  # JUCE's sources end their lines with CR LF
        self.patch = os.path.join(self.root, "plugin", "patches", "example.cpp.patch")
        with open(self.patch, "w") as f:
            f.write(PATCH)

    def tearDown(self):
        shutil.rmtree(self.folder)

    def run_check(self, *extra):
        return subprocess.run([sys.executable, CHECKER, "--root", self.root, "--modules", self.modules, *extra],
                              capture_output=True, text=True, check=False)

    def test_an_added_line_out_of_style_is_reported_and_the_sources_own_are_not(self):
        result = self.run_check()
        self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
        self.assertIn("added line 5", result.stdout)
        self.assertIn("untidy", result.stdout)
        self.assertEqual(len(result.stdout.splitlines()), 1, result.stdout)

    def test_fix_rewrites_the_patch_in_white_space_only(self):
        self.assertEqual(self.run_check("--fix").returncode, 0)
        self.assertEqual(self.run_check().returncode, 0)
        with open(self.patch) as f:
            fixed = f.read()
        self.assertIn("+int untidy (int a);", fixed)
        self.assertIn(" int original(int a)   {", fixed)
        self.assertEqual("".join(fixed.split()).replace("untidy", ""), "".join(PATCH.split()).replace("untidy", ""))

    def test_a_patch_that_does_not_apply_is_an_error(self):
        with open(os.path.join(self.modules, "juce_core", "example.cpp"), "w") as f:
            f.write("something else entirely\n")
        self.assertEqual(self.run_check().returncode, 2)


if __name__ == "__main__":
    CHECKER = sys.argv.pop(1)
    STYLE = sys.argv.pop(1)
    unittest.main()
