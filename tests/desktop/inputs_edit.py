"""The Edit windows that change a channel, in the table of inputs (inputs.py): Return and a click
on the outlined button apply the window's work, the same on disk; Escape and the close box leave
the recording as it was. Change Blocks applies by Return or its button while blocks are still
picked, opened from the Edit menu as from the tool bar's block button. One run of the program."""
import desk
import inputs
import window_hands as hands
from inputs import APPLIES, AppliesAndStays, Row


def five(d, w):
    """The value 5, typed into the field that has the keyboard when the window opens."""
    d.key("ctrl+a")
    d.type("5")


def thirty_seconds(d, w):
    d.field(w, 160, 77, "30")                         # the lag in seconds


def zero_to_hundred(d, w):
    d.field(w, 136, 51, "100")                        # upper limit
    d.field(w, 136, 105, "0")                         # lower limit


CHANGE_BLOCKS = hands.edit_menu(21, "Right", "Return")

ROWS = [
    Row("change blocks", CHANGE_BLOCKS, r"^Set Blocks", (265, 67), {"Return": APPLIES, "click": APPLIES}, fill=five),
    Row("change blocks from the tool bar", ("tool", "block"), r"^Set Blocks", (265, 67),
        {"Return": APPLIES, "click": APPLIES}, fill=five),
    Row("smoothing", ("tool", "Smth"), r"^Nearest-Neighbor Smoothing", (255, 311),
        {"Return": APPLIES, "click": APPLIES}),
    Row("lag", ("tool", "lag"), r"^Lag Time Correction", (245, 311), {"Return": APPLIES, "click": APPLIES},
        fill=thirty_seconds),
    # Return sets the scale and closes; a click sets it and leaves the window for another (Done).
    Row("scale to block", hands.edit_menu(18), r"^ ?Set Scale to Block Limits", (85, 161),
        {"Return": APPLIES, "click": AppliesAndStays((295, 201))}, fill=zero_to_hundred),
]


def body(d):
    inputs.walk(d, ROWS)


if __name__ == "__main__":
    desk.run(body, timeout=480)
