#!/usr/bin/env bash
# A start after an instance killed while a save wrote into a file itself: the whole copy of the
# file that the save left beside it is named in a warning, once, and stays on the disk. The list is
# one an earlier version wrote (it notes no writing): the copy is found in its folder, once nobody
# has written it for an hour.
source "$(dirname "$0")/lib.sh" "$@"

lists="$XDG_DATA_HOME/Quorvelant/instances"
mkdir -p "$lists" "$WORK/runs"
printf 'as written' > "$WORK/runs/day1.KXdata"
printf 'as it was' > "$WORK/runs/day1.KXdata.quorvelant-backup-Ab12Cd"
touch -d '2 hours ago' "$WORK/runs/day1.KXdata.quorvelant-backup-Ab12Cd"
# The ended instance's list names the folder its saves wrote in; no instance holds it.
folder="$WORK/runs"
printf 'F%d:%s\n' "${#folder}" "$folder" > "$lists/ended"
touch -d '1 minute ago' "$lists/ended"

printf 'shot 1166 %s/warning.png\nkey 13\nquit\n' "$WORK" > "$WORK/first.events"
run_events first
expect_status 0 "the warning ended by Return, then Quit"
require_file "$WORK/warning.png" "picture of the warning naming the copy"
expect_grep "as it was" "$WORK/runs/day1.KXdata.quorvelant-backup-Ab12Cd" "the copy left for the person"

# Named once: the next start goes straight to the chooser.
printf 'shot 1166 %s/again.png\nquit\n' "$WORK" > "$WORK/second.events"
run_events second
if [ -s "$WORK/again.png" ]; then echo "FAIL: the copy was named again at the next start"; FAILS=$((FAILS + 1)); fi

finish
