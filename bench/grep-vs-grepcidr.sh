#!/usr/bin/env bash
# Wall time of sitomer-cli --grep against grepcidr (Debian's grepcidr package) on the same
# generated server log (1,000,000 lines) and list (80,000 networks and addresses of both
# families), side by side in one run, after checking that both write the same lines:
# --grep as grepcidr -f, --count as grepcidr -c -f, and --invert as grepcidr -v -f once the
# lines without any address are left out (grepcidr -v writes only lines with an address;
# --invert, as grep -v, writes those too).
# Goal: each at most 0.5x grepcidr's wall time. Exit status 1 when it is missed.
# Usage: bench/grep-vs-grepcidr.sh PATH/TO/sitomer-cli   (LINES overrides the 1,000,000)
set -euo pipefail

cli=${1:?usage: $0 PATH/TO/sitomer-cli}
lines=${LINES:-1000000}
here=$(dirname "$0")
[ -x "$cli" ] || { echo "$0: $cli is not an executable" >&2; exit 1; }
command -v grepcidr >/dev/null || { echo "$0: grepcidr is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$here/generate-log.py" "$work/log" "$work/list" "$lines"
printf '0.0.0.0/0\n::/0\n' > "$work/everything"

"$cli" --grep "$work/list" "$work/log" > "$work/ours"
grepcidr -f "$work/list" "$work/log" > "$work/theirs"
cmp -s "$work/ours" "$work/theirs" ||
  { echo "$0: sitomer-cli --grep and grepcidr -f disagree on the lines" >&2; exit 1; }
[ "$("$cli" --grep "$work/list" --count "$work/log")" = "$(grepcidr -c -f "$work/list" "$work/log")" ] ||
  { echo "$0: sitomer-cli --count and grepcidr -c disagree" >&2; exit 1; }
"$cli" --grep "$work/list" --invert "$work/log" > "$work/ours-inverted"
grepcidr -v -f "$work/list" "$work/log" > "$work/theirs-inverted"
grepcidr -f "$work/everything" "$work/ours-inverted" | cmp -s - "$work/theirs-inverted" ||
  { echo "$0: sitomer-cli --invert and grepcidr -v disagree on the lines with an address" >&2
    exit 1; }
[ $(( $(wc -l < "$work/ours") + $(wc -l < "$work/ours-inverted") )) -eq "$lines" ] ||
  { echo "$0: --grep and --invert do not share the log's lines out" >&2; exit 1; }

# wall COMMAND...: the wall time in seconds of one run, output discarded.
wall() {
  local TIMEFORMAT='%R'
  { time "$@" > /dev/null; } 2>&1
}
min() { awk -v a="$1" -v b="$2" 'BEGIN { print (a < b ? a : b) }'; }

# The best of 5, the commands alternating so that a disturbance on a shared machine falls on
# each alike.
grep=9999 grepcidr=9999 count=9999 grepcidr_count=9999 invert=9999 grepcidr_invert=9999
for _ in 1 2 3 4 5; do
  grep=$(min "$(wall "$cli" --grep "$work/list" "$work/log")" "$grep")
  grepcidr=$(min "$(wall grepcidr -f "$work/list" "$work/log")" "$grepcidr")
  count=$(min "$(wall "$cli" --grep "$work/list" --count "$work/log")" "$count")
  grepcidr_count=$(min "$(wall grepcidr -c -f "$work/list" "$work/log")" "$grepcidr_count")
  invert=$(min "$(wall "$cli" --grep "$work/list" --invert "$work/log")" "$invert")
  grepcidr_invert=$(min "$(wall grepcidr -v -f "$work/list" "$work/log")" "$grepcidr_invert")
done

awk -v n="$lines" -v size="$(stat -c %s "$work/log")" -v entries="$(wc -l < "$work/list")" \
    -v g="$grep" -v gc="$grepcidr" -v c="$count" -v cc="$grepcidr_count" \
    -v i="$invert" -v ic="$grepcidr_invert" 'BEGIN {
  printf "== grep: %d generated log lines (%.0f MB), %d list entries (best of 5, alternating)\n",
    n, size / 1e6, entries
  printf "%-40s %.3f s\n", "grepcidr -f:", gc
  printf "%-40s %.3f s\n", "sitomer-cli --grep:", g
  printf "%-40s %.3f s\n", "grepcidr -c -f:", cc
  printf "%-40s %.3f s\n", "sitomer-cli --grep --count:", c
  printf "%-40s %.3f s\n", "grepcidr -v -f:", ic
  printf "%-40s %.3f s\n", "sitomer-cli --grep --invert:", i
  met = g <= 0.5 * gc && c <= 0.5 * cc && i <= 0.5 * ic
  printf "grep / grepcidr = %.2fx, --count %.2fx, --invert %.2fx  (goal <= 0.5x: %s)\n",
    g / gc, c / cc, i / ic, met ? "met" : "MISSED"
  exit !met
}'
