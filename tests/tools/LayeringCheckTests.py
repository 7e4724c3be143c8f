#!/usr/bin/env python3
"""The layering check refuses upward includes (between the engine's own layers too), GUI includes below the
shell and folders of no layer, skips build trees, and passes a clean tree. Run: LayeringCheckTests.py <path of tools/check-layering>"""

import os
import subprocess
import sys
import unittest

CHECKER = None
FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "layering")


def run_check(fixture):
    result = subprocess.run([sys.executable, CHECKER, "--root", os.path.join(FIXTURES, fixture)],
                            capture_output=True, text=True, check=False)
    return result.returncode, result.stdout


class LayeringCheckTests(unittest.TestCase):
    def test_an_upward_include_is_refused_with_file_line_and_target(self):
        status, output = run_check("upward")
        self.assertEqual(status, 1)
        self.assertIn('dsp/common/Helper.h:4: includes "engine/Engine.h"', output)
        self.assertEqual(len(output.splitlines()), 1)

    def test_a_patch_is_read_by_the_lines_it_adds(self):
        status, output = run_check("patched")
        self.assertEqual(status, 1)
        self.assertIn('dsp/common/patches/juce_Example.cpp.patch:6: includes "engine/Engine.h"', output)
        self.assertEqual(len(output.splitlines()), 1)

    def test_a_folder_of_no_layer_asks_for_a_row(self):
        status, output = run_check("unknown")
        self.assertEqual(status, 1)
        self.assertIn("'ui/unplanned' belongs to no layer", output)
        self.assertIn("Add a row for it to LAYERS", output)

    def test_a_gui_module_below_the_shell_is_refused(self):
        status, output = run_check("gui")
        self.assertEqual(status, 1)
        self.assertIn("dsp/effects/Drawing.h:4", output)
        self.assertIn("juce_gui_basics", output)

    def test_the_rows_follow_the_plan_not_the_top_folders(self):
        status, output = run_check("tightened")
        self.assertEqual(status, 1)
        lines = output.splitlines()
        self.assertIn('engine/voices/Voice.h:4: includes "engine/core/Morrow.h" from \'engine/core\'', output)
        self.assertIn('engine/core/Modules.h:4: includes "catalogue/modules/Catalogue.h"', output)
        self.assertIn('shell/Processor.h:5: includes "ui/widgets/Fader.h"', output)
        # The shell may include the engine's façade.
        self.assertEqual(len(lines), 3, output)

    def test_a_build_tree_of_any_name_is_skipped(self):
        status, output = run_check("buildtree")
        self.assertEqual(status, 0, output)

    def test_a_new_engine_folder_may_include_what_the_engine_may(self):
        status, output = run_check("clean")
        self.assertEqual(status, 0, output)


if __name__ == "__main__":
    CHECKER = sys.argv.pop(1)
    unittest.main()
