#!/usr/bin/env bash
# Reading a plan of 1,000,000 networks: the planner's `--export list` of it to /dev/null (the
# whole program: reading, checking every network, building the tree, writing the list)
# against Python's json.load of the same file (parsing only, timed inside Python, so its
# start-up is not counted), side by side in one run, after checking that the plan is read
# back to the same bytes. Goal: at most 1.0x json.load's time. Exit status 1 when missed.
# Usage: bench/plan-vs-json.sh PATH/TO/PLANNER   (NETWORKS overrides the 1,000,000)
set -euo pipefail

planner=${1:?usage: $0 PATH/TO/PLANNER}
networks=${NETWORKS:-1000000}
here=$(dirname "$0")
[ -x "$planner" ] || { echo "$0: $planner is not an executable" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$here/generate-plan.py" "$networks" > "$work/plan.sitomer-plan" 2>/dev/null
"$planner" --export json "$work/plan.sitomer-plan" | cmp -s - "$work/plan.sitomer-plan" ||
  { echo "$0: the plan is not written back as it was read" >&2; exit 1; }

wall() {
  local TIMEFORMAT='%R'
  { time "$@" > /dev/null; } 2>&1
}
json_load() {
  python3 -c 'import json, sys, time
with open(sys.argv[1], encoding="utf-8") as f:
    start = time.perf_counter()
    json.load(f)
print("%.3f" % (time.perf_counter() - start))' "$1"
}
min() { awk -v a="$1" -v b="$2" 'BEGIN { print (a < b ? a : b) }'; }

# The best of 5, the two alternating so that a disturbance on a shared machine falls on each
# alike.
ours=9999 theirs=9999
for _ in 1 2 3 4 5; do
  ours=$(min "$(wall "$planner" --export list "$work/plan.sitomer-plan")" "$ours")
  theirs=$(min "$(json_load "$work/plan.sitomer-plan")" "$theirs")
done

size=$(stat -c %s "$work/plan.sitomer-plan")
awk -v n="$networks" -v s="$size" -v o="$ours" -v t="$theirs" 'BEGIN {
  printf "== plan file: %d networks, %.1f MB (best of 5, alternating)\n", n, s / 1e6
  printf "%-44s %.3f s\n", "Python json.load:", t
  printf "%-44s %.3f s\n", "sitomer-planner --export list > /dev/null:", o
  met = o <= t
  printf "plan read / json.load = %.2fx  (goal <= 1.0x: %s)\n", o / t, met ? "met" : "MISSED"
  exit !met
}'
