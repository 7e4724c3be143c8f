#!/usr/bin/env python3
"""Every function plugin/hot-symbols.txt names is in the built plug-in modules.

The linker lays those functions side by side in the list's order and passes over a name the build no longer
has, in silence: a function renamed or folded away would drop out of the layout unnoticed. This fails, naming
them, until the list is written again (tools/hot-symbols) or mended.
"""

import subprocess
import sys

symbols_file = sys.argv[1]
modules = sys.argv[2:]

wanted = []
with open(symbols_file, encoding="utf-8") as f:
    for line in f:
        name = line.strip()
        if name and not name.startswith("#"):
            wanted.append(name)

# One list orders both modules: each name is in one of them at least (the format's own entry points in one).
present = set()
for module in modules:
    listed = subprocess.run(["nm", "--defined-only", module], check=True, capture_output=True, text=True).stdout
    present |= {fields[-1] for fields in (line.split() for line in listed.splitlines()) if len(fields) >= 3}
missing = [name for name in wanted if name not in present]
if missing:
    print(f"{len(missing)} of the {len(wanted)} hot symbols are in neither module:")
    for name in missing:
        print(f"  {name}")
    sys.exit(1)
print(f"all {len(wanted)} hot symbols present")
