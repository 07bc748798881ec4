"""Interactive spike removal as a person does it: the Spike Removal window stays in front of the
plot for as long as it is open, and every click on a spike in the plot repairs it at once, also
the first click after one on the window's own buttons. Saved as text, the spikes clicked are
gone and the one left alone is still there."""
import os

import desk
import kxdata
import steps
from desk import check

LEVEL, SPIKE = 20.95, 22.0
SPIKES = (100, 300, 500)
# The vertical tool bar at the plot's left: "Spk" is the first button of its fifth row.
SPIKE_BUTTON = (26, 105)
SPIKE_MODE = (40, 53)  # the "Spike Mode" radio button of the Spike Removal window


def stacking(d):
    """The window manager's windows, bottom to top."""
    out = d.x(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"])
    return [int(w, 16) for w in out.split("#", 1)[-1].replace(",", " ").split()] if "#" in out else []


def in_front(d, tool, plot):
    order = stacking(d)
    a, b = int(tool.wid), int(plot.wid)
    return a in order and b in order and order.index(a) > order.index(b)


def body(d):
    rec = os.path.join(d.work, "spikes.KXdata")
    kxdata.write(rec, 1000, [lambda k: SPIKE if k in SPIKES else LEVEL, lambda k: float(k % 5)])
    qv, plot = steps.open_recording(d, rec)
    check(plot.w >= 1000, "the plot is too narrow for one case a pixel: %d" % plot.w)
    bar = d.wait_window(r"^Toolbar")
    d.click_in(bar, *SPIKE_BUTTON)
    tool = d.wait_window(r"^Spike Removal")
    steps.all_on_screen(d)
    desk.wait_for("the Spike Removal window in front of the plot", lambda: in_front(d, tool, plot), 5)
    d.wait_keyboard(steps.PLOT % 1)

    # 1000 cases in a wider plot: case k under x = k.
    d.click_in(plot, SPIKES[0], steps.TRACE_Y)
    desk.wait_for("the window in front of the plot after a repair", lambda: in_front(d, tool, plot), 5)
    d.click_in(tool, *SPIKE_MODE)
    desk.wait_for("the plot to take the clicks again", lambda: in_front(d, tool, plot), 5)
    d.wait_keyboard(steps.PLOT % 1)
    d.click_in(plot, SPIKES[1], steps.TRACE_Y)
    desk.wait_for("the window in front of the plot after the second repair", lambda: in_front(d, tool, plot), 5)
    d.key("Return")
    d.wait_gone(r"^Spike Removal")

    saved = os.path.join(d.work, "repaired.txt")
    steps.save_as(d, saved, steps.TEXT_FORMAT)
    d.wait_file(saved)
    rows = steps.text_channel(saved, 1, 2)
    check(len(rows) in (1000, 1001), "%d rows saved" % len(rows))
    value = lambda k: rows[k - 1000 + len(rows) - 1]  # noqa: E731  (the rows may start at entry 0)
    for k in SPIKES[:2]:
        check(abs(value(k) - LEVEL) < 1e-4, "the spike at case %d was not repaired: %g" % (k, value(k)))
    check(abs(value(SPIKES[2]) - SPIKE) < 1e-4, "the spike at case %d was changed" % SPIKES[2])
    steps.quit_program(d, qv)


if __name__ == "__main__":
    desk.run(body)
