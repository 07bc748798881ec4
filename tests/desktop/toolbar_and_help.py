"""The tool bar's close box moves it to its next place (left, below, above, left again); in each
place its frame covers neither the plot window's frame, so that the plot's menus stay within
reach of the mouse, nor any other window's (the comments' title and close box), and every window
lies whole on the screen. The help window opens in front with the keyboard, and its close box
closes it and gives the keyboard back to the plot."""
import os
import shutil

import desk
import steps
from desk import check


def overlap(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def body(d):
    rec = os.path.join(d.work, "run.KXdata")
    shutil.copy(desk.EXAMPLE, rec)
    qv, plot = steps.open_recording(d, rec)
    for place in ("below", "above", "left"):
        d.close_box(d.wait_window(r"^Toolbar"))
        bar = desk.wait_for("the tool bar " + place, lambda: settled_bar(d, place), 10)
        plot = d.wait_window(steps.PLOT % 1)
        check(not overlap(d.outer(bar), d.outer(plot)),
              "the tool bar %s (%s) covers the plot window (%s)" % (place, d.outer(bar), d.outer(plot)))
        for w in d.windows():
            check(w.wid in (bar.wid, plot.wid) or not overlap(d.outer(bar), d.outer(w)),
                  "the tool bar %s (%s) covers %r (%s)" % (place, d.outer(bar), w.name, d.outer(w)))
        steps.all_on_screen(d)
        if place == "above":
            # The plot's first menu, by the mouse, where its menu bar starts.
            d.wait_keyboard(steps.PLOT % 1)
            before = set(d.mapped())
            d.click_in(plot, 40, 10)
            desk.wait_for("the plot's first menu to open under the mouse", lambda: set(d.mapped()) - before, 5)
            d.key("Escape", "Escape")

    d.menu(9, "Return")                               # Help > Quorvelant Help
    help_window = d.wait_window(r"^Quorvelant Help")
    steps.all_on_screen(d)
    d.wait_keyboard(r"^Quorvelant Help", 3)
    d.close_box(help_window)
    d.wait_gone(r"^Quorvelant Help", 5)
    d.wait_keyboard(steps.PLOT % 1, 3)
    steps.quit_program(d, qv)


def settled_bar(d, place):
    bar = d.find(r"^Toolbar")
    plot = d.find(steps.PLOT % 1)
    if not bar or not plot:
        return None
    vertical = bar.h > bar.w
    if place == "left" and vertical:
        return bar
    if place == "below" and not vertical and bar.y > plot.y:
        return bar
    if place == "above" and not vertical and bar.y < plot.y:
        return bar
    return None


if __name__ == "__main__":
    desk.run(body)
