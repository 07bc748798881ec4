#!/usr/bin/env bash
# Random frames (numbers with gaps, a time stamp column, names holding blanks and commas) written
# by pandas (to_csv with and without its index, with semicolons and decimal commas, with TABs,
# with blanks) and by R (write.csv, write.table, write.csv2); CleverCSV sniffs each file's
# separator. The import, taking its window's first choices, must cut each file where CleverCSV
# does and bring back the frame: every value, gap and name (test_datafiles'
# IndependentReaders test reads the list this run makes). QV_RANDOM_TABLES_SEED gives frames of
# one's own.
source "$(dirname "$0")/lib.sh" "$@"
need_pandas_and_r
"$PANDAS" -c "import clevercsv" 2>/dev/null || { echo "FAIL: no CleverCSV (scripts/bootstrap installs python3-clevercsv)"; exit 1; }
TESTS="${QV_BUILD_DIR:?the build folder}/tests/test_datafiles"
[ -x "$TESTS" ] || { echo "FAIL: no $TESTS"; exit 1; }
SEED="${QV_RANDOM_TABLES_SEED:-103}"

# The frames, pandas' files of them, and each frame for R as a plain TAB file.
"$PANDAS" - "$WORK" "$SEED" <<'PY' || { echo "FAIL: pandas could not write its frames"; exit 1; }
import sys, math, random
import numpy as np
import pandas as pd
work, seed = sys.argv[1], int(sys.argv[2])
rng = random.Random(seed)
names = ["O2 (%)", "CO2 (ppm)", "Temp \u00b0C", "flow, ml/min", "RH", "Na", "pressure", "VO2", "H2O (kPa)", "Chamber C"]
for i in range(16):
    columns = rng.randint(1, 5)
    rows = rng.randint(5, 40)
    # One column of decimal commas under a name holding a comma, in a file of semicolons that
    # holds none, reads as two columns of whole numbers as well: no such name in one column.
    chosen = rng.sample([n for n in names if columns > 1 or "," not in n], columns)
    frame = {}
    for name in chosen:
        decimals, scale = rng.randint(0, 4), rng.choice([1, 20, 400, 5000])
        value = scale * rng.uniform(0.5, 1.5) * rng.choice([1, 1, 1, -1])
        cells = []
        for k in range(rows):
            value += scale * rng.gauss(0, 0.02)
            cells.append(round(value, decimals) if columns == 1 or rng.random() > 0.07 else math.nan)
        frame[name] = cells
    d = pd.DataFrame(frame)
    # A row keeps one number at least: a row of blanks alone is no line pandas or R read.
    for k in range(rows):
        if d.iloc[k].isna().all():
            d.iloc[k, 0] = 1.5
    d.to_csv(f"{work}/truth_{i}.tsv", sep="\t", index=False, na_rep="nan")
    d.to_csv(f"{work}/forR_{i}.tsv", sep="\t", index=False, na_rep="NA")
    # The fields of a row: the frame's columns, a time stamp column perhaps, the index or R's
    # row names.
    width = columns
    if rng.random() < 0.3:
        d.insert(0, "when", pd.date_range("2024-05-01 10:00:00", periods=rows, freq="s"))
        width += 1
    d.to_csv(f"{work}/pandas_{i}.csv", index=False)
    d.to_csv(f"{work}/pandas_index_{i}.csv")
    d.to_csv(f"{work}/pandas_semicolon_{i}.csv", sep=";", decimal=",", index=False)
    d.to_csv(f"{work}/pandas_tab_{i}.txt", sep="\t", index=False)
    d.to_csv(f"{work}/pandas_space_{i}.txt", sep=" ", index=False)
    with open(f"{work}/widths.tsv", "a") as w:
        for name, more in (("pandas", 0), ("pandas_index", 1), ("pandas_semicolon", 0), ("pandas_tab", 0),
                           ("pandas_space", 0)):
            w.write(f"{name}_{i}\t{width + more}\n")
        for name in ("r_csv", "r_csv2"):
            w.write(f"{name}_{i}\t{columns + 1}\n")
        w.write(f"r_table_{i}\t{columns + 1}\t{columns}\n")
PY

Rscript -e '
work <- commandArgs(TRUE)[1]
for (i in 0:15) {
  d <- read.delim(file.path(work, sprintf("forR_%d.tsv", i)), check.names = FALSE, na.strings = "NA")
  write.csv(d, file.path(work, sprintf("r_csv_%d.csv", i)))
  write.table(d, file.path(work, sprintf("r_table_%d.txt", i)))
  write.csv2(d, file.path(work, sprintf("r_csv2_%d.csv", i)))
}
' "$WORK" || { echo "FAIL: R could not write its frames"; exit 1; }

# Each file beside CleverCSV's separator and its frame. Where CleverCSV's table has not the
# fields the writer wrote to a row (one column of decimal commas it cuts at those commas), the
# frame alone judges the import ("-" for the separator).
"$PANDAS" - "$WORK" <<'PY' || { echo "FAIL: CleverCSV"; exit 1; }
import sys, glob, os, re, collections
import clevercsv
work = sys.argv[1]
named = {",": "comma", ";": "semicolon", "\t": "TAB", " ": "space", "": "none"}
# The fields of a row, and of the names where they are fewer (R's write.table).
widths = {}
for line in open(f"{work}/widths.tsv").read().split("\n"):
    if line:
        f = line.split("\t")
        widths[f[0]] = (int(f[1]), int(f[2] if len(f) > 2 else f[1]))
wrong = 0
with open(f"{work}/files.tsv", "w") as out:
    for path in sorted(glob.glob(f"{work}/pandas_*") + glob.glob(f"{work}/r_*")):
        stem = os.path.splitext(os.path.basename(path))[0]
        frame = stem.rsplit("_", 1)[1]
        text = open(path, encoding="utf-8").read()
        dialect = clevercsv.Sniffer().sniff(text, verbose=False)
        sniffed = "-"
        if dialect is not None and dialect.delimiter in named:
            rows = list(clevercsv.reader(text.splitlines(), dialect))
            fields = collections.Counter(len(r) for r in rows[1:]).most_common(1)[0][0]
            if (fields, len(rows[0])) == widths[stem]:
                sniffed = named[dialect.delimiter]
        wrong += sniffed == "-"
        out.write(f"{path}\t{sniffed}\t{work}/truth_{frame}.tsv\n")
print(f"CleverCSV sniffed {sum(1 for _ in open(work + '/files.tsv'))} files; {wrong} of them cut otherwise than written")
PY

if QV_INDEPENDENT_READERS="$WORK/files.tsv" "$TESTS" --gtest_filter='IndependentReaders.*' >"$WORK/import.log" 2>&1 &&
    ! grep -q "SKIPPED" "$WORK/import.log"; then
  echo "every file imports at CleverCSV's separator with its frame"
else
  echo "FAIL: the import of the files pandas and R wrote"; grep -v "^\[ *\(RUN\|OK\) " "$WORK/import.log" | head -60
  FAILS=$((FAILS + 1))
fi

finish
