#!/bin/sh
# The plug-in modules must reach their thread-local variables through the classic look-up, never through
# TLS descriptors: glibc before 2.40 clobbers vector registers when a descriptor first allocates a thread's
# block of a module outside the static block, and the compiler keeps values in them across the look-up.
set -eu
status=0
for module in "$@"; do
    if readelf -rW "$module" | grep -q R_X86_64_TLSDESC; then
        echo "$module reaches thread-local variables through TLS descriptors:"
        readelf -rW "$module" | grep R_X86_64_TLSDESC | head -5
        status=1
    fi
done
exit $status
