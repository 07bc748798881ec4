"""Time-series, periodicity and stepped-sampling windows, Thermoregulatory Costs, the file-type
chooser and the questions on the way of other commands, as a person's hands meet them on the
desktop (window_hands.py): placed clear of the tool bar and the menu bar; a letter and a digit do
nothing by themselves, Escape and the close box end each window with the file as it was, Return
and the keypad's Enter press its outlined button, keys go to the field the person clicked. A
window that ends leaves nothing behind: Escape on the slope's "Time Units" ends the slope too, the
print's questions end without a page set-up, Running Average goes with its Done, the comments
strip goes with its close box. One run of the program; it quits with no unsaved change to ask
about."""
import re
import time

import desk
import steps
import window_hands as hands
from desk import check

SERIES = r"^Time Series Analysis"
PARAMETERS = r"^Periodicity Test Parameters"
RESULTS = r"Interval Test: Summary Plot of Correlations"
STEPPED = r"^Stepped Sampling"
STEP_PLOT = r"^Stepped Sample Plot"
SCATTER_PICK = r"^Select Channels for X and Y"

BASIC_SERIES = ("menu", 4) + ("Down",) * 9 + ("Right", "Return")   # Analyze > Time Series > Basic
STEPPED_SAMPLING = ("menu", 4) + ("Down",) * 9 + ("Right", "Down", "Return")
CHANGE_BLOCKS = hands.edit_menu(21, "Right", "Return")               # Change or Remove > Change Blocks

PERIODICITY_BUTTON = (521, 445)   # "Periodicity Analysis..." of the time-series window
STEP_PLOT_BUTTON = (209, 305)     # the stepped window's step plot and scatter plot buttons
SCATTER_BUTTON = (329, 305)

COSTS = r"^Estimated Thermoregulatory Costs"
COSTS_MENU = ("menu", 8) + ("Down",) * 14 + ("Return",)           # Special > Thermoregulatory Costs
OPTIONS = r"^Options For Energy Cost Calculations"
CHOOSER = r"^ Select the Type of File to Load"
PANEL = r"file .*to open:$"

# Fields of the costs window (client pixels): BMR is the first, mass the third.
BMR_FIELD = (575, 46, 40, 14)
MASS_FIELD = (575, 99, 40, 14)
OPTIONS_BUTTON = (520, 476)

WINDOWS = [
    ("stepped sampling", STEPPED_SAMPLING, STEPPED),
    ("change blocks while picking", CHANGE_BLOCKS, r"^Set Blocks"),
    ("thermoregulatory costs", COSTS_MENU, COSTS),
    ("file-type chooser to open", ("tool", "Open"), CHOOSER),
    ("file-type chooser to stack", ("tool", "Stack"), CHOOSER),
]


def from_window(d, parent, at, title, s):
    """A window opened by a button of another window; placed clear, with the keyboard."""
    d.click_in(d.find(parent), *at)
    w = d.wait_window(title, 10)
    d.wait_keyboard(title)
    s.placed_clear(title, w)
    return w


def ends(d, w, title, keys, back_to):
    """Keys (or the close box) end the window; the keyboard goes back to `back_to`."""
    if keys == "close box":
        d.close_box(w)
    else:
        d.key(*keys)
    d.wait_gone(title, 5)
    d.wait_keyboard(back_to)


def periodicity(d, s):
    series = s.open(BASIC_SERIES, SERIES)
    for keys in (("x", "5", "Escape"), "close box"):
        w = from_window(d, SERIES, PERIODICITY_BUTTON, PARAMETERS, s)
        ends(d, w, PARAMETERS, keys, SERIES)
    for keys in (("x", "5", "Escape"), "close box", ("KP_Enter",)):
        w = from_window(d, SERIES, PERIODICITY_BUTTON, PARAMETERS, s)
        d.key("Return")                                        # OK: the test runs
        w = d.wait_window(RESULTS, 20)
        d.wait_keyboard(RESULTS)
        s.placed_clear("periodicity results", w)
        ends(d, w, RESULTS, keys, SERIES)
    ends(d, series, SERIES, ("Escape",), steps.PLOT % 1)
    s.unchanged("the time series and its periodicity test")


def stepped(d, s):
    s.open(STEPPED_SAMPLING, STEPPED)
    for keys in ("close box", ("Escape",)):                    # the plot goes, the tool stays
        w = from_window(d, STEPPED, STEP_PLOT_BUTTON, STEP_PLOT, s)
        ends(d, w, STEP_PLOT, keys, STEPPED)
        check(d.find(STEPPED), "the step plot's %s ended Stepped Sampling" % (keys if keys == "close box" else "Escape"))
    for keys in (("x", "5", "Escape"), "close box"):
        w = from_window(d, STEPPED, SCATTER_BUTTON, SCATTER_PICK, s)
        ends(d, w, SCATTER_PICK, keys, STEPPED)
    d.key("KP_Enter")                                          # Done  -- Exit
    d.wait_gone(STEPPED, 5)
    s.unchanged("stepped sampling")


def slope_units(d, s):
    s.open(("tool", "dT"), r"^Time Units")
    d.key("Escape")
    d.wait_gone(r"^Time Units", 5)
    desk.wait_for("the slope window to go with its units", lambda: d.find(r"^Slope Over Time") is None, 5)
    s.unchanged("Escape on the slope's time units")


def print_image(d, s):
    """Escape or the close box in any of the print's questions (the options, the channels, the
    scaling) prints nothing: no page set-up follows."""
    question = r"^(Print File Image|Scaling Mode)"
    for keys in (("Escape",), "close box"):
        for nexts in range(3):
            w = s.open(("key", "ctrl+p"), r"^Print File Image")
            for _ in range(nexts):
                old = w.wid
                d.key("Return")
                w = desk.wait_for("the print's next question", lambda: next(
                    (x for x in d.windows() if re.search(question, x.name) and x.wid != old), None), 5)
                d.wait_keyboard("^" + re.escape(w.name))
            if keys == "close box":
                d.close_box(w)
            else:
                d.key(*keys)
            desk.wait_for("the print to end", lambda: not d.find(question), 5)
            check(not d.find(r"Page Setup|^Print$"), "the printer was asked after %s in %r" % (keys, w.name))
            s.unchanged("the print's %s after %d questions" % (keys, nexts))


def running_average(d, s):
    plot = d.find(steps.PLOT % 1)
    s.open(("key", "ctrl+5"), r"^Running Average")
    for x in (400, 600):
        d.click_in(plot, x, steps.TRACE_Y)
    d.key("Return")                                            # "Done -- click to exit"
    d.wait_gone(r"^Running Average", 5)
    s.unchanged("running average")


def comments_strip(d):
    strip = d.wait_window(r"^COMMENTS for")
    d.close_box(strip)
    d.wait_gone(r"^COMMENTS for", 5)


def settled(d, window, rect):
    """The pixels of a rectangle once two looks a moment apart agree; None before."""
    first = d.pixels_in(window, *rect)
    time.sleep(0.2)
    return first if d.pixels_in(window, *rect) == first else None


def costs_and_chooser(d, s):
    # A click into the mass field and a digit: the digit is the mass's, the first field keeps its value.
    # (The first field's look is taken once the click has moved the keyboard away from it.)
    costs = s.open(COSTS_MENU, COSTS)
    d.click_in(costs, 580, 105)
    d.key("ctrl+a")
    bmr = desk.wait_for("the costs window to settle", lambda: settled(d, costs, BMR_FIELD), 5)
    mass = d.pixels_in(costs, *MASS_FIELD)
    d.type("7")
    desk.wait_for("the mass field to show the digit", lambda: d.pixels_in(costs, *MASS_FIELD) != mass, 5)
    check(d.pixels_in(costs, *BMR_FIELD) == bmr, "the digit typed into the mass field reached the BMR field")

    # The cost options (a window of Done alone, which reads its fields): Escape, the close box,
    # Return and Enter each go back to the costs.
    for keys in (("Escape",), "close box", ("Return",), ("KP_Enter",)):
        options = from_window(d, COSTS, OPTIONS_BUTTON, OPTIONS, s)
        ends(d, options, OPTIONS, keys, COSTS)
    d.key("Escape")
    d.wait_gone(COSTS, 5)
    s.unchanged("the costs' fields and options")

    # Return in the chooser is its outlined "Kestrix Only": the panel asks for the file; Escape
    # there opens nothing.
    s.open(("tool", "Open"), CHOOSER)
    d.key("Return")
    d.wait_window(PANEL, 10)
    d.wait_keyboard(PANEL)
    d.key("Escape")
    d.wait_gone(PANEL, 10)
    s.unchanged("the chooser's Return and the panel's Escape")


def body(d):
    s = hands.Scene(d)
    s.walk(WINDOWS)
    periodicity(d, s)
    stepped(d, s)
    slope_units(d, s)
    print_image(d, s)
    running_average(d, s)
    comments_strip(d)
    costs_and_chooser(d, s)
    s.quit_unasked()


if __name__ == "__main__":
    desk.run(body, timeout=480)
