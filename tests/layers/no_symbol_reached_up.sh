#!/bin/sh
# Fails when an archive of a lower layer needs a strong symbol that only a higher layer defines: a
# call or a global reached past the layers by the linker, which no include check can see.
# usage: no_symbol_reached_up.sh NM LOWEST.a ... HIGHEST.a
set -eu
nm_tool=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
index=0
for archive in "$@"; do
    index=$((index + 1))
    "$nm_tool" "$archive" | awk '$2 ~ /^[TDBR]$/ {print $3}' | sort -u > "$work/defined.$index"
    "$nm_tool" "$archive" | awk '$1 == "U" {print $2}' | sort -u > "$work/needed.$index"
    echo "$archive" > "$work/name.$index"
done
found=0
higher=2
while [ "$higher" -le "$index" ]; do
    lower=1
    while [ "$lower" -lt "$higher" ]; do
        for symbol in $(comm -12 "$work/needed.$lower" "$work/defined.$higher"); do
            echo "$(cat "$work/name.$lower") needs $symbol of $(cat "$work/name.$higher")"
            found=$((found + 1))
        done
        lower=$((lower + 1))
    done
    higher=$((higher + 1))
done
echo "symbols reached up: $found"
[ "$found" -eq 0 ]
