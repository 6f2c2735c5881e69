#!/bin/sh
# Re-records the golden replays of tests/replays/ with the simulator's autopilot, then checks
# each one plays back. Run it after a change of game logic has moved the digests:
#   scripts/record-replays.sh [path/to/tessaro]        (default: build/tessaro)
# Each replay needs a certain kind of battle (a won level, a lost one...): the first seed from 1
# up that flies it is taken, so a tuning change that makes seed 1 lose does not break the set.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
tessaro=${1:-"$root/build/tessaro"}
out="$root/tests/replays"
most_seeds=20

if [ ! -x "$tessaro" ]; then
    echo "record-replays: no tessaro program at $tessaro (build it, or pass its path)" >&2
    exit 2
fi
mkdir -p "$out"

# record NAME OUTCOME SIM-OPTIONS...: the first seed whose run ends with OUTCOME.
record() {
    name=$1
    outcome=$2
    shift 2
    seed=1
    while [ "$seed" -le "$most_seeds" ]; do
        if "$tessaro" sim "$@" --seed "$seed" --record "$out/$name.replay" |
            grep -q "^  outcome  *$outcome\$"; then
            "$tessaro" --replay "$out/$name.replay" --verify
            return 0
        fi
        seed=$((seed + 1))
    done
    rm -f "$out/$name.replay"
    echo "record-replays: no seed up to $most_seeds gives '$outcome' for $name ($*)" >&2
    exit 1
}

record level1-won won --level 1 --plane 0
record level6-boss-fight won --level 6 --plane 5 --refit 10,10,10
record endless-two-bosses stopped --level 8 --plane 5 --refit 10,10,10 --bosses 2
record level1-lost-revive-declined lost --level 1 --plane 0 --pilot idle --ads
