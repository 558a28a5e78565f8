#!/bin/sh
# Fails when a source under src/ declares a requirement kind, a tracked UI action or a timer id
# outside the header each kind of id has: core/events/RequirementIds.h,
# engine/gameLoader/TrackingActions.h, and engine/ui/UsageTimers.h (the play-time stopwatches) or
# game/social/RefreshScheduler.h (the refresh timers).
# usage: one_home_for_ids.sh ROOT (the folder that holds src/)
set -eu
cd "$1"
# declared NAME VALUE HOME...: constants named NAME with a VALUE declared outside the HOME headers.
declared() {
    name=$1
    value=$2
    shift 2
    homes=$(printf '^src/%s:|' "$@")
    grep -rnE --include='*.cpp' --include='*.h' \
        "constexpr[[:space:]]+int(32_t)?[[:space:]]+$name[[:space:]]*=[[:space:]]*$value[[:space:]]*;" src |
        grep -vE "${homes%|}" || true
}
found=$(
    declared 'k[[:alnum:]_]*Requirement[[:alnum:]_]*' '[0-9]+' core/events/RequirementIds.h
    declared 'k[[:alnum:]_]*(Action|Tracking)[[:alnum:]_]*' '[0-9]{5}' engine/gameLoader/TrackingActions.h
    declared 'k[[:alnum:]_]*Timer' '[0-9]+' engine/ui/UsageTimers.h game/social/RefreshScheduler.h
)
if [ -n "$found" ]; then
    printf '%s\n' "$found"
    echo "ids declared outside their header"
    exit 1
fi
echo "every id has one home"
