#!/bin/sh
# What --grep holds is bounded, in every mode. 2 GB without a line break through a pipe,
# under a 30 MB address-space limit and a limit on the size of each file written (the
# temporary file that holds an undecided line's beginning, and the output): 65 MiB where
# lines are written, 1 MiB where none of a line's text is (--count, --check, --json), so a
# mode that held what it can never write is killed (SIGXFSZ). Each mode answers as grep
# would, except that a selected line longer than the 64 MiB held (with --invert) is refused
# with its FILE:LINE and the status is 2. Then, from a file and through a pipe: a line whose
# address comes after its first 64 MiB is refused with its number and the next lines are
# still written, one of 60 MiB whole; with --invert, so is a line longer than 64 MiB.
# Each run may take 120 s.
# Usage: tests/cli/grep-bound.sh PATH/TO/sitomer-cli
set -u
cli=${1:?usage: $0 PATH/TO/sitomer-cli}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

printf '192.0.2.0/24\n' > "$work/list"
long="Vybraný řádek nelze vypsat: je delší než 64 MiB."
late="Vybraný řádek nelze vypsat: adresa ze seznamu je v něm až za prvními 64 MiB."

# expect WHAT STATUS OUT ERR: the last run's status, output and standard error.
expect() {
  if [ "$status" -ne "$2" ] || [ "$(cat "$work/out")" != "$3" ] ||
     [ "$(cat "$work/err")" != "$4" ]; then
    echo "FAIL ($1): status $status (want $2), $(wc -c < "$work/out") bytes out, stderr:" >&2
    head -c 300 "$work/err" >&2
    echo >&2
    failed=1
  fi
}

# zeros BLOCKS OPTIONS...: --grep of 2 GB of NUL bytes under the limits, BLOCKS of 512 bytes.
zeros() {
  blocks=$1
  shift
  head -c 2G /dev/zero |
    (ulimit -v 30000 && ulimit -f "$blocks" &&
       exec timeout 120 "$cli" --grep "$work/list" "$@" > "$work/out" 2> "$work/err")
  status=$?
}

held=133120 # 65 MiB
none=2048   # 1 MiB
zeros $held;                             expect "plain" 1 "" ""
zeros $held --with-filename;             expect "--with-filename" 1 "" ""
zeros $none --count;                     expect "--count" 1 "0" ""
zeros $none --check;                     expect "--check" 1 "" ""
zeros $none --json;                      expect "--json" 1 "" ""
zeros $held --label;                     expect "--label" 1 "" ""
zeros $none --label --json;              expect "--label --json" 1 "" ""
zeros $held --invert;                    expect "--invert" 2 "" "(standardní vstup):1: $long"
zeros $held --invert --with-filename;    expect "--invert --with-filename" 2 "" \
                                           "(standardní vstup):1: $long"
zeros $none --invert --count;            expect "--invert --count" 0 "1" ""
zeros $none --invert --check;            expect "--invert --check" 0 "" ""
zeros $none --invert --json;             expect "--invert --json" 0 \
                                           '{"file":"-","line":1,"matched":[]}' ""

# A line selected at its start, then 2 GB: --json goes on through it for more addresses.
{ printf '192.0.2.1 '; head -c 2G /dev/zero; } |
  (ulimit -v 30000 && ulimit -f $none &&
     exec timeout 120 "$cli" --grep "$work/list" --json > "$work/out" 2> "$work/err")
status=$?
expect "--json, an address first" 0 '{"file":"-","line":1,"matched":["192.0.2.1"]}' ""

head -c 70000000 /dev/zero | tr '\0' 'x' > "$work/70MB"
head -c 60000000 /dev/zero | tr '\0' 'x' > "$work/60MB"
{
  echo 'before'; echo '192.0.2.1 first'
  cat "$work/70MB"; echo ' 192.0.2.1'
  echo '192.0.2.2 kept'
  cat "$work/60MB"; echo ' 192.0.2.3'
} > "$work/log"
{
  echo '192.0.2.1 first'
  echo '192.0.2.2 kept'
  cat "$work/60MB"; echo ' 192.0.2.3'
} > "$work/want"
{ echo '192.0.2.5 x'; echo 'short'; cat "$work/70MB"; echo; echo 'no address'; } > "$work/inverted"
# From a file (its lines counted again for the message) and through a pipe.
for input in file pipe; do
  name="$work/log" inverted="$work/inverted"
  [ $input = pipe ] && name="(standardní vstup)" inverted="(standardní vstup)"
  # run OPTION INPUT: --grep with OPTION (or none) of INPUT, as a file or through a pipe.
  run() {
    if [ $input = file ]; then
      (ulimit -v 30000 && ulimit -f $held &&
         exec timeout 120 "$cli" --grep "$work/list" $1 "$2" > "$work/out" 2> "$work/err")
    else
      cat "$2" | (ulimit -v 30000 && ulimit -f $held &&
         exec timeout 120 "$cli" --grep "$work/list" $1 > "$work/out" 2> "$work/err")
    fi
    status=$?
  }
  run "" "$work/log"
  if [ "$status" -ne 2 ] || ! cmp -s "$work/out" "$work/want" ||
     [ "$(cat "$work/err")" != "$name:3: $late" ]; then
    echo "FAIL (late address, $input): status $status (want 2), $(wc -c < "$work/out")" \
         "bytes out, stderr:" >&2
    head -c 300 "$work/err" >&2
    failed=1
  fi
  run --invert "$work/inverted"
  expect "--invert, a long line between short ones, $input" 2 "$(printf 'short\nno address')" \
    "$inverted:3: $long"
done

# Standard input a file already read from: its lines are numbered from where reading began.
{ echo 'read before'; cat "$work/log"; } > "$work/skipped"
(read -r skipped && ulimit -v 30000 && ulimit -f $held &&
   exec timeout 120 "$cli" --grep "$work/list" > "$work/out" 2> "$work/err") < "$work/skipped"
status=$?
if [ "$status" -ne 2 ] || ! cmp -s "$work/out" "$work/want" ||
   [ "$(cat "$work/err")" != "(standardní vstup):3: $late" ]; then
  echo "FAIL (late address, standard input read from): status $status (want 2), stderr:" >&2
  head -c 300 "$work/err" >&2
  failed=1
fi

[ "$failed" -eq 0 ] || exit 1
echo "--grep over 2 GB without a line break stays under 30 MB and its 64 MiB in every mode;"
echo "a line decided past 64 MiB is refused with its FILE:LINE, and the next lines written"
