"""A second recording opened beside the first, and blocks dragged on its plot at once, one after
the other: every drag makes its block (none is lost to a window shown beside the plot), the
keyboard stays with the plot the user works in, and the block instructions' close box closes
them at once."""
import os
import re
import shutil

import desk
import steps
from desk import check


def body(d):
    first = os.path.join(d.work, "first.KXdata")
    second = os.path.join(d.work, "second.KXdata")
    shutil.copy(desk.EXAMPLE, first)
    shutil.copy(desk.EXAMPLE, second)
    qv, _ = steps.open_recording(d, first)
    d.wait_window(r"^Setting Data Blocks")

    d.key("ctrl+o")
    d.wait_window(r"file \(with \.extension\) to open")
    d.type(second)
    d.key("Return")
    plot = d.wait_window(steps.PLOT % 2, 30)
    steps.all_on_screen(d)

    cases = 10800
    y = plot.y + steps.TRACE_Y
    for x0, x1 in ((300, 600), (400, 700), (500, 800), (200, 900)):
        d.drag(plot.x + x0, y, plot.x + x1, y)
        want = (x0 * cases // plot.w + 1, x1 * cases // plot.w + 1)
        desk.wait_for("the block dragged from x %d to %d (cases about %d to %d; windows %s)"
                      % (x0, x1, want[0], want[1], d.titles()), lambda: block_near(d, want, cases // plot.w), 15)
    check(re.search(steps.PLOT % 2, d.active()), "after the drags the keyboard is with %r, not the plot" % d.active())
    steps.all_on_screen(d)

    # The instructions of the first file's plot: its close box.
    d.key("ctrl+o")
    d.wait_window(r"file \(with \.extension\) to open")
    third = os.path.join(d.work, "third.KXdata")
    shutil.copy(desk.EXAMPLE, third)
    d.type(third)
    d.key("Return")
    d.wait_window(steps.PLOT % 3, 30)
    instructions = d.wait_window(r"^Setting Data Blocks")
    d.close_box(instructions)
    d.wait_gone(r"^Setting Data Blocks", 5)
    check(qv.running(), "the program ended")
    steps.quit_program(d, qv)


def block_near(d, want, slack):
    w = d.find(r"^Channel 1, .*[Cc]ases")
    if not w:
        return False
    m = re.search(r"[Cc]ases\s*(\d+) to\s*(\d+)", w.name)
    return m and abs(int(m.group(1)) - want[0]) <= 2 * slack and abs(int(m.group(2)) - want[1]) <= 2 * slack


if __name__ == "__main__":
    desk.run(body)
