"""The Edit windows that change a channel's values, as a person's hands meet them on the desktop
(window_hands.py): placed clear of the tool bar and the menu bar; a letter and a digit do nothing
by themselves, Escape and the close box leave the file as it was. One run of the program; it
quits with no unsaved change to ask about."""
import desk
import window_hands as hands

WINDOWS = [
    ("smoothing", ("tool", "Smth"), r"^Nearest-Neighbor Smoothing"),
    ("integrate", ("tool", "integral"), r"^Integrate Over Time"),
    ("derivative", ("tool", "derivative"), r"^Take Derivative Over Time"),
    ("baseline", ("tool", "BsLn"), r"^Baseline Correction"),
    ("lag", ("tool", "lag"), r"^Lag Time Correction"),
    ("automatic spikes", ("tool", "Trim"), r"^Automatic Spike Removal"),
]


def body(d):
    s = hands.Scene(d)
    s.walk(WINDOWS)
    s.quit_unasked()


if __name__ == "__main__":
    desk.run(body, timeout=220)
