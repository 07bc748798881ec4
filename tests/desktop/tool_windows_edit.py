"""The Edit windows that change a channel's values, as a person's hands meet them on the desktop
(window_hands.py): placed clear of the tool bar and the menu bar; a letter and a digit do nothing
by themselves, Escape and the close box leave the file as it was. While the baseline's cursor
pick is on, the plot takes the keys and the baseline window stays in front of it, in view. One run
of the program; it quits with no unsaved change to ask about."""
import desk
import steps
import window_hands as hands
from desk import check

WINDOWS = [
    ("smoothing", ("tool", "Smth"), r"^Nearest-Neighbor Smoothing"),
    ("integrate", ("tool", "integral"), r"^Integrate Over Time"),
    ("derivative", ("tool", "derivative"), r"^Take Derivative Over Time"),
    ("baseline", ("tool", "BsLn"), r"^Baseline Correction"),
    ("lag", ("tool", "lag"), r"^Lag Time Correction"),
    ("automatic spikes", ("tool", "Trim"), r"^Automatic Spike Removal"),
]


def stacked_above(d, upper, lower):
    """Whether the window manager stacks window `upper` above window `lower`."""
    frames = {}
    for w in (upper, lower):
        tree = d.x(["xwininfo", "-children", "-id", str(w.wid)])
        parent = [line for line in tree.splitlines() if "Parent window id:" in line]
        frames[w.wid] = int(parent[0].split()[3], 16) if parent else int(w.wid)
    top = d.x(["xwininfo", "-root", "-children"]).splitlines()
    order = [int(line.split()[0], 16) for line in top if line.strip().startswith("0x")]
    # xwininfo lists the root's children from the top of the stack down.
    return all(frames[w.wid] in order for w in (upper, lower)) and \
        order.index(frames[upper.wid]) < order.index(frames[lower.wid])


def cursor_pick_in_view(s):
    d = s.d
    w = s.open(("tool", "BsLn"), r"^Baseline Correction")
    d.click_in(w, 60, 185)                            # "Use Cursor: Start AND End"
    d.wait_keyboard(steps.PLOT % 1)
    plot = d.find(steps.PLOT % 1)
    desk.wait_for("the baseline window in front of the plot during the pick",
                  lambda: stacked_above(d, d.find(r"^Baseline Correction"), plot), 5)
    d.key("Escape")                                   # ends the pick with no line
    d.wait_keyboard(r"^Baseline Correction")
    d.key("Escape")
    d.wait_gone(r"^Baseline Correction", 5)
    s.unchanged("baseline: a cursor pick left by Escape")


def body(d):
    s = hands.Scene(d)
    s.walk(WINDOWS)
    cursor_pick_in_view(s)
    s.quit_unasked()


if __name__ == "__main__":
    desk.run(body, timeout=480)
