"""The channel picker of the multi-channel view at a laptop's scalings, for the runs of one screen
size each: at every scale the picker stands where it covers nothing of the program's: beside the
plot window when the screen has room for it (a window of its own, clear of the plot window's
frame), else in a column of the plot window's own frame, right of the plot and its controls. No
window that Compute VO2 and Compute VCO2 open (each taken with Return) meets it, and the keyboard
is with the plot after the set-up and after each computation. Each scale is one start of the
program on the same X server."""
import os
import shutil
import signal

import desk
import laptop_scale
import steps
import window_hands as hands
from desk import check

# The picker's background: the tool bar's blue-grey (26000, 34000, 42400 of 65535), as 8 bits.
PICKER_BLUE = (101, 132, 165)
WIDTH = 32  # logical pixels


def near(rgb, want, slack=6):
    return all(abs(a - b) <= slack for a, b in zip(rgb, want))


def docked_picker(d, plot, scale):
    """The picker docked in the plot window: its rectangle on the screen (left, top, right, bottom),
    found by its colour in the right column of the plot window's client area, or None. Its last
    column of pixels is its background from top to bottom (the buttons end a pixel short of it);
    the band under its "chn" holds no button either."""
    right = plot.x + plot.w
    width = int(round(WIDTH * scale))
    edge = d.pixels(right - 1, plot.y, 1, plot.h)
    blue = [i for i in range(plot.h) if near(tuple(edge[3 * i:3 * i + 3]), PICKER_BLUE)]
    if not blue:
        return None
    top, bottom = plot.y + blue[0], plot.y + blue[-1] + 1
    row = d.pixels(right - 2 * width, top + int(22 * scale), 2 * width, 1)
    xs = [i for i in range(2 * width) if near(tuple(row[3 * i:3 * i + 3]), PICKER_BLUE)]
    if not xs:
        return None
    return (right - 2 * width + xs[0], top, right, bottom)


def picker(d, scale):
    """('beside' or 'docked', its rectangle with any frame), once it is up."""
    def find():
        w = d.find(r"^ $")
        if w:
            return ("beside", d.outer(w))
        plot = d.find(steps.PLOT % 1)
        got = docked_picker(d, plot, scale) if plot else None
        return ("docked", got) if got else None
    return desk.wait_for("the channel picker", find, 15)


def clear_of(d, where, rect, what):
    """No window of the program but the plot and the picker meets the picker's rectangle."""
    for w in d.windows():
        if w.name == " " or w.name.startswith(("File ", "Plot Window")):
            continue
        check(not hands.overlap(d.outer(w), rect), "%s: %r %s lies over the picker %s %s" %
              (what, w.name, d.outer(w), where, rect))


def multiple_channels(d, scale):
    bar = d.wait_window(r"^Toolbar")
    places = laptop_scale.two_column_places() if bar.w > 120 * scale else hands.tool_places(89)
    x, y = places["MCh"]
    d.wait_keyboard(steps.PLOT % 1)
    d.click_in(bar, int(x * scale), int(y * scale))
    w6 = d.wait_window(r"^Multichannel Display")
    d.click_in(w6, int(100 * scale), int(20 * scale))  # "Use Standard Multichan Settings"
    d.wait_gone(r"^Multichannel Display")


def windows_in_turn(d, where, rect, key, titles, channels):
    """The computation started by `key`, each of its windows (by title) waited for, checked clear of
    the picker and taken with Return; then the new channel and the keyboard back with the plot."""
    d.wait_keyboard(steps.PLOT % 1)
    d.key(key)
    for title in titles:
        d.wait_window(title)
        d.wait_keyboard(title)
        clear_of(d, where, rect, key)
        d.key("Return")
    desk.wait_for("channel %d on the plot" % channels, lambda: steps.channels(d, 1) == channels)
    d.wait_keyboard(steps.PLOT % 1)


VO2 = [r"^Oxygen Consumption \(VO.\) $", r"^Channel for O", r"^Flow Configuration  \(Chambers\)",
       r"^Oxygen Consumption \(VO.\) $"]
VCO2 = [r"^CO. Production \(VCO", r"^Channel for CO", r"^Flow Configuration  \(Chambers\)",
        r"^Select Channel for VO. or %O", r"^CO. Production \(VCO.\) $"]


def dragged_by_its_title(d, scale):
    """The picker follows the plot window the person moves; dragged by its title (the "chn" band
    above its buttons) it stays where it was put, also when the strips are drawn again."""
    p = d.wait_window(r"^ $")
    plot = d.find(steps.PLOT % 1)
    top = d.frame(plot)[2]
    d.drag(plot.x + plot.w // 2, plot.y - top // 2, plot.x + plot.w // 2 - 100, plot.y - top // 2 + 60, steps=6)
    desk.wait_for("the plot window moved", lambda: d.find(steps.PLOT % 1).x != plot.x, 10)
    moved_plot = d.wait_window(steps.PLOT % 1)
    dx, dy = moved_plot.x - plot.x, moved_plot.y - plot.y
    p = desk.wait_for("the picker beside the moved plot", lambda: (lambda w: w if w and (w.x, w.y) == (p.x + dx, p.y + dy)
                                                                      else None)(d.find(r"^ $")), 10)
    x, y = p.x + p.w // 2, p.y + int(6 * scale)
    d.drag(x, y, x - 200, y + 150, steps=6)
    moved = desk.wait_for("the picker moved", lambda: (lambda w: w if w and (w.x, w.y) != (p.x, p.y) else None)(
        d.find(r"^ $")), 10)
    check(abs(moved.x - (p.x - 200)) <= 4 and abs(moved.y - (p.y + 150)) <= 4,
          "the picker dragged 200 left and 150 down went from %s to %s" % (p, moved))
    # Redraw (the tool bar's "Rdr") builds the picker anew: a new window, at the person's place.
    bar = d.wait_window(r"^Toolbar")
    places = laptop_scale.two_column_places() if bar.w > 120 * scale else hands.tool_places(89)
    d.click_in(bar, int(places["Rdr"][0] * scale), int(places["Rdr"][1] * scale))
    again = desk.wait_for("the picker built anew", lambda: (lambda w: w if w and w.wid != moved.wid else None)(
        d.find(r"^ $")), 10)
    check((again.x, again.y) == (moved.x, moved.y), "a redraw put the picker back from %s to %s" % (moved, again))
    d.wait_keyboard(steps.PLOT % 1)


def one_scale(d, scale, screen, drag=False):
    rec = os.path.join(d.work, "run %s.KXdata" % scale)
    shutil.copy(desk.EXAMPLE, rec)
    qv = d.start(rec, env={"QT_SCALE_FACTOR": str(scale)}, name="qv-%s" % scale)
    d.wait_window(steps.PLOT % 1, 30)
    multiple_channels(d, scale)
    where, rect = picker(d, scale)
    d.wait_keyboard(steps.PLOT % 1)
    plot = d.find(steps.PLOT % 1)
    if where == "beside":
        check(not hands.overlap(rect, d.outer(plot)), "at %s the picker %s lies over the plot window %s" %
              (scale, rect, d.outer(plot)))
    check(0 <= rect[0] and rect[2] <= screen[0] and rect[3] <= screen[1], "at %s the picker %s is off the screen" %
          (scale, rect))
    clear_of(d, where, rect, "the set-up")
    windows_in_turn(d, where, rect, "ctrl+y", VO2, 6)
    windows_in_turn(d, where, rect, "ctrl+g", VCO2, 7)
    check(picker(d, scale) == (where, rect), "at %s the picker moved during the computations" % scale)
    if where == "beside" and drag:
        dragged_by_its_title(d, scale)
    os.killpg(qv.proc.pid, signal.SIGTERM)
    qv.wait_exit("the program of scale %s to end" % scale)
    return where


def run_screen(screen, scales=(1.25, 1.5, 1.75, 2)):
    def body(d):
        places = [one_scale(d, s, screen, drag=(s == scales[0])) for s in scales]
        print("picker at %s: %s" % (screen, dict(zip(scales, places))))
    desk.run(body, timeout=300, screen=screen)
