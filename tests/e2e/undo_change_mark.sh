#!/usr/bin/env bash
# Undo puts back the change mark its copy was made with, so Quit still asks about what is left
# unsaved: (1) the derivative of channel 2 in place, then a spike sweep of channel 1 taken back
# with the spike window's Undo: the derivative stands, and Quit asks; (2) a spike sweep, Save,
# then Edit > Undo: the saved file holds the sweep the program no longer shows, and Quit asks;
# (3) Duplicate Channel and a new channel of integrals, each taken away by Undo: the file saved
# is the recording as it was, and Quit does not ask.
# Each run grabs the question (window 67) before answering "Do Not Save".
source "$(dirname "$0")/lib.sh" "$@"

RECORDING="$WORK/spiky.KXdata"
python3 - "$RECORDING" <<'PY'
import kxdata, sys
kxdata.write(sys.argv[1], 300, [lambda k: 50.0 if k in (100, 200) else 10.0, lambda k: float(k)])
PY

cat > "$WORK/two_edits.events" <<EVENTS
menu 2 14
click 2
click 123
menu 2 17
type 105 5
click 41
click 48
click 47
quit
shot 67 $WORK/asked_two_edits.png
click 2
EVENTS
run_events two_edits "$RECORDING"
expect_status 0 "derivative of channel 2, spike sweep of channel 1 undone, Quit"
[ -s "$WORK/asked_two_edits.png" ] || { echo "FAIL: Quit did not ask about the derivative left unsaved"; FAILS=$((FAILS + 1)); }

cp "$RECORDING" "$WORK/saved.KXdata"
cat > "$WORK/saved.events" <<EVENTS
menu 2 17
type 105 5
click 41
click 47
menu 1 6
menu 2 1
quit
shot 67 $WORK/asked_after_save.png
click 2
EVENTS
run_events saved "$WORK/saved.KXdata"
expect_status 0 "spike sweep, Save, Edit > Undo, Quit"
[ -s "$WORK/asked_after_save.png" ] || { echo "FAIL: Quit did not ask after an Undo of a saved edit"; FAILS=$((FAILS + 1)); }

cp "$RECORDING" "$WORK/added.KXdata"
# Edits are not logged in the comments here, so that the files saved can be compared whole.
cat > "$WORK/added.events" <<EVENTS
menu 2 34
menu 1 7
click 234
save $WORK/as-read.KXdata
menu 2 31
menu 2 1
menu 1 7
click 234
save $WORK/after-duplicate.KXdata
menu 2 13
click 126
click 123
menu 2 1
menu 1 7
click 234
save $WORK/after-integral.KXdata
menu 2 31
menu 2 1
quit
EVENTS
run_events added "$WORK/added.KXdata"
expect_status 0 "Duplicate, Undo, Integrate into a new channel, Undo, each saved; Duplicate, Undo, Quit without a question"
for f in after-duplicate after-integral; do
  cmp -s "$WORK/as-read.KXdata" "$WORK/$f.KXdata" || { echo "FAIL: Undo left an added channel in $f"; FAILS=$((FAILS + 1)); }
done

finish
