#!/usr/bin/env bash
# A ragged text file imported (rows shorter and longer than the header, a blank row, CR line
# ends), every column of its rows chosen, then saved in the own text format: the table is the
# count of fields most rows have, a row of another count is a case of gaps at its place (which of
# its values belongs to which column nothing tells, and none goes to another's channel), named in
# the caution after the import; the blank row is no case, and the rows of the table keep their
# values.
source "$(dirname "$0")/lib.sh" "$@"

EXAMPLE="$(cd "$(dirname "$0")/../.." && pwd)/resources/examples/respirometry-run.KXdata"
cp "$EXAMPLE" "$WORK/run.KXdata"
printf 'a1,b1,c1\r1,2,3\r4,5\r\r11\r6,7,8,9,10\r12,13,14\r15\r16,17\r18,19,20\r' > "$WORK/ragged.csv"

cat > "$WORK/import.events" <<EVENTS
# Import > Text: data from line 2, every column, the caution naming the rows read as gaps, then
# the file-data editor closed.
menu 74 2
open $WORK/ragged.csv
click 2
click 96
click 19
key 13
key 13
menu 1 7
click 233
click 2
click 7
save $WORK/imported.txt
quit
EVENTS
run_events import "$WORK/run.KXdata"
expect_status 0 "a ragged import saved as text"

python3 - "$WORK/imported.txt" <<'PY' || FAILS=$((FAILS + 1))
import sys
lines = open(sys.argv[1], "rb").read().decode("mac_roman").split("\r")
count, _, n = [s.strip() for s in lines[0].split(",")]
markers = int(lines[3 + int(n) + 1].strip())
first = 3 + int(n) + 2 + markers
# Entry 0 holds the first data row (1,2,3) and is not saved; cases 1.. follow, the blank row
# none of them. Three fields, as most rows have, are the table's columns.
g = None
want = [[g, g, g], [g, g, g], [g, g, g], [12, 13, 14], [g, g, g], [g, g, g], [18, 19, 20]]
if (int(count), int(n)) != (len(want), 3):
    sys.exit("FAIL: %s cases, %s channels" % (count, n))
for k, row in enumerate(want, 1):
    got = [float(v) for v in lines[first + k - 1].split(",") if v.strip()]
    got = [None if v != v else v for v in got]
    if got != row:
        sys.exit("FAIL: case %d is %s, expected %s" % (k, got, row))
print("ragged rows: rows of another count are cases of gaps, the blank row no case")
PY

finish
