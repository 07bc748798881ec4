#!/usr/bin/env bash
# Data frames written by pandas (a csv, a gap as an empty cell, inf) and by R (TAB-separated, NA,
# quoted names) imported with File > Import > Text and saved again with Save As as csv: pandas
# and R read each csv back with their own readers, every column a column of numbers, under its
# own name, with every value, gap and infinity where the frame had it; the csv of nine digits
# gives back every sample as the import read it, bit for bit.
source "$(dirname "$0")/lib.sh" "$@"

EXAMPLE="$(cd "$(dirname "$0")/../.." && pwd)/resources/examples/respirometry-run.KXdata"
cp "$EXAMPLE" "$WORK/run.KXdata"
# The readers of the data frames: pandas and R.
need_pandas_and_r

"$PANDAS" - "$WORK/frame.csv" <<'PY' || exit 1
import sys, math
import pandas as pd
nan, inf = math.nan, math.inf
frame = pd.DataFrame({
    "a": [1.5, 2.5, nan, 4.25, 5.0, 6.5],
    "O\u2082 (%)": [20.95, 20.9, 20.85, nan, nan, 20.7],
    "Temp, \u00b0C": [24.5, inf, 24.75, 25.0, -inf, 25.5],
    "1": [0.0, 0.0, 0.0, 7.0, 3.0, 1.0],
    "fine": [20.9483912, 1 / 3, 2 / 3, 1e-5 / 3, 12345.6789, -0.0],
})
frame.to_csv(sys.argv[1], index=False)
PY
Rscript -e '
d <- data.frame(a = c(1.5, NA, 3.25, 4), b = c(NA, NA, 0.125, -2), check.names = FALSE)
names(d) <- c("flow, ml/min", "\u00b5mol")
write.table(d, commandArgs(TRUE)[1], sep = "\t", row.names = FALSE, fileEncoding = "UTF-8")
' "$WORK/frame.tsv" || { echo "FAIL: R could not write its frame"; exit 1; }

cat > "$WORK/import.events" <<EVENTS
# Each frame imported (data from line 2, the names from line 1, every column), the file-data
# editor closed, and the recording saved as csv with nine digits for every sample (the box
# ticked for the first stays ticked for the second).
menu 74 2
open $WORK/frame.csv
click 2
click 19
key 13
menu 1 7
click 233
click 4
click 19
click 7
save $WORK/pandas data.csv
menu 74 2
open $WORK/frame.tsv
click 2
click 19
key 13
menu 1 7
click 233
click 4
click 7
save $WORK/r data.csv
quit
EVENTS
run_events import "$WORK/run.KXdata"
expect_status 0 "two frames imported and saved as csv"
require_file "$WORK/pandas data.csv" "csv of the pandas frame"
require_file "$WORK/r data.csv" "csv of the R frame"

"$PANDAS" - "$WORK" <<'PY' || FAILS=$((FAILS + 1))
import sys, math
import numpy as np
import pandas as pd
work = sys.argv[1]
for frame, saved in (("frame.csv", "pandas data.csv"), ("frame.tsv", "r data.csv")):
    want = pd.read_csv(f"{work}/{frame}", sep="\t" if frame.endswith("tsv") else ",")
    got = pd.read_csv(f"{work}/{saved}")
    if [c.strip() for c in got.columns] != list(want.columns):
        sys.exit(f"FAIL: {saved}: columns {list(got.columns)}, the frame's {list(want.columns)}")
    for c in got.columns:
        if got[c].dtype.kind not in "fi":
            sys.exit(f"FAIL: {saved}: column {c!r} reads as {got[c].dtype}, not as numbers")
    a, b = got.to_numpy(), want.to_numpy(dtype=float)
    if a.shape != b.shape or not np.array_equal(np.isnan(a), np.isnan(b)) or \
            not np.allclose(np.nan_to_num(a, posinf=1e300, neginf=-1e300), np.nan_to_num(b, posinf=1e300, neginf=-1e300), rtol=1e-6, atol=0):
        sys.exit(f"FAIL: {saved} reads as\n{got}\nthe frame was\n{want}")
    if not np.array_equal(a.astype(np.float32), b.astype(np.float32), equal_nan=True):
        sys.exit(f"FAIL: {saved}, of nine digits, does not give back every sample as a single:\n{got}")
print("pandas reads both csv files as the frames were")
PY

Rscript -e '
work <- commandArgs(TRUE)[1]
check <- function(frame, saved, sep) {
  want <- read.table(file.path(work, frame), sep = sep, header = TRUE, check.names = FALSE, encoding = "UTF-8")
  got <- read.csv(file.path(work, saved), check.names = FALSE, encoding = "UTF-8", strip.white = TRUE)
  if (!identical(trimws(names(got)), names(want))) stop(paste(saved, ": names", paste(names(got), collapse = "|")))
  if (!all(sapply(got, is.numeric))) stop(paste(saved, ": a column is not numeric"))
  if (!identical(is.na(as.matrix(got)), is.na(as.matrix(want)))) stop(paste(saved, ": gaps moved"))
  ok <- is.na(as.matrix(want)) | abs(as.matrix(got) - as.matrix(want)) <= 1e-6 * abs(as.matrix(want)) |
        as.matrix(got) == as.matrix(want)
  if (!all(ok)) stop(paste(saved, ": values differ"))
}
check("frame.csv", "pandas data.csv", ",")
check("frame.tsv", "r data.csv", "\t")
cat("R reads both csv files as the frames were\n")
' "$WORK" || { echo "FAIL: R"; FAILS=$((FAILS + 1)); }

finish
