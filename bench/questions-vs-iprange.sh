#!/usr/bin/env bash
# The questions of address lists against iprange (Debian's iprange package), side by side in
# one run: sitomer-cli --count --merge of 1,000,000 generated IPv4 entries against iprange -C,
# and sitomer-cli --diff of two such lists (900,000 entries in common) against iprange --diff,
# after checking that both give the same count and the same networks, signs aside (iprange
# writes a lone address without "/32"); then
# sitomer-cli --overlaps of the 1,000,000 entries, its time and peak memory, and of a chain
# of 1,000,000 ranges where each overlaps the next.
# Goals: --count and --diff at most 1.0x iprange's wall time. Exit status 1 when one is missed.
# Usage: bench/questions-vs-iprange.sh PATH/TO/sitomer-cli   (LINES overrides the 1,000,000)
set -euo pipefail

. "$(dirname "$0")/against-iprange.sh"
[ -x /usr/bin/time ] || { echo "$0: /usr/bin/time (Debian's time package) is missing" >&2; exit 1; }

python3 "$here/generate-list.py" "$((lines + lines / 10))" > "$work/all"
head -n "$lines" "$work/all" > "$work/old"
tail -n "$lines" "$work/all" > "$work/new"
# A chain: each range shares its last address with the next one's first.
python3 -c 'import sys
n = int(sys.argv[1])
d = lambda v: f"{v >> 24}.{v >> 16 & 255}.{v >> 8 & 255}.{v & 255}"
sys.stdout.write("".join(f"{d(0x0A000000 + 2 * i)}-{d(0x0A000002 + 2 * i)}\n" for i in range(n)))' \
  "$lines" > "$work/chain"

# The same count of addresses: iprange -C writes "ENTRIES,ADDRESSES".
ours=$("$cli" --count --fields version,addresses --merge "$work/old" | awk '$1 == 4 { print $2 }')
theirs=$(iprange -C "$work/old" | cut -d, -f2)
[ "$ours" = "$theirs" ] ||
  { echo "$0: sitomer-cli counts $ours addresses, iprange $theirs" >&2; exit 1; }
# The same networks changed, in the same order, signs aside.
status=0
"$cli" --diff "$work/old" "$work/new" > "$work/changes" || status=$?
[ "$status" = 1 ] || { echo "$0: sitomer-cli --diff exits $status, not 1" >&2; exit 1; }
sed 's/^[-+]//; s#/32$##' "$work/changes" > "$work/sitomer"
iprange "$work/old" --diff "$work/new" > "$work/iprange" || true
cmp -s "$work/sitomer" "$work/iprange" ||
  { echo "$0: sitomer-cli and iprange disagree on what changed" >&2; exit 1; }

# The best of 5, the commands alternating so that a disturbance on a shared machine falls on
# each alike.
count=9999 countIprange=9999 diff=9999 diffIprange=9999
for _ in 1 2 3 4 5; do
  count=$(min "$(wall "$cli" --count --merge "$work/old")" "$count")
  countIprange=$(min "$(wall iprange -C "$work/old")" "$countIprange")
  diff=$(min "$(wall "$cli" --diff "$work/old" "$work/new")" "$diff")
  diffIprange=$(min "$(wall iprange "$work/old" --diff "$work/new")" "$diffIprange")
done
# --overlaps: its pairs, then the best of 3 of its wall time and peak resident memory.
pairs=$("$cli" --overlaps "$work/old" | wc -l || true)
overlaps=9999 memory=0
for _ in 1 2 3; do
  read -r seconds kilobytes < <(/usr/bin/time -f '%e %M' "$cli" --overlaps "$work/old" \
                                  2>&1 > /dev/null | tail -n 1)
  overlaps=$(min "$seconds" "$overlaps")
  memory=$kilobytes
done
chain=9999
for _ in 1 2 3; do
  chain=$(min "$(wall "$cli" --overlaps "$work/chain")" "$chain")
done

awk -v n="$lines" -v c="$count" -v ci="$countIprange" -v d="$diff" -v di="$diffIprange" \
    -v o="$overlaps" -v m="$memory" -v p="$pairs" -v ch="$chain" 'BEGIN {
  printf "== questions: %d generated IPv4 entries (best of 5, alternating)\n", n
  printf "%-44s %.3f s\n", "iprange -C:", ci
  printf "%-44s %.3f s\n", "sitomer-cli --count --merge:", c
  printf "%-44s %.3f s\n", "iprange --diff (two lists):", di
  printf "%-44s %.3f s\n", "sitomer-cli --diff (two lists):", d
  printf "%-44s %.3f s, %.0f MB peak, %d pairs (best of 3)\n", "sitomer-cli --overlaps:", o,
         m / 1024, p
  printf "%-44s %.3f s, %d pairs (best of 3)\n", "sitomer-cli --overlaps, a chain:", ch, n - 1
  countMet = c <= ci
  diffMet = d <= di
  printf "count / iprange -C = %.2fx  (goal <= 1.0x: %s)\n", c / ci, countMet ? "met" : "MISSED"
  printf "diff / iprange --diff = %.2fx  (goal <= 1.0x: %s)\n", d / di, diffMet ? "met" : "MISSED"
  exit !(countMet && diffMet)
}'
