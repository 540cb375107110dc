#!/usr/bin/env bash
# The scale-out recipes of docs/simulator.md on a real cluster: a one-node Slurm
# cluster started by hand under a scratch folder (munged, slurmctld, slurmd, ports on
# 127.0.0.1), the documented job array with its afterok merge, then the same shards
# through GNU parallel. Each merged file must equal, byte for byte, one process that
# plays the same streams with --threads N. Needs root (the daemons run as root).
# usage: scripts/cluster-test.sh [BUILD_DIR]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
repo=$(cd "$(dirname "$0")/.." && pwd)
sim="$build/korvane-sim"
[ -x "$sim" ] || { echo "cluster test: no $sim (build first)"; exit 1; }
[ "$(id -u)" -eq 0 ] || { echo "cluster test: needs root"; exit 1; }

missing=()
for p in slurm-wlm munge parallel; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing missing packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" > "$build/cluster-apt.log" 2>&1 ||
    { cat "$build/cluster-apt.log"; exit 1; }
fi

# Small enough to take seconds: the recipes' shape is what is tested, not their size.
SHARDS=8
GAMES=160000
SEED=20261215

scratch=$(mktemp -d /tmp/korvane-cluster.XXXXXX)
pids=()
stop_daemons() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  done
  rm -rf "$scratch"
}
trap stop_daemons EXIT

fail() {
  echo "cluster test: $*"
  for log in "$scratch"/*.log "$scratch"/work/logs/*.log; do
    [ -f "$log" ] && { echo "--- $log"; tail -n 20 "$log"; }
  done
  exit 1
}

# A daemon's PID from its PID file, once it has written one.
wait_pid() {
  for _ in $(seq 100); do
    [ -s "$1" ] && kill -0 "$(cat "$1")" 2>/dev/null && { cat "$1"; return 0; }
    sleep 0.1
  done
  return 1
}

# Ports of our own, away from any other cluster on this machine.
base=$((20000 + $$ % 20000))
node=$(hostname -s)
cpus=$(nproc)

S=$scratch
mkdir -p "$S/state" "$S/spool" "$S/work/logs" "$S/work/shards" "$S/bin"
head -c 1024 /dev/urandom > "$S/munge.key"
chmod 400 "$S/munge.key"
munged --force --socket="$S/munge.socket.2" --key-file="$S/munge.key" --pid-file="$S/munged.pid" \
  --log-file="$S/munged.log" --seed-file="$S/munged.seed"
pids+=("$(wait_pid "$S/munged.pid")") || fail "munged did not start"

cat > "$S/slurm.conf" <<EOF
ClusterName=korvane
SlurmctldHost=$node(127.0.0.1)
SlurmctldPort=$base
SlurmdPort=$((base + 1))
AuthType=auth/munge
AuthInfo=socket=$S/munge.socket.2
CredType=cred/munge
SlurmUser=root
SlurmdUser=root
StateSaveLocation=$S/state
SlurmdSpoolDir=$S/spool
SlurmctldPidFile=$S/slurmctld.pid
SlurmdPidFile=$S/slurmd.pid
SlurmctldLogFile=$S/slurmctld.log
SlurmdLogFile=$S/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
MpiDefault=none
ReturnToService=2
SchedulerType=sched/backfill
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
NodeName=$node NodeAddr=127.0.0.1 CPUs=$cpus RealMemory=1000 State=UNKNOWN
PartitionName=korvane Nodes=$node Default=YES MaxTime=INFINITE State=UP
EOF
export SLURM_CONF=$S/slurm.conf
slurmctld -f "$S/slurm.conf" -i
pids+=("$(wait_pid "$S/slurmctld.pid")") || fail "slurmctld did not start"
slurmd -f "$S/slurm.conf" -N "$node"
pids+=("$(wait_pid "$S/slurmd.pid")") || fail "slurmd did not start"
for _ in $(seq 150); do
  sinfo -h -o %T 2>/dev/null | grep -qx idle && break
  sleep 0.2
done
sinfo -h -o %T | grep -qx idle || fail "the node never became idle ($(sinfo -h -o %T 2>&1))"

# The job array and the merge exactly as docs/simulator.md gives them, with the run
# made small: fewer shards and games.
ln -s "$sim" "$S/bin/korvane-sim"
export PATH="$S/bin:$PATH"
small() { sed -e "s/1000000000000/$GAMES/g" -e "s/256/$SHARDS/g" -e "s/20261215/$SEED/g"; }
awk '/^### A Slurm job array/{f=1} f&&/^```$/{n++; if(n==2) exit; next} f&&n==1' "$repo/docs/simulator.md" |
  small > "$S/work/shards.sh"
grep -q -- '--array=' "$S/work/shards.sh" || fail "no job array found in docs/simulator.md"
merge_line=$(grep -- '--dependency=afterok' "$repo/docs/simulator.md" | head -n 1 | small)
[ -n "$merge_line" ] || fail "no afterok merge found in docs/simulator.md"

cd "$S/work"
JOB=$(sbatch --parsable shards.sh) || fail "sbatch refused the job array"
merge_job=$(eval "${merge_line/sbatch /sbatch --parsable }") || fail "sbatch refused the merge"
for _ in $(seq 600); do
  [ -z "$(squeue -h -j "$JOB,$merge_job" 2>/dev/null)" ] && break
  sleep 0.2
done
[ -z "$(squeue -h -j "$JOB,$merge_job")" ] || fail "the jobs did not finish in two minutes"
scontrol show job "$merge_job" | grep -q 'JobState=COMPLETED' || fail "the merge job did not complete"
shards=$(ls shards | wc -l)
[ "$shards" -eq "$SHARDS" ] || fail "$shards shards written, not $SHARDS"

"$sim" --all-settings --games "$GAMES" --seed "$SEED" --threads "$SHARDS" --json > one.json
cmp par.json one.json || fail "the Slurm merge differs from --threads $SHARDS"
[ -s par.html ] || fail "the merge wrote no report"
echo "cluster test: Slurm job array of $SHARDS shards merged byte for byte like --threads $SHARDS"

# GNU parallel, on this host (the --sshloginfile of the documented line left out).
mkdir -p par && cd par
seq 1 "$SHARDS" | parallel -j "$cpus" \
  "korvane-sim --all-settings --games $GAMES --seed $SEED --shard {}/$SHARDS --json > shard-{}.json"
korvane-sim merge shard-*.json > par.json
cmp par.json ../one.json || fail "the GNU parallel merge differs from --threads $SHARDS"
echo "cluster test: GNU parallel shards merged byte for byte like --threads $SHARDS"
