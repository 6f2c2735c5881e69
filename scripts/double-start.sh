#!/usr/bin/env bash
# Starts two copies of the game together on one data folder, TRIALS times, the second within
# 60 ms as a double click does. Both open the settings and toggle the music 300 times, so both
# try to save all the while; the second claims the daily sign-in first, so the two would write
# stores of different lengths. Then it checks what is left in the folder: a store that reads and
# still holds the level won before (recorded in tests/replays), nothing set aside, no temporary
# file, and at most one copy that said it plays without saving (none when the first copy was
# done before the second started).
#   scripts/double-start.sh [TRIALS]        (EXE=build/release/tessaro by default)
set -u
cd "$(dirname "$0")/.."
EXE=${EXE:-build/release/tessaro}
TRIALS=${1:-30}
REPLAY=tests/replays/level1-won.replay
COMMON=(--headless --no-ads --today 2026-12-23 --lang en --seed 1)

[ -x "$EXE" ] || { echo "no $EXE: build first (make build)"; exit 2; }
work=$(mktemp -d /tmp/tessaro-double-XXXXXX)
# The progress a player has: level 1 won, as recorded.
mkdir -p "$work/seed"
sed -n 's/^# store //p' "$REPLAY" > "$work/seed/UserDefault.store"
"$EXE" "${COMMON[@]}" --level 1 --plane 0 --frames "$(( $(sed -n 's/^# end //p' "$REPLAY") + 60 ))" \
    --input "$REPLAY" --data-dir "$work/seed" >/dev/null 2>&1
grep -Eq "^i [1-9][0-9]* Level01Score$" "$work/seed/UserDefault.store" || { echo "the seed run did not win"; exit 2; }
# Close the sign-in, open the settings, toggle the music; the second copy claims day 1 first.
toggles() {
    echo "420 down 435 515"; echo "422 up"; echo "460 down 450 680"; echo "462 up"
    for i in $(seq 0 299); do echo "$((500 + 2 * i)) down 305 490"; echo "$((501 + 2 * i)) up"; done
}
toggles > "$work/first.txt"
{ echo "380 down 108 445"; echo "382 up"; toggles; } > "$work/second.txt"

passed=0
overlapped=0
for trial in $(seq 1 "$TRIALS"); do
    dir="$work/trial-$trial"
    mkdir -p "$dir"
    cp "$work/seed/UserDefault.store" "$dir/"
    "$EXE" "${COMMON[@]}" --frames 1200 --input "$work/first.txt" --data-dir "$dir" >"$dir/a.out" 2>&1 &
    first=$!
    sleep "$(printf '0.%03d' $((RANDOM % 60)))"
    "$EXE" "${COMMON[@]}" --frames 1200 --input "$work/second.txt" --data-dir "$dir" >"$dir/b.out" 2>&1 &
    second=$!
    wait "$first"; codeA=$?
    wait "$second"; codeB=$?

    problems=()
    ls "$dir" | grep -q "corrupt" && problems+=("a store was set aside")
    ls "$dir" | grep -q "\.tmp" && problems+=("a temporary file was left")
    grep -Eq "^i [1-9][0-9]* Level01Score$" "$dir/UserDefault.store" || problems+=("the won level is lost")
    "$EXE" --headless --frames 1 --data-dir "$dir" >"$dir/check.out" 2>&1
    grep -q "unreadable\|cannot be read" "$dir/check.out" && problems+=("the store does not read")
    said=$(cat "$dir/a.out" "$dir/b.out" | grep -c "another copy of the game")
    [ "$said" -le 1 ] || problems+=("$said copies said they do not save")
    [ "$said" -eq 1 ] && overlapped=$((overlapped + 1))
    [ "$codeA" -eq 0 ] && [ "$codeB" -eq 0 ] || problems+=("exit codes $codeA and $codeB")

    if [ ${#problems[@]} -eq 0 ]; then
        passed=$((passed + 1))
        echo "trial $trial: ok"
        rm -rf "$dir"
    else
        echo "trial $trial: FAILED: ${problems[*]} (kept in $dir)"
    fi
done
echo "$passed of $TRIALS trials left the first copy's progress intact ($overlapped ran side by side)"
[ "$passed" -eq "$TRIALS" ] && rm -rf "$work"
[ "$passed" -eq "$TRIALS" ]
