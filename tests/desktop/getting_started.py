"""The help book's Getting Started page walked on a fresh home by its own words: the program
started without a file (its opening picture cut short with a click), the first-file question
answered with "Kestrix Only" and the panel, the paged view, blocks set by two clicks on exact cases
(paging between them), the statistics window closed with Escape, the baseline picked on two blocks
with two clicks each and taken off with Baseline OK, VO2 computed through its windows with the flow
from channel 3, the statistics of the new channel with /min, the recording saved as text with Save
As, and the statistics reported to a text file with P. The text file holds the page's figures: the
corrected channel's mean over the mouse's second period and the VO2 channel's mean there; the report
holds the VO2 mean and its integrated total."""
import os
import shutil

import desk
import steps
from desk import check

STATS = r"^Descriptive Stats"


def page_and_column(plot, shown_case):
    """The page of the paged view and the column of the plot that show a case as the program
    numbers it (the data bar's "#"): one case a pixel, the first sample being case 2."""
    stored = shown_case - 1
    return stored // plot.w + 1, stored % plot.w


def block_by_clicks(d, page, first, last):
    """Step 2's way to a block on exact cases: the pages turned with the arrow keys to the first
    case, a click on it, the pages turned on to the last, a click on it. The page shown after."""
    plot = d.find(steps.PLOT % 1)
    for shown in (first, last):
        want, x = page_and_column(plot, shown)
        d.key(*(["Right"] * (want - page) + ["Left"] * (page - want)) or ["shift"])
        page = want
        d.click_in(plot, x, steps.TRACE_Y)
    return page


def statistics_per_minute(d, *keys):
    """B in the plot: Basic Descriptive Stats of the block, its rate unit /min clicked, the keys
    typed there, then Escape."""
    d.wait_keyboard(steps.PLOT % 1)
    d.key("b")
    stats = d.wait_window(STATS)
    d.click_in(stats, 140, 191)                          # rate unit /min
    d.wait_keyboard(STATS)
    d.key(*(keys + ("Escape",)))
    d.wait_gone(STATS)


def body(d):
    data = os.path.join(d.work, "my runs")
    os.makedirs(data)
    rec = os.path.join(data, "respirometry-run.KXdata")
    shutil.copy(desk.EXAMPLE, rec)

    # 1. Open: the opening picture, a click on it, the first-file question, the panel.
    qv = d.start()
    splash = d.wait_window(r"^  $", 30)
    d.click_in(splash, splash.w // 2, splash.h // 2)
    d.wait_window(r"^ ?Select the Type of File to Load", 20)
    d.key("Return")                                      # Kestrix Only
    steps.answer_panel(d, r"Kestrix-format file", rec)
    plot = d.wait_window(steps.PLOT % 1, 30)
    d.wait_keyboard(steps.PLOT % 1)

    # 2. The paged view with Return, a block on cases 3301 to 3600 by two clicks.
    d.key("Return")
    desk.wait_for("the plot's pages", lambda: "compressed" not in d.find(steps.PLOT % 1).name, 10)
    page = block_by_clicks(d, 1, 3301, 3600)
    d.wait_window(r"^Channel 1, O2 %; cases 3301 to 3600 \(N = 300\) $")

    # 3. Basic Descriptive Stats with B; closed with Escape.
    d.wait_keyboard(steps.PLOT % 1)
    d.key("b")
    d.wait_window(STATS)
    d.wait_keyboard(STATS)
    d.key("Escape")
    d.wait_gone(STATS)

    # 4. Baseline: Ctrl+B, Use Cursor: Start AND End, two blocks by two clicks each, Baseline OK.
    d.wait_keyboard(steps.PLOT % 1)
    d.key("ctrl+b")
    window = d.wait_window(r"^Baseline Correction")
    d.click_in(window, 118, 122 + 26 * 2 + 11)           # Use Cursor: Start AND End
    page = block_by_clicks(d, page, 3301, 3600)
    page = block_by_clicks(d, page, 6901, 7200)
    d.wait_keyboard(r"^Baseline Correction")
    d.key("Return")                                      # Baseline OK
    d.wait_gone(r"^Baseline Correction")

    # 5. VO2: the flow from a channel, No to positive-going, channels 1 and 3, Mode 1, Compute.
    d.wait_keyboard(steps.PLOT % 1)
    d.key("ctrl+y")
    first = d.wait_window(r"^Oxygen Consumption \(VO.\) $")
    d.click_in(first, 60, 93)                            # Get Flow Rate from Channel
    d.click_in(first, 285, 183)                          # No: deflections are not positive-going
    d.key("Return")                                      # Next...
    channels = d.wait_window(r"^Channels for O. and Flow")
    d.click_in(channels, 26, 32)                         # channel 1 for O2
    d.click_in(channels, 69, 68)                         # channel 3 for the flow
    d.wait_keyboard(r"^Channels for O. and Flow")
    d.key("Return")                                      # Next...
    d.wait_window(r"^Flow Configuration  \(Chambers\)")
    d.key("Return")                                      # Mode 1, Next...
    d.wait_window(r"^Oxygen Consumption \(VO.\) $")
    d.key("Return")                                      # Compute Gas Exchange
    desk.wait_for("the VO2 channel", lambda: steps.channels(d, 1) == 6)
    # The plot keeps the page the picks ended on.
    d.wait_keyboard(steps.PLOT % 1)
    check("compressed" not in d.find(steps.PLOT % 1).name, "the plot left its pages")
    block_by_clicks(d, page, 5401, 6000)
    d.wait_window(r"; cases 5401 to 6000 \(N = 600\) $")
    statistics_per_minute(d)

    # 6. Save As: every channel, Kestrix Text Format, a name in the recording's folder.
    copy = os.path.join(data, "corrected.KXtext")
    steps.save_as(d, copy, steps.TEXT_FORMAT)
    d.wait_file(copy)

    # 7. Results to a text file, then P in Basic Descriptive Stats of the same block.
    results = os.path.join(data, "results.txt")
    steps.send_results_to_text(d, results)
    statistics_per_minute(d, "p")
    # The whole recording saved in a format of the program's: Quit asks nothing.
    steps.quit_program(d, qv)
    report = open(results, encoding="utf-8", errors="replace").read()
    for words in ("Mean =  1.8458", "integrated total =  18.458"):
        check(words in report, "the report of step 7 holds no %r:\n%s" % (words, report))

    # The page's figures: the deflection's mean and the VO2 channel's mean over cases 5401..6000
    # (stored cases 5400..5999, rows 5401..6000 of the file).
    for channel, want, what in ((1, -0.32454, "the corrected O2 channel"), (6, 1.84583, "VO2; ml/min")):
        values = steps.text_channel(copy, channel, 6)[5400:6000]
        got = sum(values) / len(values)
        check(abs(got - want) <= 5e-4 * max(1, abs(want)), "%s: mean %g over cases 5401 to 6000, the page says %g" %
              (what, got, want))


if __name__ == "__main__":
    desk.run(body, timeout=240)
