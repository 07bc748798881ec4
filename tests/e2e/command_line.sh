#!/usr/bin/env bash
# A terminal's first questions, asked where there is no display: --help and --version are answered
# there and end at once; a real start without a display says so in one line and ends with a status
# of its own, rather than the toolkit's abort; an unknown option is told.
source "$(dirname "$0")/lib.sh" "$@"

# run_bare NAME ARGS...: the program with no display system named and no display to reach.
run_bare() {
  local name="$1"; shift
  env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY "$@" timeout 20 "$QV" "${ARGS[@]}" \
    >"$WORK/$name.out" 2>"$WORK/$name.err"
  STATUS=$?
}

ARGS=(--help); run_bare help
expect_status 0 "--help without a display"
expect_grep '^Usage: quorvelant \[FILE\.\.\.\]' "$WORK/help.out" "the usage line"
expect_grep 'QV_EVENTS' "$WORK/help.out" "the environment it reads"
example=$(grep -A1 '^The example recording' "$WORK/help.out" | tail -1 | sed 's/^ *//')
[ -s "$example" ] || { echo "FAIL: --help names the example recording at '$example', which is not there"; FAILS=$((FAILS + 1)); }

ARGS=(--version); run_bare version
expect_status 0 "--version without a display"
expect_grep '^Quorvelant [0-9][0-9.]* (built ' "$WORK/version.out" "the version line"

# A start: no display named, then one named that does not answer.
ARGS=(); run_bare none
expect_status 69 "a start without a display"
ARGS=(); run_bare gone DISPLAY=:77
expect_status 69 "a start on a display that does not answer"
for run in none gone; do
  [ "$(wc -l <"$WORK/$run.err")" -eq 1 ] || { echo "FAIL: $run: not one line:"; cat "$WORK/$run.err"; FAILS=$((FAILS + 1)); }
  expect_grep '^quorvelant: no display to show the windows on' "$WORK/$run.err" "the line of $run"
done
expect_grep '":77" does not answer' "$WORK/gone.err" "the display named"

ARGS=(--colour); run_bare unknown
expect_status 2 "an unknown option"
expect_grep 'unknown option "--colour"' "$WORK/unknown.err" "the option named"

finish
