#!/usr/bin/env python3
"""tools/code-lines reads callgrind's compressed instruction addresses and counts a steady block's own code.

Two small profiles as callgrind writes them with --dump-instr=yes, one run three blocks longer than the other:
the per-block figures are the difference, the host's own code is left out, a call's inclusive cost at its call
site is not the caller's own, and a line counts as the block's code only when it runs in half the blocks.
"""

import importlib.machinery
import importlib.util
import os
import sys
import tempfile
import unittest

TOOL = sys.argv.pop(1)
loader = importlib.machinery.SourceFileLoader('code_lines', TOOL)
spec = importlib.util.spec_from_loader('code_lines', loader)
code_lines = importlib.util.module_from_spec(spec)
loader.exec_module(code_lines)

HOST = '/nowhere/vantor-host'


def profile_text(blocks, loop, seldom):
    """A run of `blocks` blocks. The plug-in's render runs its loop line `loop` times, a line of the next cache
    line `seldom` times and calls memset, whose cost at the call site (999) is inclusive."""
    return f"""version: 1
creator: callgrind-3.19.0
positions: instr line
events: Ir Dr Dw I1mr D1mr D1mw ILmr DLmr DLmw
ob=(1) {HOST}
fl=(1) host.cpp
fn=(1) runBlocks
0x1000 10 5
cfn=(2) processPacedBlock
calls={blocks} 0x1100 20
+4 11 77777 0 0 50
fn=(2)
0x1100 30 {2 * blocks} 0 0 1
cob=(2) /nowhere/libPlugin.so
cfn=(3) render
calls={blocks} 0x2000
+8 31 88888
ob=(2)
fl=(2) render.cpp
fn=(3)
0x2000 40 {loop} 0 0 {blocks}
+64 41 {seldom}
-0x30 42 {loop // 2}
cob=(3) /nowhere/libc.so
cfn=(4) memset
calls={blocks} 0x9000
+4 43 999
ob=(3)
fl=(3) memset.S
fn=(4)
0x9000 0 {3 * blocks}
* 0 {blocks}
"""


class CodeLinesTests(unittest.TestCase):
    def read(self, text):
        with tempfile.NamedTemporaryFile('w', suffix='.out', delete=False) as file:
            file.write(text)
        try:
            return code_lines.read_profile(file.name)
        finally:
            os.unlink(file.name)

    def test_a_steady_block_counts_its_own_code_without_the_host_and_the_call_sites(self):
        short = self.read(profile_text(blocks=2, loop=20, seldom=2))
        long = self.read(profile_text(blocks=5, loop=50, seldom=3))
        self.assertEqual((short.blocks, long.blocks), (2, 5))

        figures = code_lines.per_block(short, long, {HOST})
        self.assertEqual(figures['blocks'], 3)
        # render: 30 + 1 + 15 more, memset: 12 more; the host's lines and the call sites' 88888 and 999 left out.
        self.assertAlmostEqual(figures['instructions'], (30 + 1 + 15 + 12) / 3)
        # 0x2000 and 0x2010 share one line; 0x2040 ran once in three blocks; memset's line counts.
        self.assertEqual(figures['lines'], 2)
        self.assertEqual(dict((name, count) for count, name in figures['functions']), {'render': 1, 'memset': 1})
        self.assertAlmostEqual(figures['misses'], 1.0)

    def test_the_host_counts_when_it_is_not_left_out(self):
        short = self.read(profile_text(blocks=2, loop=20, seldom=2))
        long = self.read(profile_text(blocks=5, loop=50, seldom=3))
        figures = code_lines.per_block(short, long, set())
        # Adds processPacedBlock's line (0x1100) and runBlocks' (0x1000), which ran no more in the longer run.
        self.assertEqual(figures['lines'], 3)

    def test_runs_that_played_no_more_blocks_are_refused(self):
        same = self.read(profile_text(blocks=2, loop=20, seldom=2))
        with self.assertRaises(ValueError):
            code_lines.per_block(same, same, {HOST})

    def test_compressed_positions(self):
        cases = [('0x2000', 0, 0x2000), ('+64', 0x2000, 0x2040), ('-0x30', 0x2040, 0x2010), ('*', 0x2010, 0x2010),
                 ('8192', 5, 8192)]
        for field, previous, expected in cases:
            with self.subTest(field=field):
                self.assertEqual(code_lines.position(field, previous), expected)


if __name__ == '__main__':
    unittest.main()
