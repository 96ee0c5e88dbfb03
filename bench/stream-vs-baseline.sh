#!/usr/bin/env bash
# Wall time of the IPv4 stream, as a table and as JSON, of this build against a baseline build
# of sitomer-cli, on the same generated 1,000,000 lines, side by side in one run: the two
# builds alternate, and the median of 9 runs of each is compared, after checking that both give
# the same bytes. Goal: this build at most 1.0x the baseline's wall time, in both forms. Exit
# status 1 when a goal is missed; without a baseline (BASELINE empty or no executable: a
# source tree without the history to build it) the comparison is skipped, not failed.
# Usage: bench/stream-vs-baseline.sh BASELINE_CLI NEW_CLI   (LINES overrides the 1,000,000,
# RUNS the 9)
set -euo pipefail

baseline=${1-}
cli=${2:?usage: $0 BASELINE_CLI NEW_CLI}
lines=${LINES:-1000000}
runs=${RUNS:-9}
here=$(dirname "$0")
[ -x "$cli" ] || { echo "$0: $cli is not an executable" >&2; exit 1; }
if [ -z "$baseline" ] || [ ! -x "$baseline" ]; then
  echo "== stream against the baseline: skipped, no baseline build (${baseline:-none given})"
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$here/generate-networks.py" "$lines" > "$work/networks"

# The same lines give the same bytes in both builds, in both forms.
for form in table json; do
  option=()
  [ $form = json ] && option=(--json)
  "$baseline" "${option[@]}" - < "$work/networks" > "$work/baseline.$form" || true
  "$cli" "${option[@]}" - < "$work/networks" > "$work/new.$form" || true
  cmp -s "$work/baseline.$form" "$work/new.$form" ||
    { echo "$0: the two builds disagree on the $form of the stream" >&2; exit 1; }
done
rm -f "$work"/baseline.* "$work"/new.*

# wall COMMAND...: the wall time in seconds of one run reading the lines, output discarded.
wall() {
  local TIMEFORMAT='%R'
  { time "$@" < "$work/networks" > /dev/null || true; } 2>&1
}

for _ in $(seq "$runs"); do
  wall "$baseline" - >> "$work/baseline-table"
  wall "$cli" - >> "$work/new-table"
  wall "$baseline" --json - >> "$work/baseline-json"
  wall "$cli" --json - >> "$work/new-json"
done
median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

awk -v n="$lines" -v r="$runs" -v bt="$(median "$work/baseline-table")" \
    -v nt="$(median "$work/new-table")" -v bj="$(median "$work/baseline-json")" \
    -v nj="$(median "$work/new-json")" 'BEGIN {
  printf "== stream against the baseline: %d generated IPv4 lines (median of %d, alternating)\n", n, r
  printf "%-32s %.3f s\n", "baseline - (table):", bt
  printf "%-32s %.3f s\n", "sitomer-cli - (table):", nt
  printf "%-32s %.3f s\n", "baseline --json -:", bj
  printf "%-32s %.3f s\n", "sitomer-cli --json -:", nj
  g1 = nt <= bt; g2 = nj <= bj
  printf "table / baseline = %.2fx  (goal <= 1.0x: %s)\n", nt / bt, g1 ? "met" : "MISSED"
  printf "JSON / baseline = %.2fx  (goal <= 1.0x: %s)\n", nj / bj, g2 ? "met" : "MISSED"
  exit !(g1 && g2)
}'
