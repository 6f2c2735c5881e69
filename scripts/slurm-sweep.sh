#!/usr/bin/env bash
# A sweep too big for one machine as a Slurm array job: task I of N flies shard I/N
# (tessaro sim --sweep ... --shard I/N) and a last job, once every task has succeeded, merges
# the shards into the files one machine would have written.
#
#   scripts/slurm-sweep.sh --shards N --out DIR [--tessaro PATH] [--cpus C] [--wait]
#                          [--sbatch OPTION]... -- SWEEP-FLAGS...
#
# DIR (made if missing, on a file system every node sees) gets shards/shard-I.shard.json,
# logs/ and the merged sweep.csv, sweep.json, sweep.html and sweep.png (or the comparison's
# sweep.csv and sweep.json). C CPUs a task, and as many worker processes (default 1). --wait
# returns once the merge has run, with its exit code. Slurm runs this same file as each job's
# batch script. Every value reaches sbatch and tessaro as one word of its own, never a shell's.
set -euo pipefail

usage() {
  sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
}

fail() {
  echo "slurm-sweep: $*" >&2
  exit 2
}

# A task of the array: shard $SLURM_ARRAY_TASK_ID of N.
run_shard() {
  local tessaro=$1 shards=$2 dir=$3 cpus=$4
  shift 4
  local task=${SLURM_ARRAY_TASK_ID:?run by Slurm as an array task}
  exec "$tessaro" sim --sweep "$@" --jobs "$cpus" --shard "$task/$shards" --out "$dir/shards/shard-$task"
}

# The last job: every shard, named by number, so a file left over from another run is not taken.
run_merge() {
  local tessaro=$1 shards=$2 dir=$3 files=() i
  for ((i = 1; i <= shards; i++)); do files+=("$dir/shards/shard-$i.shard.json"); done
  exec "$tessaro" sim --merge --out "$dir/sweep" "${files[@]}"
}

case "${1:-}" in
  --run-shard) shift; run_shard "$@" ;;
  --run-merge) shift; run_merge "$@" ;;
esac

shards="" out="" tessaro="" cpus=1 wait=no sbatch_options=()
while [ $# -gt 0 ]; do
  case "$1" in
    --shards) shards=${2:-}; shift 2 || usage ;;
    --out) out=${2:-}; shift 2 || usage ;;
    --tessaro) tessaro=${2:-}; shift 2 || usage ;;
    --cpus) cpus=${2:-}; shift 2 || usage ;;
    --sbatch) sbatch_options+=("${2:-}"); shift 2 || usage ;;
    --wait) wait=yes; shift ;;
    --help | -h) usage ;;
    --) shift; break ;;
    *) fail "unknown option '$1' (the sweep's own flags go after --)" ;;
  esac
done
sweep_flags=("$@")

[[ "$shards" =~ ^[1-9][0-9]{0,3}$ ]] || fail "--shards takes a number of shards from 1 to 9999, not '$shards'"
[[ "$cpus" =~ ^[1-9][0-9]{0,2}$ ]] || fail "--cpus takes a number from 1 to 256, not '$cpus'"
[ "$cpus" -le 256 ] || fail "--cpus takes a number from 1 to 256, not '$cpus'"
[ -n "$out" ] || fail "--out DIR is needed"
for flag in "${sweep_flags[@]}"; do
  case "$flag" in
    --shard | --shard=* | --out | --out=* | --jobs | --jobs=*)
      fail "the script sets $flag itself (--shards, --out and --cpus are its own)" ;;
  esac
done

[ -n "$tessaro" ] || tessaro=$(command -v tessaro || true)
[ -n "$tessaro" ] || fail "no tessaro program on PATH; name it with --tessaro PATH"
[ -x "$tessaro" ] || fail "'$tessaro' is not a program"
command -v sbatch >/dev/null || fail "no sbatch on PATH (Debian: apt-get install slurm-client)"

# sbatch reads %x in --output as a pattern, and a line break would split its command line.
plain_folder() {
  case "$1" in
    *%* | *\\* | *$'\n'*) fail "the folder '$1' has a '%', a backslash or a line break, which sbatch would read as a pattern" ;;
  esac
}
case "$out" in /*) plain_folder "$out" ;; *) plain_folder "$PWD/$out" ;; esac
mkdir -p -- "$out/shards" "$out/logs"
out=$(cd -- "$out" && pwd -P)
plain_folder "$out"
tessaro=$(cd -- "$(dirname -- "$tessaro")" && pwd -P)/$(basename -- "$tessaro")
script=$(cd -- "$(dirname -- "$0")" && pwd -P)/$(basename -- "$0")

# Flags, art pack, ConfigData and the shards' folder are checked here, before anything queues.
"$tessaro" sim --sweep "${sweep_flags[@]}" --shard "1/$shards" --out "$out/shards/shard-1" --check >/dev/null ||
  fail "tessaro refuses the sweep (above); nothing was submitted"
array=$(sbatch --parsable --job-name=tessaro-sweep --array="1-$shards" --cpus-per-task="$cpus" \
  --chdir="$out" --output="$out/logs/shard-%a.log" "${sbatch_options[@]}" \
  "$script" --run-shard "$tessaro" "$shards" "$out" "$cpus" "${sweep_flags[@]}")
array=${array%%;*}
[[ "$array" =~ ^[0-9]+$ ]] || fail "sbatch answered '$array' instead of a job id"
merge_wait=()
[ "$wait" = yes ] && merge_wait=(--wait)
echo "slurm-sweep: array job $array flies $shards shards into $out/shards"
set +e
merge=$(sbatch --parsable --job-name=tessaro-merge --dependency="afterok:$array" --kill-on-invalid-dep=yes \
  --chdir="$out" --output="$out/logs/merge.log" "${merge_wait[@]}" "${sbatch_options[@]}" \
  "$script" --run-merge "$tessaro" "$shards" "$out")
status=$?
set -e
echo "slurm-sweep: merge job ${merge%%;*} writes $out/sweep.*${merge_wait:+ (exit $status)}"
exit "$status"
