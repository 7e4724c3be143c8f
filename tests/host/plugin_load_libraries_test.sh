#!/bin/sh
# The plug-in modules must not bring libcurl (and the libraries behind it) into a host at load:
# neither as a direct dependency nor through another library.
set -eu
status=0
for module in "$@"; do
    if readelf -d "$module" | grep NEEDED | grep -q curl; then
        echo "$module needs libcurl directly"
        status=1
    fi
    if ldd "$module" | grep -q curl; then
        echo "$module maps libcurl at load:"
        ldd "$module" | grep curl
        status=1
    fi
done
exit $status
