"""The analysis windows and their questions, in the table of inputs (inputs.py): Return and a click
on the outlined button lead to the same next window or end the window alike, with no stray window
(the label strip of a channel button the pointer rests on, after Return in a scan's duration);
Return in a results window that outlines no button does nothing; Escape and the close box end the
analysis with nothing computed, in a question without Cancel too (the regression's model, Most
Variable's choice), and "Cross-Channel Regression" goes with its tool. One run of the program."""
import desk
import inputs
from inputs import GONE, STAYS, Next, Row

MINIMUM = r"^Minimum Continuous Mean"
VARIABLE = r"^Most Variable Segment"
REGRESSION = r"^Cross-Channel Regression"
MOST_VARIABLE = ("menu", 4) + ("Down",) * 4 + ("Return",)          # Analyze > Most Variable...


def pointer_on_channel_one(d, w):
    """The pointer rests on the results' channel button 1 (where a person's hand may have left it)."""
    results = d.wait_window(MINIMUM)
    d.move(results.x + 62, results.y + 268)


def most_variables_choice(walk):
    """Most Variable, its duration taken by Return: the choice of slope or point to point, asked
    in a Scan Interval window of its own."""
    d = walk.d
    first = walk.s.open(MOST_VARIABLE, r"^Scan Interval")
    d.key("Return")
    w = desk.wait_for("the choice of slope or point to point",
                      lambda: next((x for x in d.windows() if x.name == "Scan Interval" and x.wid != first.wid), None), 10)
    d.wait_keyboard(r"^Scan Interval")
    return w


def regression_type(walk):
    """Regress Channels: X channel 1 and Y channel 2 picked, then the model asked."""
    d = walk.d
    pick = walk.s.open(("key", "ctrl+2"), r"^Select Channels to Regress")
    for at in ((20, 32), (63, 50), (265, 151)):      # X 1, Y 2, "Selections OK"
        d.click_in(pick, *at)
    w = d.wait_window(r"^Regression Type", 10)
    d.wait_keyboard(r"^Regression Type")
    return w


def regression_results(walk):
    d = walk.d
    regression_type(walk)
    d.key("Return")                                   # Done: linear
    w = d.wait_window(REGRESSION, 10)
    d.wait_keyboard(REGRESSION)
    return w


ROWS = [
    Row("descriptive statistics", ("tool", "Avg"), r"^Descriptive Stats", None, {"Return": STAYS}),
    Row("minimum: its duration", ("tool", "Min"), r"^Scan Interval", (268, 251),
        {"Return": Next(MINIMUM), "click": Next(MINIMUM)}, fill=pointer_on_channel_one, also_gone=(MINIMUM,)),
    Row("most variable: slope or point to point", most_variables_choice, r"^Scan Interval", (162, 111),
        {"Return": Next(VARIABLE), "click": Next(VARIABLE)}, also_gone=(VARIABLE,)),
    Row("regression: its model", regression_type, r"^Regression Type", (280, 126),
        {"Return": Next(REGRESSION), "click": Next(REGRESSION)}),
    Row("regression", regression_results, REGRESSION, (279, 246), {"Return": GONE, "click": GONE}),
    Row("asymptote", ("key", "ctrl+3"), r"^Asymptote Analysis", (60, 250), {"Return": STAYS, "click": STAYS},
        also_gone=(r"^Asymptote Results",)),
    Row("slope vs time: its units", ("tool", "dT"), r"^Time Units", (55, 22),
        {"Return": Next(r"^Slope Over Time"), "click": Next(r"^Slope Over Time")}),
]


def body(d):
    inputs.walk(d, ROWS)


if __name__ == "__main__":
    desk.run(body, timeout=480)
