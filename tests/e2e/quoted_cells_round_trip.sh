#!/usr/bin/env bash
# Labels, a note and markers holding a tab, a comma, a quote or a semicolon: the recording opened
# (its start repair said in "Load Warning"), a statistics result sent to a spreadsheet file in
# the Excel (tab) form with a note and the file's name, the recording saved as csv with its
# marker column, the marker list exported with tabs; pandas and R read every file back with each
# cell in its column, and the program's own import takes the csv's labels back whole.
source "$(dirname "$0")/lib.sh" "$@"

need_pandas_and_r

# Channel 2 is an activity count that truly starts 0, 0, 0, 4: the start repair of a binary
# file gives it 4, 4, 4, 4, and says so.
RECORDING="$WORK/odd, \"run\".KXdata"
python3 - "$RECORDING" <<'PY'
import sys, kxdata
kxdata.write(sys.argv[1], 50, [lambda k: 20 + k / 8, lambda k: 0.0 if k < 3 else float(k % 7 + 1), lambda k: -k / 4],
             labels=["O2\t(%)", 'flow, "ml/min"', "T; deg C"],
             markers=[(10, ord(",")), (20, ord('"')), (30, 9), (40, ord("A"))])
PY

cat > "$WORK/export.events" <<EVENTS
# The start repair said once the arrays are in: grabbed, then Return.
shot 1166 $WORK/load warning.png
key 13
# File > Send Results To: > Spreadsheet...: User Note 1, Excel .txt Format, Channel and File, OK.
menu 80 2
click 7
click 9
click 5
click 20
save $WORK/results.txt
# A block, Basic Descriptive Stats, "P": the note asked for, then the statistics window closed.
mouse down 300 200 1000
mouse drag 450 200 1000
mouse up 600 200 1000
menu 3 1
key 80
type 1 cage 1	(tab), "quoted"; done
key 13
dialog 4 4
# Save As csv with the marker column.
menu 1 7
click 233
click 4
click 18
click 7
save $WORK/odd data.csv
# View > Markers > Export Markers: tabs, as the spreadsheet options now ask.
menu 82 5
save $WORK/markers.xls
quit
EVENTS
run_events export "$RECORDING"
expect_status 0 "the warning, the spreadsheet result, the csv and the marker list"
require_file "$WORK/load warning.png" "picture of the Load Warning"
require_file "$WORK/results.txt" "spreadsheet file"
require_file "$WORK/odd data.csv" "csv"
require_file "$WORK/markers.xls" "marker list"

"$PANDAS" - "$WORK" <<'PY' || FAILS=$((FAILS + 1))
import sys
import pandas as pd
work = sys.argv[1]
fails = []
d = pd.read_csv(f"{work}/odd data.csv")
labels = ["O2\t(%)", 'flow, "ml/min"', "T; deg C"]
if list(d.columns) != labels + ["Marker"]:
    fails.append(f"csv columns {list(d.columns)}")
elif len(d) != 51 or any(d[c].dtype.kind not in "fi" for c in labels):
    fails.append(f"csv rows {len(d)}, kinds {[d[c].dtype for c in labels]}")
else:
    counts = list(d['flow, "ml/min"'][:5])
    if counts != [4, 4, 4, 4, 5]:
        fails.append(f"counts {counts}: the start repair gives 4, 4, 4, 4")
    marks = {k: d["Marker"][k] for k in d.index if isinstance(d["Marker"][k], str)}
    if marks != {10: ",", 20: '"', 30: "\t", 40: "A"}:
        fails.append(f"csv markers {marks}")
m = pd.read_csv(f"{work}/markers.xls", sep="\t", keep_default_na=False)
if list(m.columns) != ["Case", "Elapsed time (min)", "Real time (h)", "Marker", "event type"] or \
        list(m["Marker"]) != [",", '"', "\t", "A"] or list(m["Case"]) != [11, 21, 31, 41]:
    fails.append(f"marker list\n{m}")
r = pd.read_csv(f"{work}/results.txt", sep="\t")
if len(r) != 1 or r["note#1"][0] != 'cage 1\t(tab), "quoted"; done' or r["Variable"][0] != "O2\t(%)" or \
        r["File"][0] != 'odd, "run".KXdata' or r["Channel"][0] != 1:
    fails.append(f"spreadsheet file\n{r.T}")
if fails:
    sys.exit("FAIL: pandas: " + "\nFAIL: pandas: ".join(fails))
print("pandas reads the csv, the marker list and the spreadsheet file with every cell in its column")
PY

Rscript -e '
work <- commandArgs(TRUE)[1]
d <- read.csv(file.path(work, "odd data.csv"), check.names = FALSE, encoding = "UTF-8")
labels <- c("O2\t(%)", "flow, \"ml/min\"", "T; deg C")
stopifnot(identical(names(d), c(labels, "Marker")), nrow(d) == 51, all(sapply(d[labels], is.numeric)))
stopifnot(identical(d$Marker[c(11, 21, 31, 41)], c(",", "\"", "\t", "A")), sum(d$Marker != "") == 4)
m <- read.delim(file.path(work, "markers.xls"), check.names = FALSE, encoding = "UTF-8", na.strings = character(0))
stopifnot(identical(m$Marker, c(",", "\"", "\t", "A")), identical(m$Case, c(11L, 21L, 31L, 41L)))
r <- read.delim(file.path(work, "results.txt"), check.names = FALSE, encoding = "UTF-8")
stopifnot(nrow(r) == 1, r[["note#1"]] == "cage 1\t(tab), \"quoted\"; done", r$Variable == "O2\t(%)",
          r$File == "odd, \"run\".KXdata")
cat("R reads the csv, the marker list and the spreadsheet file with every cell in its column\n")
' "$WORK" || { echo "FAIL: R"; FAILS=$((FAILS + 1)); }

# The program's own import: the three channel columns of the csv (boxes 21 to 23, data from
# line 2, names from line 1), saved again as csv, whose header holds the labels whole.
cat > "$WORK/import.events" <<EVENTS
key 13
menu 74 2
open $WORK/odd data.csv
click 2
click 95
click 21
click 22
click 23
click 19
key 13
menu 1 7
click 233
click 4
click 7
save $WORK/imported.csv
quit
EVENTS
run_events import "$RECORDING"
expect_status 0 "the csv imported and saved as csv again"
require_file "$WORK/imported.csv" "csv of the import"
python3 - "$WORK/imported.csv" <<'PY' || FAILS=$((FAILS + 1))
import csv, sys
rows = list(csv.reader(open(sys.argv[1], encoding="utf-8", newline="")))
if [c.rstrip() for c in rows[0]] != ["O2\t(%)", 'flow, "ml/min"', "T; deg C"] or len(rows) != 52:
    sys.exit(f"FAIL: the import's csv begins {rows[:2]}, {len(rows)} rows")
print("the import takes the labels back whole")
PY

finish
