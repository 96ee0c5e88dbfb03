#!/bin/sh
# A hostile stream under a memory limit: a 40 MB line of ESC bytes between two networks, with
# the address space limited to 150 MB. The line must be refused (exit 1) with its echo
# shortened, the rows around it written, and the program must end normally, not abort.
# Then a list of 3,000,000 entries merged under a 20 MB limit: refused with a message when
# memory runs out, never aborted.
# Usage: tests/cli/memory-bound.sh PATH/TO/sitomer-cli
set -u
cli=${1:?usage: $0 PATH/TO/sitomer-cli}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

{
  echo 10.0.0.1/8
  head -c 40000000 /dev/zero | tr '\0' '\033'
  echo
  echo 2001:db8::1/64
} > "$work/input"

for mode in table json; do
  flag=
  [ "$mode" = json ] && flag=--json
  (ulimit -v 150000 && exec "$cli" $flag - < "$work/input" > "$work/out" 2> "$work/err")
  status=$?
  if [ "$status" -ne 1 ] || [ -s "$work/err" ] || [ "$(wc -l < "$work/out")" -ne 3 ] ||
     ! grep -q '^10\.0\.0\.1/8 \|"input":"10\.0\.0\.1/8"' "$work/out" ||
     ! grep -q '1024 bajtů' "$work/out" || ! grep -q '2001:db8::1/64' "$work/out"; then
    echo "FAIL ($mode): status $status (want 1), $(wc -c < "$work/out") bytes out, stderr:" >&2
    head -c 300 "$work/err" >&2
    exit 1
  fi
done

awk 'BEGIN { for (i = 0; i < 3000000; i++) printf "10.%d.%d.%d/32\n", i / 65536 % 256, i / 256 % 256, i % 256 }' \
  > "$work/list"
(ulimit -v 20000 && exec "$cli" --merge "$work/list" > "$work/out" 2> "$work/err")
status=$?
if [ "$status" -ne 1 ] || [ -s "$work/out" ] || [ "$(cat "$work/err")" != "sitomer-cli: Nedostatek paměti." ]; then
  echo "FAIL (merge): status $status (want 1), stderr:" >&2
  head -c 300 "$work/err" >&2
  exit 1
fi
# A question that answers by its status: running out is trouble (2), never "different".
(ulimit -v 20000 && exec "$cli" --diff /dev/null "$work/list" > "$work/out" 2> "$work/err")
status=$?
if [ "$status" -ne 2 ] || [ -s "$work/out" ] || [ "$(cat "$work/err")" != "sitomer-cli: Nedostatek paměti." ]; then
  echo "FAIL (diff): status $status (want 2), stderr:" >&2
  head -c 300 "$work/err" >&2
  exit 1
fi
echo "a 40 MB line under a 150 MB address-space limit is refused, the stream goes on;"
echo "a list too large for a 20 MB limit is refused with a message (--diff: status 2)"
