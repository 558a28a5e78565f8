#!/bin/sh
# Fails when a test of the game includes a helper of a test folder above its own: tests/core/<x> (and
# the helpers at tests/core/) < tests/engine < tests/game < tests/core/app, tests/core/game and
# tests/platform/apple, as the layers of src/ stand. tests/support is below them all.
# usage: test_helper_order.sh ROOT (the folder that holds tests/)
set -eu
cd "$1"
# The files under tests/, a line of "--", then every quoted include of the game's test folders; one awk
# resolves them all (a process per include took seconds).
found=$(
    {
        find tests -type f
        echo --
        for top in tests/core tests/engine tests/game tests/platform/apple; do
            [ -d "$top" ] && grep -rnoE --include='*.cpp' --include='*.h' '^#include "[^"]+"' "$top"
        done
    } | awk '
    BEGIN { listing = 1 }
    function rank(path) {
        if (path ~ /^tests\/(core\/app|core\/game|platform\/apple)\//) return 4
        if (path ~ /^tests\/game\//) return 3
        if (path ~ /^tests\/engine\//) return 2
        if (path ~ /^tests\/core\//) return 1
        return 0
    }
    # The path with its "." and ".." steps taken, as realpath -m gives it.
    function normal(path,    steps, count, kept, i, out) {
        count = split(path, steps, "/")
        kept = 0
        for (i = 1; i <= count; i++) {
            if (steps[i] == "" || steps[i] == ".") continue
            if (steps[i] == "..") { if (kept > 0) kept--; continue }
            stack[++kept] = steps[i]
        }
        out = ""
        for (i = 1; i <= kept; i++) out = out (i > 1 ? "/" : "") stack[i]
        return out
    }
    listing { if ($0 == "--") listing = 0; else exists[$0] = 1; next }
    {
        file = $0; sub(/:.*/, "", file)
        rest = substr($0, length(file) + 2)
        line = rest; sub(/:.*/, "", line)
        name = substr(rest, length(line) + 2)
        sub(/^#include "/, "", name); sub(/"$/, "", name)
        # As the compiler looks: beside the file first, then from tests/.
        folder = file; sub(/\/[^\/]*$/, "", folder)
        helper = normal(folder "/" name)
        if (!(helper in exists)) helper = normal("tests/" name)
        if (!(helper in exists)) next
        if (rank(helper) > rank(file)) print file ":" line ": " helper
    }'
)
if [ -n "$found" ]; then
    printf '%s\n' "$found"
    echo "tests that include the helper of a higher test folder"
    exit 1
fi
echo "every test includes helpers of its own folder or below"
