#!/usr/bin/env bash
# Throughput of sitomer-cli's stream and split against Python's standard ipaddress module
# doing the same per-line work, on the same generated lines, in one run.
# Goals, for IPv4 and for IPv6 lines alike: the stream at least 30x Python's lines per second
# and at least 1,000,000 lines/s; IPv4's split at least as fast as the stream, and IPv6's split
# at least as fast per line as IPv4's (in JSON, as IPv4's split goal is set; the table's ratio
# is shown beside it). Exit status 1 when a goal is missed.
# Usage: bench/cli-stream.sh PATH/TO/sitomer-cli   (LINES overrides the 1,000,000 lines)
set -euo pipefail

cli=${1:?usage: $0 PATH/TO/sitomer-cli}
lines=${LINES:-1000000}
here=$(dirname "$0")
[ -x "$cli" ] || { echo "$0: $cli is not an executable" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$here/generate-networks.py" "$lines" > "$work/networks"
python3 "$here/generate-networks.py" "$lines" ipv6 > "$work/networks6"

# Random addresses seldom carry an IPv4 address or a MAC address: the IPv6 sample adds one of
# each embedding (Teredo as RFC 4380's example), a modified EUI-64 identifier and the edges.
cat > "$work/embeddings6" <<'LINES'
2001:0:4136:e378:8000:63bf:3fff:fdd2/32
::ffff:192.0.2.1/96
64:ff9b::c000:201/96
2002:c000:201::1/48
fe80::211:22ff:fe33:4455/64
fe80::211:22ff:fe33:4455 /10
::/0
::1/128
LINES

# The same work gives the same bytes: both outputs must agree on a sample before timing.
for input in networks networks6; do
  head -n 20000 "$work/$input" > "$work/sample"
  if [ $input = networks6 ]; then cat "$work/embeddings6" >> "$work/sample"; fi
  "$cli" --json - < "$work/sample" > "$work/sitomer.json"
  python3 "$here/stream-ipaddress.py" < "$work/sample" > "$work/python.json"
  cmp -s "$work/sitomer.json" "$work/python.json" ||
    { echo "$0: sitomer-cli and the Python script disagree on the sample of $input" >&2; exit 1; }
done

# seconds INPUT COMMAND...: "wall cpu" seconds (cpu: user + system) of one run reading INPUT,
# output to /dev/null.
seconds() {
  local TIMEFORMAT='%R %U %S' input=$1 t
  shift
  t=$( { time "$@" < "$input" > /dev/null; } 2>&1 )
  echo "$t" | awk '{ printf "%.4f %.4f", $1, $2 + $3 }'
}
# best COUNT INPUT COMMAND...: the run with the shortest wall time of COUNT (the least
# disturbed on a shared machine).
best() {
  local count=$1 best="" t
  shift
  for _ in $(seq "$count"); do
    t=$(seconds "$@")
    best=$(awk -v a="$t" -v b="${best:-$t}" 'BEGIN { split(a, x, " "); split(b, y, " ");
      print (x[1] < y[1] ? a : b) }')
  done
  echo "$best"
}

# Half a billion lines would take minutes; /8 into /30 is 4,194,304 of them, and so is /106
# into /128.
split_lines=4194304
stream_json=$(best 5 "$work/networks" "$cli" --json -)
stream_table=$(best 5 "$work/networks" "$cli" -)
split_json=$(best 5 /dev/null "$cli" --json --split 30 10.0.0.0/8)
split_table=$(best 5 /dev/null "$cli" --split 30 10.0.0.0/8)
python=$(seconds "$work/networks" python3 "$here/stream-ipaddress.py")
stream6_json=$(best 5 "$work/networks6" "$cli" --json -)
stream6_table=$(best 5 "$work/networks6" "$cli" -)
split6_json=$(best 5 /dev/null "$cli" --json --split 128 2001:db8::/106)
split6_table=$(best 5 /dev/null "$cli" --split 128 2001:db8::/106)
python6=$(seconds "$work/networks6" python3 "$here/stream-ipaddress.py")

awk -v n="$lines" -v sn="$split_lines" -v sj="$stream_json" -v st="$stream_table" \
    -v pj="$split_json" -v pt="$split_table" -v py="$python" \
    -v sj6="$stream6_json" -v st6="$stream6_table" -v pj6="$split6_json" \
    -v pt6="$split6_table" -v py6="$python6" '
  function show(label, count, t,   x) {
    split(t, x, " ")
    printf "%-31s %10.0f lines/s wall (%.3f s), %10.0f lines/s CPU (%.3f s)\n", label,
      count / x[1], x[1], count / x[2], x[2]
    return count / x[1]
  }
  BEGIN {
    printf "== stream and split: %d generated lines, %d split lines (best of 5; Python one run)\n", n, sn
    rp = show("python3 ipaddress, JSON:", n, py)
    rs = show("sitomer-cli --json -:", n, sj)
    show("sitomer-cli - (table):", n, st)
    rj = show("sitomer-cli --json --split 30:", sn, pj)
    show("sitomer-cli --split 30:", sn, pt)
    printf "== IPv6: %d generated lines, %d split lines\n", n, sn
    rp6 = show("python3 ipaddress, JSON:", n, py6)
    rs6 = show("sitomer-cli --json -:", n, sj6)
    show("sitomer-cli - (table):", n, st6)
    rj6 = show("sitomer-cli --json --split 128:", sn, pj6)
    rt6 = show("sitomer-cli --split 128:", sn, pt6)
    split(pt, x, " "); rt = sn / x[1]
    g1 = rs / rp >= 30; g2 = rs >= 1000000; g3 = rj >= rs && rj >= 1000000
    g4 = rs6 / rp6 >= 30; g5 = rs6 >= 1000000; g6 = rj6 >= rj
    printf "IPv4 stream / Python = %.1fx  (goal >= 30x: %s)\n", rs / rp, g1 ? "met" : "MISSED"
    printf "IPv4 stream = %.0f lines/s  (goal >= 1000000: %s)\n", rs, g2 ? "met" : "MISSED"
    printf "IPv4 split (JSON) = %.0f lines/s  (goal >= the stream and >= 1000000: %s)\n", rj,
      g3 ? "met" : "MISSED"
    printf "IPv6 stream / Python = %.1fx  (goal >= 30x: %s)\n", rs6 / rp6, g4 ? "met" : "MISSED"
    printf "IPv6 stream = %.0f lines/s  (goal >= 1000000: %s)\n", rs6, g5 ? "met" : "MISSED"
    printf "IPv6 split / IPv4 split = %.2fx JSON  (goal >= 1x: %s); %.2fx table\n", rj6 / rj,
      g6 ? "met" : "MISSED", rt6 / rt
    exit !(g1 && g2 && g3 && g4 && g5 && g6)
  }'
