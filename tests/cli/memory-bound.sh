#!/bin/sh
# A hostile stream under a memory limit: a 40 MB line of ESC bytes between two networks, with
# the address space limited to 150 MB. The line must be refused (exit 1) with its echo
# shortened, the rows around it written, and the program must end normally, not abort.
# Then a list of 3,000,000 entries merged under a 20 MB limit: refused with a message when
# memory runs out, never aborted. Then --grep through a pipe under a 30 MB limit, over three
# lines of 40 MB each: one with its address first, one with it last, one without any: the
# first two written whole, the third left out. Then --lookup of a 70 MB list that is nearly
# all comments under an 80 MB limit: answered, though the room guessed from the list's size
# does not fit. Each run may take 60 s and write 64 MiB to
# each output (ulimit -f counts blocks of 512 bytes), the --grep run 128 MiB: it passes 80 MB on.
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
  (ulimit -v 150000 && ulimit -f 131072 &&
     exec timeout 60 "$cli" $flag - < "$work/input" > "$work/out" 2> "$work/err")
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
(ulimit -v 20000 && ulimit -f 131072 &&
   exec timeout 60 "$cli" --merge "$work/list" > "$work/out" 2> "$work/err")
status=$?
if [ "$status" -ne 1 ] || [ -s "$work/out" ] || [ "$(cat "$work/err")" != "sitomer-cli: Nedostatek paměti." ]; then
  echo "FAIL (merge): status $status (want 1), stderr:" >&2
  head -c 300 "$work/err" >&2
  exit 1
fi
# A question that answers by its status: running out is trouble (2), never "different".
(ulimit -v 20000 && ulimit -f 131072 &&
   exec timeout 60 "$cli" --diff /dev/null "$work/list" > "$work/out" 2> "$work/err")
status=$?
if [ "$status" -ne 2 ] || [ -s "$work/out" ] || [ "$(cat "$work/err")" != "sitomer-cli: Nedostatek paměti." ]; then
  echo "FAIL (diff): status $status (want 2), stderr:" >&2
  head -c 300 "$work/err" >&2
  exit 1
fi
printf '192.0.2.0/24\n' > "$work/grep-list"
head -c 40000000 /dev/zero | tr '\0' 'x' > "$work/filler"
{
  printf '192.0.2.1 '; cat "$work/filler"; echo
  cat "$work/filler"; echo ' 192.0.2.2'
  cat "$work/filler"; echo
} > "$work/log"
head -n 2 "$work/log" > "$work/want"
cat "$work/log" | (ulimit -v 30000 && ulimit -f 262144 && exec timeout 60 "$cli" --grep "$work/grep-list" > "$work/out" 2> "$work/err")
status=$?
if [ "$status" -ne 0 ] || [ -s "$work/err" ] || ! cmp -s "$work/out" "$work/want"; then
  echo "FAIL (grep): status $status (want 0), $(wc -c < "$work/out") bytes out" \
       "(want $(wc -c < "$work/want")), stderr:" >&2
  head -c 300 "$work/err" >&2
  exit 1
fi
# A labelled list of 70 MB that is nearly all comments, under an 80 MB limit: the room
# guessed from its size does not fit, and the list is read all the same.
awk 'BEGIN { for (i = 0; i < 1000000; i++)
               printf "# poznámka bez sítě, jen text k vyplnění řádku seznamu %07d\n", i
             print "10.0.0.0/8 ; Brno" }' > "$work/comments"
echo 10.1.2.3 | (ulimit -v 80000 && ulimit -f 131072 &&
  exec timeout 60 "$cli" --lookup "$work/comments" > "$work/out" 2> "$work/err")
status=$?
if [ "$status" -ne 0 ] || [ -s "$work/err" ] ||
   [ "$(cat "$work/out")" != "$(printf '10.1.2.3\t10.0.0.0/8\t%s:1000001\tBrno' "$work/comments")" ]; then
  echo "FAIL (lookup): status $status (want 0), stderr:" >&2
  head -c 300 "$work/err" >&2
  exit 1
fi
echo "a 40 MB line under a 150 MB address-space limit is refused, the stream goes on;"
echo "a list too large for a 20 MB limit is refused with a message (--diff: status 2);"
echo "40 MB lines under a 30 MB limit pass --grep whole; a list of comments larger than its"
echo "room guessed from its size is read under an 80 MB limit"
