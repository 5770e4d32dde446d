#!/usr/bin/env bash
# zorvane-sheet as a user runs it: exact output, exit status and error reporting.
set -uo pipefail
tool=${1:?path to zorvane-sheet}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect NAME STATUS EXPECTED_STDOUT -- ARGS... (standard input from $input)
expect() {
  local name=$1 status=$2 expected=$3
  shift 4
  printf '%s' "$input" | "$tool" "$@" >"$work/out" 2>"$work/err"
  local actual=$?
  if [ "$actual" != "$status" ] || ! cmp -s "$work/out" <(printf '%s' "$expected"); then
    echo "FAIL $name: status $actual (wanted $status), output:"; cat "$work/out"; cat "$work/err"
    failures=$((failures + 1))
  fi
  if [ "$status" = 2 ] && [ ! -s "$work/err" ]; then
    echo "FAIL $name: no error message"; failures=$((failures + 1))
  fi
}

input=$'{soc: 2}\n[C]Hello\n{eoc}\n\n{c: Repeat twice}\n{chorus}'
printf '%s' "$input" >"$work/song.txt"
expect "parse from standard input" 0 '{"parameters":[],"blocks":[{"type":"chorus","value":"2","content":[{"chords":[{"chord":"C","position":0,"offset":0,"offsetDebt":0}],"lyrics":"Hello"}]},{"type":"comment","value":"Repeat twice","marginBottom":false},{"type":"reference","reference":"chorus","value":null}],"chords":["C"],"containsHeader":true}
' -- parse
expect "parse a file, transposed down" 0 '{"parameters":[],"blocks":[{"type":"chorus","value":"2","content":[{"chords":[{"chord":"B","position":0,"offset":0,"offsetDebt":0}],"lyrics":"Hello"}]},{"type":"comment","value":"Repeat twice","marginBottom":false},{"type":"reference","reference":"chorus","value":null}],"chords":["B"],"containsHeader":true}
' -- parse --transpose -2 "$work/song.txt"

input=$'[C,G]la [Abm7/G#]\n{c: [x]}\n'
expect "transpose adds nothing" 0 $'[D][A]la [Bm7/B]\n{c: [x]}\n' -- transpose 2
expect "transpose by 0 keeps the text" 0 "$input" -- transpose 0 -
expect "transpose by 12 re-spells" 0 $'[C][G]la [G#m7/G#]\n{c: [x]}\n' -- transpose -12
expect "transpose a large number" 0 $'[D][A]la [Bm7/B]\n{c: [x]}\n' -- transpose 1000000000000000000010
input=''
expect "chord" 0 $'Cm7/H\n' -- chord Am7/G# --transpose 3
expect "chord respelled" 0 $'C#\n' -- chord Db
expect "no chord" 0 $'null\n' -- chord x

expect "transposition not an integer" 2 '' -- transpose 2.5
expect "option not an integer" 2 '' -- parse --transpose x
expect "missing file" 2 '' -- parse "$work/missing.txt"
expect "directory" 2 '' -- transpose 1 "$work"
expect "no command" 2 '' --
expect "unknown command" 2 '' -- render
expect "extra argument" 2 '' -- chord C D
grep -q "^Usage: zorvane-sheet" <("$tool" --help) || { echo "FAIL help"; failures=$((failures + 1)); }
grep -q "missing.txt" <("$tool" parse "$work/missing.txt" 2>&1) || { echo "FAIL error names the file"; failures=$((failures + 1)); }

[ "$failures" = 0 ] && echo "all zorvane-sheet checks passed"
exit $((failures > 0))
