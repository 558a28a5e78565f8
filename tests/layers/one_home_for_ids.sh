#!/bin/sh
# Fails when a source under src/ declares an id outside the header each kind of id has: requirement
# kinds in core/events/RequirementIds.h, tracked UI actions in engine/gameLoader/TrackingActions.h,
# timers in engine/ui/UsageTimers.h (the play-time stopwatches) or game/social/RefreshScheduler.h (the
# refresh timers), interaction modes in game/data/ModeId.h and gameplay state kinds in
# core/services/GameStateKind.h. Text ids are written TextId(table, entry), never as a bare number, and
# one text id is declared in one file only (core/localization/TextId.h holds the shared ones).
# usage: one_home_for_ids.sh ROOT (the folder that holds src/)
set -eu
cd "$1"
# sources: the game's sources and headers.
sources() {
    grep -rnE --include='*.cpp' --include='*.h' "$@" src || true
}
constant='constexpr[[:space:]]+int(32_t)?[[:space:]]+'
enumerator="($constant|^[[:space:]]*|[{,][[:space:]]*)"
# declared FORM NAME VALUE HOME...: NAME = VALUE after FORM (a constant, or a constant or an
# enumerator) outside the HOME headers.
declared() {
    form=$1
    name=$2
    value=$3
    shift 3
    homes=$(printf '^src/%s:|' "$@")
    sources "$form$name[[:space:]]*=[[:space:]]*$value[[:space:]]*[;,}]" | grep -vE "${homes%|}" || true
}
text_id='k[[:alnum:]_]*(Text|Message)[[:alnum:]_]*'
found=$(
    declared "$constant" 'k[[:alnum:]_]*Requirement[[:alnum:]_]*' '[0-9]+' core/events/RequirementIds.h
    declared "$constant" 'k[[:alnum:]_]*(Action|Tracking)[[:alnum:]_]*' '[0-9]{5}' engine/gameLoader/TrackingActions.h
    declared "$constant" 'k[[:alnum:]_]*Timer' '[0-9]+' engine/ui/UsageTimers.h game/social/RefreshScheduler.h
    declared "$enumerator" 'k[[:alnum:]_]*Mode' '[0-9]+' game/data/ModeId.h
    declared "$enumerator" 'k[[:alnum:]_]*(HomeIsland[[:alnum:]_]*|VisitState)' '[0-9]+' core/services/GameStateKind.h
    sources "constexpr[[:space:]]+uint32_t[[:space:]]+$text_id[[:space:]]*=[[:space:]]*(0x)?[0-9A-Fa-f]+[[:space:]]*;"
    # The same TextId(table, entry) declared in more than one file, each place it is.
    sources "constexpr[[:space:]]+uint32_t[[:space:]]+k[[:alnum:]_]+[[:space:]]*=[[:space:]]*TextId\(" |
        sed -nE 's/^([^:]+):([0-9]+):.*TextId\(([[:alnum:]_]+)[[:space:]]*,[[:space:]]*([0-9]+)[[:space:]]*\).*/TextId(\3,\4) \1:\2/p' |
        sort | awk '{ id = $1; file = $2; sub(/:.*/, "", file) }
            id == last && file != lastFile { if (!shown) print lastPlace " " id; print $2 " " id; shown = 1; next }
            id != last { shown = 0 }
            { last = id; lastFile = file; lastPlace = $2 }'
)
if [ -n "$found" ]; then
    printf '%s\n' "$found"
    echo "ids declared outside their header"
    exit 1
fi
echo "every id has one home"
