"""The calculators as a person's hands meet them on the desktop (window_hands.py): each opens clear
of the tool bar and the menu bar; a letter and a digit go into its first field or nowhere, Escape
and the close box end it with the file as it was. One run of the program; it quits with no
unsaved change to ask about."""
import desk
import window_hands as hands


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


def body(d):
    s = hands.Scene(d)
    s.walk(WINDOWS)
    s.quit_unasked()


if __name__ == "__main__":
    desk.run(body, timeout=220)
