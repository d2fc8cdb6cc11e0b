#!/usr/bin/env bash
# Runs a command while every core is kept busy, as on a loaded build machine:
#   scripts/busy.sh [--workers N] COMMAND...
# e.g. scripts/busy.sh bash scripts/test.sh
# One plain shell loop per core (N, default the number of cores) runs at normal priority until
# the command ends; the command's exit code is returned.
set -uo pipefail
workers=$(nproc)
if [ "${1:-}" = "--workers" ]; then workers=$2; shift 2; fi
if [ $# -eq 0 ]; then
  echo "usage: $0 [--workers N] COMMAND..." >&2
  exit 2
fi

pids=()
stop_workers() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
  pids=()
}
trap stop_workers EXIT
trap 'exit 130' INT TERM

for _ in $(seq 1 "$workers"); do
  # Output away from the command's: a worker must never hold a pipe open.
  bash -c 'while :; do :; done' </dev/null >/dev/null 2>&1 &
  pids+=($!)
done
echo "busy: $workers workers" >&2
"$@"
