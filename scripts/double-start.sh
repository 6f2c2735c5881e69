#!/usr/bin/env bash
# Starts two copies of the game together on one data folder, TRIALS times, each flying the
# recorded winning level-1 session headless, and checks what is left in the folder: a store
# that reads, holding the win, nothing set aside, no temporary file, and at most one copy that
# said it plays without saving (none when the first was done before the second started).
#   scripts/double-start.sh [TRIALS]        (EXE=build/release/tessaro by default)
set -u
cd "$(dirname "$0")/.."
EXE=${EXE:-build/release/tessaro}
TRIALS=${1:-30}
REPLAY=tests/replays/level1-won.replay
END=$(sed -n 's/^# end //p' "$REPLAY")
ARGS=(--headless --level 1 --plane 0 --seed 1 --no-ads --today 2026-12-23 --lang en --frames $((END + 60)) --input "$REPLAY")

[ -x "$EXE" ] || { echo "no $EXE: build first (make build)"; exit 2; }
passed=0
overlapped=0
for trial in $(seq 1 "$TRIALS"); do
    dir=$(mktemp -d /tmp/tessaro-double-XXXXXX)
    # The progress a player already has: the store the session was recorded with.
    sed -n 's/^# store //p' "$REPLAY" > "$dir/UserDefault.store"
    "$EXE" "${ARGS[@]}" --data-dir "$dir" >"$dir/a.out" 2>&1 &
    first=$!
    sleep "$(printf '0.%03d' $((RANDOM % 60)))"  # a double click: the second within 60 ms
    "$EXE" "${ARGS[@]}" --data-dir "$dir" >"$dir/b.out" 2>&1 &
    second=$!
    wait "$first"; codeA=$?
    wait "$second"; codeB=$?

    problems=()
    ls "$dir" | grep -q "corrupt" && problems+=("a store was set aside")
    ls "$dir" | grep -q "\.tmp" && problems+=("a temporary file was left")
    "$EXE" --headless --frames 1 --data-dir "$dir" >"$dir/check.out" 2>&1
    grep -q "unreadable\|cannot be read" "$dir/check.out" && problems+=("the store does not read")
    grep -Eq "^i [1-9][0-9]* Level01Score$" "$dir/UserDefault.store" || problems+=("the won level is not stored")
    said=$(cat "$dir/a.out" "$dir/b.out" | grep -c "another copy of the game")
    # 0 when the first copy was done before the second started.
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
[ "$passed" -eq "$TRIALS" ]
