#!/usr/bin/env bash
# A menu pick that a waiting tool window takes is served before the next record: the records
# after it belong to the window the pick opens, and the tool window then goes on. Day of the
# Year picked in the scan dialog opens over it; Scale Results picked in the statistics window
# opens its dialog, and the window then reports. A pick the window does not take (another
# analysis, an edit) cannot be made while it waits.
source "$(dirname "$0")/lib.sh" "$@"

RECORDING="$WORK/run.KXdata"
RESULTS="$WORK/results.txt"
python3 -c "import kxdata, sys; kxdata.write_two_channel_run(sys.argv[1])" "$RECORDING"

head_events() {
  cat <<EVENTS
menu 80 3
save $RESULTS
mouse down 300 200 1000
mouse drag 450 200 1000
mouse up 600 200 1000
EVENTS
}

{
  head_events
  cat <<EVENTS
# Analyze > Minimum Value; Day of the Year picked in its dialog, then closed; the scan goes on
menu 3 2
menu 8 19
click 20
type 101 20
click 124
dialog 4 4
# Basic Descriptive Stats; Scale Results picked in it and closed; "P" reports, the close box
menu 3 1
menu 77 3
click 233
key 80
dialog 4 4
quit
EVENTS
} > "$WORK/picks.events"
run_events picks "$RECORDING"
expect_status 0 "menu picks the tool windows take"
require_file "$RESULTS" "results file"
expect_grep "BASIC STATS, CHANNEL 1" "$RESULTS" "the statistics reported after Scale Results picked in their window"

for pick in "3 6" "2 11"; do
  { head_events; printf 'menu 3 1\nmenu %s\n' "$pick"; } > "$WORK/refused.events"
  run_events refused "$RECORDING"
  expect_status 3 "menu $pick while the statistics window waits"
  expect_grep "cannot be chosen now" "$WORK/refused.err" "the run says menu $pick cannot be chosen"
done
finish
