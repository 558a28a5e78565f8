#!/bin/sh
# Fails when a test of the game includes a helper of a test folder above its own: tests/core/<x> (and
# the helpers at tests/core/) < tests/engine < tests/game < tests/core/app, tests/core/game and
# tests/platform/apple, as the layers of src/ stand. tests/support is below them all.
# usage: test_helper_order.sh ROOT (the folder that holds tests/)
set -eu
cd "$1"
rank() {
    case $1 in
    tests/core/app/* | tests/core/game/* | tests/platform/apple/*) echo 4 ;;
    tests/game/*) echo 3 ;;
    tests/engine/*) echo 2 ;;
    tests/core/*) echo 1 ;;
    *) echo 0 ;;
    esac
}
found=$(
    for top in tests/core tests/engine tests/game tests/platform/apple; do
        [ -d "$top" ] && grep -rnoE --include='*.cpp' --include='*.h' '^#include "[^"]+"' "$top"
    done | while IFS=: read -r file line include; do
        name=${include#\#include \"}
        name=${name%\"}
        # As the compiler looks: beside the file first, then from tests/.
        helper=$(realpath -m --relative-to=. "$(dirname "$file")/$name")
        [ -f "$helper" ] || helper=$(realpath -m --relative-to=. "tests/$name")
        [ -f "$helper" ] || continue
        if [ "$(rank "$helper")" -gt "$(rank "$file")" ]; then
            echo "$file:$line: $helper"
        fi
    done
)
if [ -n "$found" ]; then
    printf '%s\n' "$found"
    echo "tests that include the helper of a higher test folder"
    exit 1
fi
echo "every test includes helpers of its own folder or below"
