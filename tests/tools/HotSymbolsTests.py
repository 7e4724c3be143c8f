#!/usr/bin/env python3
"""What plugin/hot-symbols.txt names, against the built plug-in modules: a help, never a gate.

The linker lays the listed functions side by side in the list's order and passes over a name the build no longer
has (plugin/CMakeLists.txt), so a function renamed or folded away only drops out of the layout: the module is as
correct as before, at most a little slower per block. This reports such names and passes; the list is written
again, when someone chooses to, by `cmake --build build --target vantor_hot_symbols` (tools/hot-symbols).
It fails only on a list the linker could not read as one (a line that is not a single symbol name).
"""

import subprocess
import sys

symbols_file = sys.argv[1]
modules = sys.argv[2:]

wanted, malformed = [], []
with open(symbols_file, encoding="utf-8") as f:
    for number, line in enumerate(f, 1):
        name = line.strip()
        if not name or name.startswith("#"):
            continue
        if len(name.split()) != 1:
            malformed.append(f"{number}: {name}")
        else:
            wanted.append(name)
if malformed:
    print(f"{symbols_file}: lines that are not one symbol name each:")
    for line in malformed:
        print(f"  {line}")
    sys.exit(1)

# One list orders both modules: each name is in one of them at least (the format's own entry points in one).
present = set()
for module in modules:
    listed = subprocess.run(["nm", "--defined-only", module], check=True, capture_output=True, text=True).stdout
    present |= {fields[-1] for fields in (line.split() for line in listed.splitlines()) if len(fields) >= 3}
missing = [name for name in wanted if name not in present]
if missing:
    print(f"{len(missing)} of the {len(wanted)} hot symbols are in neither module (they are passed over; "
          "`cmake --build build --target vantor_hot_symbols` writes the list again):")
    for name in missing:
        print(f"  {name}")
else:
    print(f"all {len(wanted)} hot symbols present")
