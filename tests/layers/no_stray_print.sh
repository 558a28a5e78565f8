#!/bin/sh
# Fails when a source of the program writes to standard output or standard error itself instead of
# through twf::log, whose channels (libs/twf/log/Log.cpp) are the only writers.
# usage: no_stray_print.sh ROOT (the folder that holds src/ and libs/)
set -eu
cd "$1"
found=$(grep -rnE --include='*.cpp' --include='*.h' --include='*.mm' \
    '(^|[^_[:alnum:]])(std::)?(printf|puts|putchar|vprintf)[[:space:]]*\(|std::(cout|cerr|clog)|f(printf|puts|write)[[:space:]]*\([^;]*(stdout|stderr)' \
    $(ls -d src libs 2>/dev/null) | grep -v '^libs/twf/log/Log.cpp:' || true)
if [ -n "$found" ]; then
    printf '%s\n' "$found"
    echo "lines printed past twf::log"
    exit 1
fi
echo "every line goes through twf::log"
