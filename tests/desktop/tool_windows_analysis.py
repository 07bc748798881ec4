"""Analysis, respirometry and file windows as a person's hands meet them on the desktop
(window_hands.py): placed clear of the tool bar and the menu bar; a letter and a digit do nothing
by themselves, Escape and the close box leave the file as it was. Keys go to the field the person
clicked: "2.5" typed into a limit of the statistics window is that limit, not channel 2 or 5.
One run of the program; it quits with no unsaved change to ask about."""
import desk
import window_hands as hands

WINDOWS = [
    ("VO2", ("tool", "VO2"), r"^Oxygen Consumption \(VO"),
    ("transformations", ("tool", "Transform"), r"^Transformations and Conversions"),
    ("file information", ("tool", "Info"), r"^Acquisition Data for"),
    ("descriptive statistics", ("tool", "Avg"), r"^Descriptive Stats"),
    ("time integration", ("tool", "tInt"), r"^Time Integration"),
    ("minimum", ("tool", "Min"), r"^Scan Interval"),
    ("event counting", ("tool", "eCnt"), r"^Event Counting"),
    ("time series", ("tool", "tSer"), r"^Time Series Analysis"),
]


def body(d):
    s = hands.Scene(d)
    s.walk(WINDOWS)

    stats = s.open(("tool", "Avg"), r"^Descriptive Stats")
    d.field(stats, 245, 214, "2.5")                   # the lower limit
    d.key("Escape")
    d.wait_gone(r"^Descriptive Stats", 5)
    s.unchanged("2.5 typed into a limit of the statistics")

    s.quit_unasked()


if __name__ == "__main__":
    desk.run(body, timeout=480)
