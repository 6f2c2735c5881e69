#!/usr/bin/env bash
# Flies a small sweep in one go and as a 4-task Slurm array job (scripts/slurm-sweep.sh) on a
# one-node cluster of its own, and checks that the merged files are the same bytes. The cluster
# is started here as root: munged with a key and socket of its own, slurmctld and slurmd on free
# ports with their state, spool and logs in a temporary folder, through a slurm.conf given by
# absolute path in SLURM_CONF; nothing system-wide is read or changed, and every daemon is
# stopped on the way out, failed or not. Without root or Slurm it says so and skips.
#
#   bash scripts/check-slurm.sh BUILD_DIR
set -euo pipefail

build=$(cd "${1:?usage: check-slurm.sh BUILD_DIR}" && pwd -P)
tessaro=$build/tessaro
here=$(cd "$(dirname "$0")" && pwd -P)
SHARDS=4
DEADLINE_SECONDS=240
# Each daemon runs under `timeout`, so even a check killed outright leaves none behind for long.
DAEMON_SECONDS=600
# Long enough for level 1 to be won: the files hold wins and losses. A pilot of its own and two
# reaction delays, which the shards must carry for the merge to match.
SWEEP=(--levels 1,8 --planes 0,3 --refit 0,5 --runs 2 --max-time 170 --pilot average,aim=8 --reactions 0,250)

skip() {
  echo "check-slurm: skipped: $*"
  exit 0
}

[ -x "$tessaro" ] || { echo "check-slurm: no tessaro in $build" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || skip "starting a Slurm cluster of its own needs root"
for program in munged slurmctld slurmd sbatch sinfo squeue scancel; do
  command -v "$program" >/dev/null || skip "no $program (apt-get install slurm-wlm munge, or bash scripts/install-deps.sh)"
done

work=$(mktemp -d /tmp/tessaro-slurm.XXXXXX)
chmod 0700 "$work"
pids=()
export SLURM_CONF=$work/slurm.conf

stop_cluster() {
  local status=$? pid
  trap - EXIT INT TERM
  if [ -f "$SLURM_CONF" ] && [ ${#pids[@]} -gt 1 ]; then
    scancel --quiet --full --name=tessaro-sweep >/dev/null 2>&1 || true
    scancel --quiet --full --name=tessaro-merge >/dev/null 2>&1 || true
  fi
  # Last started, first stopped: slurmd, then slurmctld, then munged. Each `timeout` leads a
  # process group of its own with its daemon, so one that does not stop is killed with it.
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    pid=${pids[i]}
    kill -TERM "$pid" 2>/dev/null || continue
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL -- "-$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  if [ "$status" -ne 0 ]; then
    for log in "$work"/log/*.log "$work"/out/logs/*.log; do
      [ -f "$log" ] && { echo "== $log"; tail -n 30 "$log"; }
    done
  fi
  rm -rf "$work"
  exit "$status"
}
trap stop_cluster EXIT
trap 'exit 130' INT TERM

# A TCP port nothing listens on, from a range of its own per try.
free_port() {
  local port
  for _ in $(seq 200); do
    port=$((20000 + RANDOM % 40000))
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || { echo "$port"; return 0; }
  done
  return 1
}

wait_for() {
  local what=$1 seconds=$2
  shift 2
  for _ in $(seq $((seconds * 10))); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "check-slurm: $what did not come up in $seconds s" >&2
  return 1
}

seconds_since() { awk -v a="$1" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }'; }

node_idle() { [ "$(sinfo --noheader --nodes=tessaro-node --format=%t 2>/dev/null)" = idle ]; }

start=$(date +%s.%N)
mkdir -p "$work"/{munge,state,spool,log,out}
chmod 0700 "$work/munge"
# A key of our own, readable by its owner only, as munged insists.
head -c 1024 /dev/urandom >"$work/munge/munge.key"
chmod 0400 "$work/munge/munge.key"
timeout "$DAEMON_SECONDS" munged --foreground --force --key-file="$work/munge/munge.key" --socket="$work/munge/munge.socket" \
  --pid-file="$work/munge/munged.pid" --log-file="$work/log/munged.log" --seed-file="$work/munge/munged.seed" \
  >"$work/log/munged-console.log" 2>&1 &
pids+=($!)
wait_for munged 10 test -S "$work/munge/munge.socket"

ctld_port=$(free_port)
slurmd_port=$(free_port)
while [ "$slurmd_port" = "$ctld_port" ]; do slurmd_port=$(free_port); done
host=$(hostname -s)
cat >"$SLURM_CONF" <<EOF
ClusterName=tessaro-check
SlurmctldHost=$host(127.0.0.1)
SlurmctldPort=$ctld_port
SlurmdPort=$slurmd_port
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$work/munge/munge.socket
StateSaveLocation=$work/state
SlurmdSpoolDir=$work/spool
SlurmctldPidFile=$work/slurmctld.pid
SlurmdPidFile=$work/slurmd.pid
SlurmctldLogFile=$work/log/slurmctld.log
SlurmdLogFile=$work/log/slurmd.log
PlugStackConfig=$work/plugstack.conf
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
SwitchType=switch/none
MpiDefault=none
SchedulerType=sched/backfill
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
SlurmdParameters=config_overrides
ReturnToService=2
MailProg=/bin/true
NodeName=tessaro-node NodeHostname=$host NodeAddr=127.0.0.1 CPUs=4 State=UNKNOWN
PartitionName=check Nodes=tessaro-node Default=YES MaxTime=10 State=UP
EOF
: >"$work/plugstack.conf"

# In the foreground, so their ids are ours to stop; what they print goes beside their logs.
timeout "$DAEMON_SECONDS" slurmctld -D -i >"$work/log/slurmctld-console.log" 2>&1 &
pids+=($!)
timeout "$DAEMON_SECONDS" slurmd -D -N tessaro-node >"$work/log/slurmd-console.log" 2>&1 &
pids+=($!)
wait_for "the node" 30 node_idle
echo "check-slurm: one-node cluster up in $(seconds_since "$start") s (ports $ctld_port, $slurmd_port)"

mkdir -p "$work/one"
t0=$(date +%s.%N)
"$tessaro" sim --sweep "${SWEEP[@]}" --out "$work/one/sweep" >"$work/one/table.txt"
one_run=$(seconds_since "$t0")
t1=$(date +%s.%N)
timeout "$DEADLINE_SECONDS" bash "$here/slurm-sweep.sh" --shards "$SHARDS" --out "$work/out" --tessaro "$tessaro" \
  --wait -- "${SWEEP[@]}"
slurm_run=$(seconds_since "$t1")
[ -z "$(squeue --noheader 2>/dev/null)" ] || { echo "check-slurm: jobs are left in the queue" >&2; squeue; exit 1; }

for ext in csv json html png; do
  cmp "$work/one/sweep.$ext" "$work/out/sweep.$ext" || { echo "check-slurm: sweep.$ext differs" >&2; exit 1; }
done
# The table names its files, which live in other folders here.
diff <(grep -v '^wrote ' "$work/one/table.txt") <(grep -v '^wrote ' "$work/out/logs/merge.log" | grep -v '^merge: ') ||
  { echo "check-slurm: the merged table differs" >&2; exit 1; }
echo "check-slurm: $SHARDS shards merged into the same sweep.csv, sweep.json, sweep.html and sweep.png as one run;" \
  "one run $one_run s, array job and merge $slurm_run s"
