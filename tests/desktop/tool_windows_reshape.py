"""The Edit windows that reshape a file, as a person's hands meet them on the desktop
(window_hands.py): placed clear of the tool bar and the menu bar; a letter and a digit do nothing,
Escape and the close box leave the file as it was. A click into the plot while Crop File asks neither crops nor ends the question;
Return presses Cut Block's default button and the keypad's Enter Crop File's. A warning over
Scale to Block stays in front of it, and both in front of the plot, whichever the person clicks;
Escape from the plot ends the warning, then the window. One run of the program."""
import re

import desk
import steps
import window_hands as hands
from desk import check

CROP = hands.edit_menu(22)
CUT = hands.edit_menu(21, "Right", "Down", "Return")  # Change or Remove > Selective Block Removal

SCALE, SCALE_TITLE = hands.edit_menu(18), r"^ ?Set Scale to Block Limits"

WINDOWS = [
    ("crop", CROP, r"^Crop File"),
    ("cut block", CUT, r"^Cut Block"),
    ("re-arrange", hands.edit_menu(24), r"^Re-arrange Channels"),
    ("scale to block", SCALE, SCALE_TITLE),
    # Its Escape is Done: "x5" typed into the mass is refused, not taken as a mass of 0.
    ("edit file data", ("key", "ctrl+e"), r"^Channel labels", r"^Warning$"),
]


def samples(d):
    """The samples the plot's title names; None while the plot is being made again."""
    plot = d.find(steps.PLOT % 1)
    m = re.search(r"([\d,]+) samples", plot.name) if plot else None
    return int(m.group(1).replace(",", "")) if m else None


def drag_block(d, x0, x1):
    plot = d.wait_window(steps.PLOT % 1)
    d.wait_keyboard(steps.PLOT % 1)
    d.drag(plot.x + x0, plot.y + steps.TRACE_Y, plot.x + x1, plot.y + steps.TRACE_Y)
    w = d.wait_window(r"^Channel 1, .*[Cc]ases")
    return int(re.search(r"N =\s*(\d+)", w.name).group(1))


def warning_stays_in_front(d, s):
    scale = s.open(SCALE, SCALE_TITLE)
    d.field(scale, 130, 51, "x")                      # the upper limit, no number
    d.click_in(scale, 85, 161)                        # "OK - Set Scale": refused, the window stays
    warning = d.wait_window(r"^Scale to Block$", 5)
    plot = d.find(steps.PLOT % 1)
    for name, window, at in (("Scale to Block", scale, (300, 160)), ("the plot", plot, (40, hands.MENU_BAR + 6))):
        d.click_in(window, *at)
        desk.wait_for("the click into %s taken" % name, lambda: re.search(re.escape(window.name[:20]), d.active()), 5)
        desk.wait_for("the warning in front of Scale to Block, in front of the plot after a click into " + name,
                      lambda: d.in_front(warning, scale, plot), 5)
    d.key("Escape")                                   # from the plot: the warning's close box
    d.wait_gone(r"^Scale to Block$", 5)
    check(d.find(SCALE_TITLE), "Escape from the plot ended Scale to Block with its warning")
    d.key("Escape")
    d.wait_gone(SCALE_TITLE, 5)
    s.unchanged("Scale to Block's warning and Escape")


def body(d):
    s = hands.Scene(d)
    s.walk(WINDOWS)
    warning_stays_in_front(d, s)

    before = samples(d)
    n = int(re.search(r"n = (\d+)", s.block_title).group(1))
    crop = s.open(CROP, r"^Crop File")
    plot = d.find(steps.PLOT % 1)
    d.click_in(plot, 40, hands.MENU_BAR + 6)          # the data bar: no block is touched
    desk.wait_for("the plot to have the keyboard", lambda: re.search(steps.PLOT % 1, d.active()), 5)
    check(samples(d) == before and d.find(r"^Crop File"), "a click into the plot answered Crop File")
    d.close_box(crop)
    d.wait_gone(r"^Crop File", 5)
    s.unchanged("Crop File's close box after a click into the plot")

    s.open(CUT, r"^Cut Block")
    d.key("Return")                                   # Remove Block, from the entire file
    desk.wait_for("the block cut from the file", lambda: samples(d) == before - n, 10)
    n = drag_block(d, 450, 630)
    cut = samples(d)
    s.open(CROP, r"^Crop File")
    d.key("KP_Enter")                                 # OK to Crop
    desk.wait_for("the file cropped to the block", lambda: samples(d) == n, 10)
    check(cut > n, "the crop kept %d of %d samples" % (samples(d), cut))

    d.key("ctrl+q")
    warning = d.wait_window(r"^Data Loss Warning")
    d.click_in(warning, 170, 92)                      # "Do Not Save"
    status = s.qv.wait_exit("the program to quit")
    check(status == 0, "the program ended with status %d" % status)


if __name__ == "__main__":
    desk.run(body, timeout=480)
