# Sourced by the benchmarks of lists against iprange (Debian's iprange package), after
# "set -euo pipefail": their argument, the tools they need, a scratch folder and the timing.
# Sets cli (the sitomer-cli to time), lines (LINES, default 1,000,000), here and work.

cli=${1:?usage: $0 PATH/TO/sitomer-cli}
lines=${LINES:-1000000}
here=$(dirname "$0")
[ -x "$cli" ] || { echo "$0: $cli is not an executable" >&2; exit 1; }
command -v iprange >/dev/null || { echo "$0: iprange is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# wall COMMAND...: the wall time in seconds of one run, output discarded; a command that
# answers by its exit status (a diff: 1) is no failure here.
wall() {
  local TIMEFORMAT='%R'
  { time "$@" > /dev/null || true; } 2>&1
}
min() { awk -v a="$1" -v b="$2" 'BEGIN { print (a < b ? a : b) }'; }
