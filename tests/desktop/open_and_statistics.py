"""A new user's first steps: the program started without a file, the recording opened through
the file-type chooser and the open panel, results sent to a text file, a block dragged across the
plot and its descriptive statistics reported. The report names the cases under the two ends of
the drag. The label strip that names a channel button under the pointer goes with the
statistics window. Every window lies whole on the screen."""
import os
import re
import shutil

import desk
import steps
from desk import check


def body(d):
    rec = os.path.join(d.work, "run.KXdata")
    shutil.copy(desk.EXAMPLE, rec)
    results = os.path.join(d.work, "results.txt")
    qv = d.start()
    d.wait_window(r"^ ?Select the Type of File to Load", 60)
    d.key("Return")                                   # "Kestrix Only"
    d.wait_window(r"file \(with \.extension\) to open")
    d.type(rec)
    d.key("Return")
    plot = d.wait_window(steps.PLOT % 1, 30)
    steps.all_on_screen(d)

    steps.send_results_to_text(d, results)

    # The whole recording is in the plot's width: pixel x of the traces stands for case
    # trunc(x * cases / width).
    x0, x1 = 300, 700
    y = plot.y + steps.TRACE_Y
    d.wait_keyboard(steps.PLOT % 1)
    d.drag(plot.x + x0, y, plot.x + x1, y)
    d.wait_window(r"^Channel 1, .*[Cc]ases")
    steps.all_on_screen(d)
    check(re.search(steps.PLOT % 1, d.active()), "after the drag the focus is on %r, not on the plot" % d.active())

    d.menu(4, "Return")                               # Analyze > Basic Descriptive Stats
    stats = d.wait_window(r"^Descriptive Stats")
    steps.all_on_screen(d)
    d.move(stats.x + 77, stats.y + 268)               # channel button 2
    desk.wait_for("the label strip of channel 2", lambda: d.strips(), 10)
    d.key("p")
    d.close_box(stats)
    d.wait_gone(r"^Descriptive Stats")
    desk.wait_for("the label strip to go with the statistics window", lambda: not d.strips(), 5)
    steps.quit_program(d, qv)

    d.wait_file(results)
    report = open(results, encoding="utf-8", errors="replace").read()
    cases, width = 10800, plot.w
    first, last = x0 * cases // width, x1 * cases // width
    m = re.search(r"Cases\s*(\d+) to\s*(\d+)", report)
    check(m, "no block in the report:\n" + report)
    got = (int(m.group(1)) - 1, int(m.group(2)) - 1)
    slack = 2 * cases // width + 1
    check(abs(got[0] - first) <= slack and abs(got[1] - last) <= slack,
          "the report's block %s is not the dragged one, about %s" % (got, (first, last)))


if __name__ == "__main__":
    desk.run(body)
