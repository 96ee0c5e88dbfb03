#!/usr/bin/env bash
# Wall time of sitomer-cli --merge against iprange (Debian's iprange package) merging the same
# 1,000,000 generated IPv4 networks, side by side in one run, after checking that both give
# the same networks; and sitomer-cli merging a mixed IPv4/IPv6 list of the same size.
# Goal: sitomer-cli at most 0.25x iprange's wall time. Exit status 1 when it is missed.
# Usage: bench/merge-vs-iprange.sh PATH/TO/sitomer-cli   (LINES overrides the 1,000,000)
set -euo pipefail

. "$(dirname "$0")/against-iprange.sh"

python3 "$here/generate-list.py" "$lines" > "$work/ipv4"
python3 "$here/generate-list.py" --mixed "$lines" > "$work/mixed"

# iprange writes a single address without "/32"; sitomer-cli always writes the length.
"$cli" --merge "$work/ipv4" | sed 's#/32$##' > "$work/sitomer"
iprange "$work/ipv4" > "$work/iprange"
cmp -s "$work/sitomer" "$work/iprange" ||
  { echo "$0: sitomer-cli and iprange disagree on the merged networks" >&2; exit 1; }

# The best of 5, the three commands alternating so that a disturbance on a shared machine
# falls on each alike.
ours=9999 theirs=9999 mixed=9999
for _ in 1 2 3 4 5; do
  ours=$(min "$(wall "$cli" --merge "$work/ipv4")" "$ours")
  theirs=$(min "$(wall iprange "$work/ipv4")" "$theirs")
  mixed=$(min "$(wall "$cli" --merge "$work/mixed")" "$mixed")
done

awk -v n="$lines" -v o="$ours" -v t="$theirs" -v m="$mixed" 'BEGIN {
  printf "== merge: %d generated entries (best of 5, alternating)\n", n
  printf "%-40s %.3f s\n", "iprange, IPv4:", t
  printf "%-40s %.3f s\n", "sitomer-cli --merge, IPv4:", o
  printf "%-40s %.3f s\n", "sitomer-cli --merge, IPv4 and IPv6:", m
  met = o <= 0.25 * t
  printf "merge / iprange = %.2fx  (goal <= 0.25x: %s)\n", o / t, met ? "met" : "MISSED"
  exit !met
}'
