#!/usr/bin/env bash
# Wall time of sitomer-cli --lookup against --grep, and of --grep --label against plain
# --grep, side by side in one run: --lookup of 1,000,000 addresses against a 1,000,000-entry
# list with nested entries beside --grep over the same addresses and list (finding the most
# specific entry is to cost no more than finding any), and --grep --label beside --grep on the
# --grep benchmark's log and list (bench/generate-log.py).
# Goals: --lookup at most 1.0x --grep; --grep --label at most 1.2x --grep. Exit status 1 when
# one is missed.
# Usage: bench/lookup-vs-grep.sh PATH/TO/sitomer-cli   (COUNT overrides the 1,000,000)
set -euo pipefail

cli=${1:?usage: $0 PATH/TO/sitomer-cli}
count=${COUNT:-1000000}
here=$(dirname "$0")
[ -x "$cli" ] || { echo "$0: $cli is not an executable" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$here/generate-nested.py" "$work/nested" "$work/addresses" "$count" "$count"
python3 "$here/generate-log.py" "$work/log" "$work/list" "$count"

# Every address is answered, and --grep selects the covered ones.
[ "$("$cli" --lookup "$work/nested" "$work/addresses" | wc -l)" -eq "$count" ] ||
  { echo "$0: --lookup did not answer every address" >&2; exit 1; }
[ "$("$cli" --lookup "$work/nested" "$work/addresses" | grep -vc $'\tnepokryta$')" -eq \
  "$("$cli" --grep "$work/nested" --count "$work/addresses")" ] ||
  { echo "$0: --lookup and --grep disagree on the addresses covered" >&2; exit 1; }
[ "$("$cli" --grep "$work/list" --label "$work/log" | wc -l)" -eq \
  "$("$cli" --grep "$work/list" "$work/log" | wc -l)" ] ||
  { echo "$0: --grep --label and --grep select other lines" >&2; exit 1; }

wall() {
  local TIMEFORMAT='%R'
  { time "$@" > /dev/null; } 2>&1
}
min() { awk -v a="$1" -v b="$2" 'BEGIN { print (a < b ? a : b) }'; }

# The best of 5, the commands alternating so that a disturbance on a shared machine falls on
# each alike.
lookup=9999 grep=9999 label=9999 plain=9999
for _ in 1 2 3 4 5; do
  lookup=$(min "$(wall "$cli" --lookup "$work/nested" "$work/addresses")" "$lookup")
  grep=$(min "$(wall "$cli" --grep "$work/nested" "$work/addresses")" "$grep")
  label=$(min "$(wall "$cli" --grep "$work/list" --label "$work/log")" "$label")
  plain=$(min "$(wall "$cli" --grep "$work/list" "$work/log")" "$plain")
done

awk -v n="$count" -v lk="$lookup" -v g="$grep" -v lb="$label" -v p="$plain" 'BEGIN {
  printf "== lookup: %d addresses, %d nested list entries; --grep log of %d lines (best of 5, alternating)\n",
    n, n, n
  printf "%-40s %.3f s\n", "sitomer-cli --grep (addresses):", g
  printf "%-40s %.3f s\n", "sitomer-cli --lookup (addresses):", lk
  printf "%-40s %.3f s\n", "sitomer-cli --grep (log):", p
  printf "%-40s %.3f s\n", "sitomer-cli --grep --label (log):", lb
  met = lk <= 1.0 * g && lb <= 1.2 * p
  printf "lookup / grep = %.2fx (goal <= 1.0x), grep --label / grep = %.2fx (goal <= 1.2x): %s\n",
    lk / g, lb / p, met ? "met" : "MISSED"
  exit !met
}'
