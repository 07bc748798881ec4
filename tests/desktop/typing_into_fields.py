"""Keys typed into a field go into the field, in every kind of window that gives keys a meaning of
its own: a click into a field of the analysis windows (whose digits choose channels; Integrate Over
Time with its cumulative plot drawn beside it), the VO2 window (whose "/" and "?" open help), Scale
to Block and Set Blocks while blocks are picked on the plot (whose arrows page the plot), then "2.5"
typed there; the field reads back 2.5 (copied to the clipboard from the field itself), and the plot
kept its channel, data and block. Escape then leaves each window with nothing applied. One run of
the program."""
import desk
import window_hands as hands
from desk import check

# (name, how it opens, its title, the field's place in the window, a button that leads on or None)
WINDOWS = [
    ("event counting", ("tool", "eCnt"), r"^Event Counting", (87, 61), None),
    ("descriptive statistics", ("tool", "Avg"), r"^Descriptive Stats", (261, 214), None),
    ("time integration", ("tool", "tInt"), r"^Time Integration", (87, 61), None),
    ("selective integration", ("tool", "tInt"), r"^Selective Integration", (87, 61), (100, 221)),
    ("integrate block", ("tool", "sum"), r"^Integrate Over Time", (216, 120), None),
    ("VO2", ("tool", "VO2"), r"^Oxygen Consumption \(VO", (90, 238), None),
    ("scale to block", hands.edit_menu(18), r"^ ?Set Scale to Block Limits", (136, 51), None),
    ("set blocks while picking", hands.edit_menu(21, "Right", "Return"), r"^Set Blocks", (260, 23), None),
]


def body(d):
    s = hands.Scene(d)
    for name, how, title, at, switch in WINDOWS:
        w = s.open(how, title if not switch else r"^Time Integration")
        if switch:
            d.click_in(w, *switch)                # "Switch to Selective Integration"
            w = d.wait_window(title)
            d.wait_keyboard(title)
        d.click_in(w, *at)
        d.key("ctrl+a")
        d.type("2.5")
        got = d.field_text()
        check(got == "2.5", "%s: the field reads %r after 2.5 was typed into it" % (name, got))
        s.unchanged("%s: 2.5 typed into a field" % name)
        d.key("Escape")
        d.wait_gone(title, 5)
        s.unchanged("%s: Escape after typing" % name)
    s.quit_unasked()


if __name__ == "__main__":
    desk.run(body, timeout=480)
