"""Ctrl chords typed while a tool window waits are no commands on the file behind it, and the help
windows take the keyboard. With a channel duplicated (an edit Undo would take back) and a block
dragged: in Descriptive Stats, Ctrl+Z, Ctrl+A, Ctrl+T and Ctrl+3 leave the plot, its block and the
windows as they were, and Ctrl+2 shows channel 2 as the key 2 does; in Integrate Over Time, Ctrl+Z
leaves its cumulative plot up and the keyboard with the tool, so that Escape then ends the tool and
keeps the block; in Event Counting, Ctrl+Z, Ctrl+A and Ctrl+3 do nothing. Help > Quorvelant Help,
Help > Key to Toolbar Buttons and the tool bar's Key come in front with the keyboard: Return leaves
the page up and the plot as it was, and Escape closes it and gives the keyboard back to the plot.
The page that Event Counting's "/" opens takes the keyboard too, and its Escape leaves the tool up
with the keyboard. Ctrl+Q in Descriptive Stats ends it and quits through the unsaved-changes
question. One run of the program."""
import re

import desk
import steps
import window_hands as hands
from desk import check

HELP = r"^Quorvelant Help"


def others(d, beside=None):
    """The titles of the program's windows but the block window and the tool's plot beside it (whose
    titles name the channel shown)."""
    return sorted(t for t in d.titles() if not t.startswith("Channel ") and not (beside and re.search(beside, t)))


def chords(d, s, name, how, title, keys, beside=None):
    """Opens the tool, types the chords and then Ctrl+2, which shows channel 2 in the block window
    once the keys before it were taken; the tool, the windows beside it and the plot stay as they
    were, and the tool keeps the keyboard. Escape then ends the tool with the block kept."""
    w = s.open(how, title)
    if beside:
        d.wait_window(beside)
    before = others(d, beside)
    d.key(*["ctrl+" + k for k in keys] + ["ctrl+2"])
    d.wait_window(r"^Channel 2, ")
    check(others(d, beside) == before, "%s: the chords changed the windows: %s, not %s" % (name, others(d, beside), before))
    check(not beside or d.find(beside), "%s: the chords closed the window beside it: %s" % (name, d.titles()))
    check(d.find(steps.PLOT % 1).name == s.plot_title, "%s: the chords changed the plot: %s" % (name, d.titles()))
    d.wait_keyboard(title)
    d.key("Escape")
    d.wait_gone(title, 5)
    if beside:
        d.wait_gone(beside, 5)
    try:
        desk.wait_for("the block window back", lambda: s.block_now() == s.block_title, 5)
    except desk.Failure:
        check(False, "%s: the block window shows %r after Escape, not %r" % (name, s.block_now(), s.block_title))
    s.unchanged("%s: chords, then Escape" % name)
    return w


def help_window(d, s, name, opens):
    opens()
    d.wait_window(HELP)
    d.wait_keyboard(HELP)
    d.key("Return")
    d.key("Escape")
    d.wait_gone(HELP, 5)
    d.wait_keyboard(steps.PLOT % 1)
    s.unchanged("%s: Return and Escape" % name)


def body(d):
    s = hands.Scene(d)
    # An edit that Undo would take back: the active channel duplicated by the plot's key D.
    channels = steps.channels(d, 1)
    d.key("d")
    desk.wait_for("the duplicated channel", lambda: steps.channels(d, 1) == channels + 1, 10)
    d.key("1")                                        # channel 1 shown again, as the block window shows it
    s.plot_title = d.find(steps.PLOT % 1).name
    s.block_title = s.block_now()

    chords(d, s, "descriptive statistics", ("tool", "Avg"), r"^Descriptive Stats", ("z", "a", "t", "3"))
    chords(d, s, "integrate block", ("tool", "sum"), r"^Integrate Over Time", ("z",),
           beside=r"^Integration of Channel")
    chords(d, s, "event counting", ("tool", "eCnt"), r"^Event Counting", ("z", "a", "3"))

    # The page of a tool window's own "/" takes the keyboard from it; its Escape closes the page
    # only, and the tool has the keyboard again.
    s.open(("tool", "eCnt"), r"^Event Counting")
    d.key("slash")
    d.wait_window(HELP)
    d.wait_keyboard(HELP)
    d.key("Escape")
    d.wait_gone(HELP, 5)
    d.wait_keyboard(r"^Event Counting")
    d.key("Escape")
    d.wait_gone(r"^Event Counting", 5)
    s.unchanged("event counting: its help page, Escape, Escape")

    help_window(d, s, "Help > Quorvelant Help", lambda: d.menu(9, "Return"))
    help_window(d, s, "Help > Key to Toolbar Buttons", lambda: d.menu(9, "Down", "Return"))
    help_window(d, s, "the tool bar's Key", lambda: s.tool("Key"))
    # Quit is a choice every tool window keeps: Descriptive Stats ends at once, and the program
    # asks about the duplicated channel before it quits.
    s.open(("tool", "Avg"), r"^Descriptive Stats")
    d.key("ctrl+q")
    warning = d.wait_window(r"^Data Loss Warning")
    check(d.find(r"^Descriptive Stats") is None, "Descriptive Stats is still up under the question")
    d.click_in(warning, 170, 92)                      # "Do Not Save"
    status = s.qv.wait_exit("the program to quit")
    check(status == 0, "the program ended with status %d" % status)

if __name__ == "__main__":
    desk.run(body, timeout=300)
