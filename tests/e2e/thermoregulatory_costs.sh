#!/usr/bin/env bash
# Thermoregulatory costs end to end on a climate recording of two days, hourly: shade, sun,
# time of day and day of the year. One animal's costs stored as channel 5 and saved as text; then the
# species table run, its results file with two ticked results and the METADATA block.
source "$(dirname "$0")/lib.sh" "$@"

CLIMATE="$WORK/climate.KXdata"
python3 - "$CLIMATE" <<'PY'
import sys, kxdata
hour = lambda k: (k - 1) % 24
shade = lambda k: 8.0 + hour(k)
sun = lambda k: shade(k) + (4.0 if 6 < hour(k) <= 18 else 0.0)
kxdata.write(sys.argv[1], 48, [shade, sun, lambda k: float(hour(k)), lambda k: 172.0 + (k - 1) // 24],
             labels=["shade Ta", "sun Ta", "time of day", "day of year"], interval=3600.0)
PY

cat > "$WORK/single.events" <<EVENTS
# The time of day starts at 0: the start repair of a binary file gives it the next case's hour,
# and "Load Warning" says so.
key 13
shot 1000 $WORK/plot.png
menu 8 17
click 1
click 42
click 503
click 604
click 258
click 10
click 256
shot 4 $WORK/cost_window.png
click 257
shot 15 $WORK/label_window.png
click 1
click 259
menu 1 7
click 233
click 2
click 7
save $WORK/costs.txt
quit
EVENTS
run_events single "$CLIMATE"
expect_status 0 "one animal's costs stored and saved"
require_file "$WORK/costs.txt" "saved recording"
require_file "$WORK/cost_window.png" "picture of the cost window"
require_file "$WORK/label_window.png" "picture of the costs channel's label window"
python3 - "$WORK/costs.txt" <<'PY' || FAILS=$((FAILS + 1))
import sys, kxdata
rows = kxdata.text_rows(sys.argv[1], channels=5)
assert len(rows) == 48, "rows: %d" % len(rows)
expected = [0.06, 0.045, 0.03, 0.0205146, 0.0224211, 0.1875, 0.375] + [0.462 - 0.021 * h for h in range(12)] + \
           [0.1263209, 0.1675, 0.1675, 0.1675, 0.1675]
for k, row in enumerate(rows):
    cost = float(row.split(",")[4])
    if abs(cost - expected[k % 24]) > 1e-5:
        print("FAIL: channel 5 case %d holds %g, expected %g" % (k + 1, cost, expected[k % 24]))
        sys.exit(1)
PY

printf 'name,sun,Tb,C,LCT,BMR,torpor,minTb,diurnal\nA,yes,39,0.015,28,0.5,y,12,D\nC,yes,38,0,29,0.6,no,12,y\nB,no,37,0.02,30,0.8,no,12,n\n' \
  > "$WORK/species.csv"
cat > "$WORK/table.events" <<EVENTS
key 13
shot 1000 $WORK/plot.png
menu 8 17
click 1
click 42
click 503
click 604
click 258
click 10
click 255
open $WORK/species.csv
click 2
click 53
click 104
click 155
click 206
click 257
click 308
click 359
shot 999 $WORK/roles.png
click 600
shot 990 $WORK/choice.png
click 1
click 4
click 22
click 20
save $WORK/TregCosts.csv
click 259
quit
EVENTS
run_events table "$CLIMATE"
expect_status 0 "species table run and saved"
require_file "$WORK/TregCosts.csv" "results file"
python3 - "$WORK/TregCosts.csv" <<'PY' || FAILS=$((FAILS + 1))
import sys
lines = open(sys.argv[1]).read().split("\n")
assert lines[0] == "name,sun,Tb,C,LCT,BMR,torpor,minTb,diurnal,mean cost (w) ,X BMR,% at BMR", lines[0]
def near(text, want, tol):
    assert abs(float(text) - want) <= tol, (text, want)
a, c, b = (l.split(",") for l in lines[1:4])
near(a[9], 0.2372815, 2e-6); near(a[10], 1.4166, 1e-4); near(a[11], 16.667, 1e-3)
assert c[9:] == ["", "", ""], c
# The reader gives case 1's time of day 0 the next case's 1 (its start-of-array fix): the
# nocturnal B is active at 1 h as at midnight, so the mean is that of the tests' table.
near(b[9], 0.457463, 2e-6); near(b[10], 1.706951, 1e-5); near(b[11], 25, 1e-9)
assert lines[4] == "______________________" and lines[5] == "METADATA", lines[4:6]
assert lines[6] == "Climate data file = 'climate.KXdata'", lines[6]
assert lines[-1] == "" and lines[-2].startswith("Day length constant:"), lines[-2:]
PY

finish
