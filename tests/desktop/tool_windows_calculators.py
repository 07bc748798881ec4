"""The calculators and Save As's "File Format Selection" as a person's hands meet them on the
desktop (window_hands.py): each opens clear of the tool bar and the menu bar; a letter and a digit
go into its first field or nowhere, Escape and the close box end it with the file as it was, and
in the format window nothing is written; the keypad's Enter there goes on to the file's name. One
run of the program; it quits with no unsaved change to ask about."""
import os

import desk
import steps
import window_hands as hands
from desk import check


def special(n):
    """Special > the n-th item below Simple Math."""
    return ("menu", 8) + tuple(["Down"] * n) + ("Return",)


WINDOWS = [
    ("simple math", ("key", "c"), r"^Simple math"),
    ("altitude and pressure", ("key", "a"), r"^Altitude and Pressure"),
    ("STP", ("key", "f"), r"^Flow System STP Converter"),
    ("partial pressures", ("key", "o"), r"^Oxygen and H₂O Partial Pressures"),
    ("dissolved oxygen", ("key", "w"), r"^Dissolved Oxygen Content of Water"),
    ("unit conversions", ("key", "u"), r"^Unit Interconversions"),
    ("ventilation", ("key", "v"), r"Vt, Vmin, Oxygen Extraction"),
    ("closed system", ("key", "r"), r"^Closed System Respirometry"),
    ("day of the year", ("key", "j"), r"^Day of the Year"),
    ("metabolism", ("key", "m"), r"^Resting Metabolism Estimates$"),
    ("expression evaluator", ("key", "e"), r"^Numeric Expression Evaluator"),
    ("simple regression", special(1), r"^Simple Regression"),
    ("altitude simulation", special(5), r"^Altitude Simulation Calculator"),
    ("minimum flowrates", special(9), r"Minimum Flowrate"),
    ("chamber washout", special(10), r"^Mixing Kinetics"),
    ("Q10", special(11), r"^Q10 Adjustment"),
    ("sun cycle", special(16), r"^Sun Cycle Calculator"),
]


FORMAT = r"^File Format Selection"
SAVE_PANEL = r"^Save Data File As"


def save_as_format(d, s):
    before = sorted(os.listdir(d.work))
    for keys in (("x", "5", "Escape"), "close box", ("KP_Enter",)):
        d.menu(2, "Down", "Down", "Down", "Down", "Return")   # File > Save As...
        d.wait_window(r"^Select Channels to Save")
        d.key("Return")
        w = d.wait_window(FORMAT)
        d.wait_keyboard(FORMAT)
        s.placed_clear("file format selection", w)
        if keys == "close box":
            d.close_box(w)
        else:
            d.key(*keys)
        d.wait_gone(FORMAT, 5)
        if keys == ("KP_Enter",):
            d.wait_window(SAVE_PANEL, 10)
            d.wait_keyboard(SAVE_PANEL)
            d.key("Escape")
            d.wait_gone(SAVE_PANEL, 10)
        d.wait_keyboard(steps.PLOT % 1)
        check(sorted(os.listdir(d.work)) == before, "%s in the format window wrote a file" % (keys,))
        s.unchanged("%s in Save As" % (keys,))         # the plot's title as it was


def body(d):
    s = hands.Scene(d)
    s.walk(WINDOWS)
    save_as_format(d, s)
    s.quit_unasked()


if __name__ == "__main__":
    desk.run(body, timeout=480)
