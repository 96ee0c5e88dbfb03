#!/usr/bin/env bash
# Whole-process time of sitomer-cli against Debian's ipcalc-ng on the same input.
# Goal: sitomer-cli is no slower. A ratio below 1 means sitomer-cli is faster. Exit status 1
# when a goal is missed.
# Usage: bench/cli-vs-ipcalc.sh PATH/TO/sitomer-cli   (RUNS, WARMUP override the counts)
set -euo pipefail

cli=${1:?usage: $0 PATH/TO/sitomer-cli}
runs=${RUNS:-1000}
warmup=${WARMUP:-100}
for tool in hyperfine ipcalc-ng; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is missing (scripts/install-deps bench)" >&2; exit 1; }
done
[ -x "$cli" ] || { echo "$0: $cli is not an executable" >&2; exit 1; }

csv=$(mktemp)
trap 'rm -f "$csv"' EXIT

missed=0

# compare LABEL "SITOMER ARGS" "IPCALC ARGS": missed becomes 1 when sitomer-cli is slower.
compare() {
  echo "== $1"
  # -N: run without a shell, so only the programs themselves are timed. "true" shows the
  # floor: the cost of starting any program that links libc dynamically.
  hyperfine -N --style basic --warmup "$warmup" --runs "$runs" --export-csv "$csv" \
    "$cli $2" "ipcalc-ng $3" true
  # CSV columns: command,mean,stddev,median,user,system,min,max (seconds).
  # Verdict on the medians; within 5% is a tie, below the noise of a shared machine.
  awk -F, 'NR == 2 { sm = $2; sd = $4; sn = $7 } NR == 3 { im = $2; id = $4; in_ = $7 }
    NR == 4 { fd = $4 }
    END {
      r = sd / id
      printf "start-up floor (true): median %.3f ms\n", fd * 1000
      printf "sitomer-cli / ipcalc-ng: median %.3f / %.3f ms = %.2f; mean %.2f; min %.3f / %.3f ms = %.2f -> %s\n",
        sd * 1000, id * 1000, r, sm / im, sn * 1000, in_ * 1000, sn / in_,
        (r < 0.95 ? "faster" : r <= 1.05 ? "no slower (tie within 5%)" : "SLOWER")
      exit r > 1.05
    }' "$csv" || missed=1
  echo
}

compare "dotted mask" "192.168.0.0 255.255.255.0" "192.168.0.0 255.255.255.0"
compare "prefix length" "10.1.2.3 /8" "10.1.2.3/8"
exit "$missed"
