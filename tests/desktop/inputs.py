"""One table over the windows that apply something, and the inputs a person ends them by: Return,
a click on the outlined button, Escape and the window manager's close box. Each input is compared
by the state after it with what the window's page says that input does: the windows left on the
screen, the plot's title, the block, and where the input applies something, the data on disk after
Save As (the same for Return as for the click, other than the recording's, and the recording's
again once Undo has taken it back). One program instance walks every row of a run; a run ends
with a Save As of all it left, which must be the recording as it was.

    ROWS = [Row("smoothing", ("tool", "Smth"), r"^Nearest-Neighbor Smoothing", (255, 311),
                {"Return": APPLIES, "click": APPLIES})]
    inputs.walk(d, ROWS)

An input a row does not name leaves the window with nothing applied (Escape and the close box),
or, for Return and the click, is a row's own to say.
"""
import os
import re

import desk
import steps
import window_hands as hands
from desk import check

# Ctrl+Z and Ctrl+A typed while a tool window waits and no field has the keyboard do nothing to
# the data, the block or the windows: the tool window takes the menu shortcuts its page allows
# and no other.
CHORDS = True

INPUTS = ("Return", "click", "Escape", "close box") + (("ctrl+z", "ctrl+a") if CHORDS else ())

# What an input does, as the window's page says.
GONE = "gone"          # the window ends with nothing applied
STAYS = "stays"        # the window waits on, nothing applied (nothing else shows up)
APPLIES = "applies"    # the window ends, its work done: the data on disk changes


class AppliesAndStays:
    """The input applies the window's work and the window waits on; a click at `done` (the
    window's Done) then ends it, keeping what was applied."""

    def __init__(self, done):
        self.done = done

    def __repr__(self):
        return "applies, the window waiting on"


class Next:
    """The input leads on to the command's next window (then left by Escape, and by Escape for
    every window of the command after it), with nothing applied."""

    def __init__(self, title):
        self.title = title

    def __repr__(self):
        return "next %s" % self.title


class Row:
    """A window: how it opens (a tool-bar button, keys, a menu by keys, or a function of the scene
    that returns the window), its title, the outlined button's place in it (None when it outlines
    none), what each input does (inputs not named: GONE), what is typed into it before the input
    (a function of the desktop and the window), and the windows of the command that end when it
    ends (titles that go with it)."""

    def __init__(self, name, how, title, outlined, does, fill=None, also_gone=()):
        self.name, self.how, self.title, self.outlined = name, how, title, outlined
        self.does, self.fill, self.also_gone = does, fill, also_gone

    def expected(self, key):
        if key.startswith("ctrl+"):
            return STAYS
        return self.does.get(key, GONE)


def data_of(path):
    """What a file saved as text holds but its comments: the counts, date and time, labels,
    parameters and samples. (The comments gather a line for each edit when Preferences log them,
    and Undo takes back the edit, not its line.)"""
    # The first line: the counts, then the date, the time and the comments, each in quotes.
    return re.sub(rb'^([^"]*"[^"]*","[^"]*"\s*)"[^"]*"', rb'\1""', open(path, "rb").read(), count=1)


def shown(title):
    """What a window's title says, the same however the window writes it: the plot's file,
    channels and samples ("File 1: 'run.KXdata' ( 5 channels, 10,800 samples ... )" or "Plot Window
    1:  'run.KXdata' ( 5 Channels, 10800 Samples )"), the block's channel and cases."""
    m = re.match(r"^(?:File|Plot Window) ?(\d+): +'([^']*)' \( ?(\d+) [Cc]hannels?, ?([\d,]+) [Ss]amples", title)
    if m:
        return "plot %s '%s' %s channels %s samples" % (m.group(1), m.group(2), m.group(3), m.group(4).replace(",", ""))
    if title.startswith("Channel "):
        return re.sub(r"\s+", " ", title.lower()).strip()
    return title


class Walk:
    """The scene of a run: the recording open with a block, what it looks like, the reference
    copy of its data on disk."""

    def __init__(self, d):
        self.d = d
        self.s = hands.Scene(d)
        self.saves = 0
        self.reference = self.save_as("reference")
        self.look()

    def look(self):
        """The plot and the block as they are now are the ones the rows keep."""
        d = self.d
        self.plot = shown(desk.wait_for("the plot", lambda: d.find(steps.PLOT % 1), 10).name)
        self.block = shown(desk.wait_for("the block", lambda: d.find(r"^Channel \d+, "), 10).name)

    def titles(self):
        """The windows on the screen by what their titles say (the plot's file, channels and
        samples, the block's channel and cases: each is written in two ways)."""
        return sorted(shown(w.name) for w in self.d.windows())

    def unchanged(self, what):
        """The plot shows the recording's channels and samples, and the block is the one dragged."""
        titles = self.titles()
        check(self.plot in titles and self.block in titles, "%s changed the plot or its block: %s (were %s, %s)" %
              (what, titles, self.plot, self.block))

    def save_as(self, what):
        """File > Save As... in the program's text format; the path written."""
        self.saves += 1
        path = os.path.join(self.d.work, "%02d-%s.txt" % (self.saves, re.sub(r"\W+", "-", what)))
        self.d.wait_keyboard(steps.PLOT % 1)
        steps.save_as(self.d, path, steps.TEXT_FORMAT)
        self.d.wait_file(path)
        return path

    def undo(self):
        d = self.d
        d.wait_keyboard(steps.PLOT % 1)
        d.menu(3, "Return")                           # Edit > Undo

    def open(self, row):
        d = self.d
        if callable(row.how):
            w = row.how(self)
        else:
            w = self.s.open(row.how, row.title)
        if row.fill:
            row.fill(d, w)
        return w

    def give(self, row, w, key):
        d = self.d
        if key == "click":
            check(row.outlined, "%s: no outlined button to click" % row.name)
            d.click_in(w, *row.outlined)
        elif key == "close box":
            d.close_box(w)
        else:
            d.key(key)

    def settled(self, row, key, before, gone):
        """Waits until the windows are as the input leaves them; those it ends are gone."""
        d = self.d
        what = row.expected(key)
        if what in (GONE, APPLIES) or isinstance(what, Next):
            d.wait_gone(row.title, 10)
        if what in (GONE, APPLIES):
            for t in gone:
                d.wait_gone(t, 10)
        if isinstance(what, Next):
            d.wait_window(what.title, 10)
            d.wait_keyboard(what.title)

    def back_as_before(self, label):
        """The windows on the screen are the ones before the row's window opened (the tool bar a
        tool put away back), and no other."""
        try:
            desk.wait_for("the windows as before", lambda: self.titles() == self.quiet, 5)
        except desk.Failure:
            raise desk.Failure("%s: the windows left are %s, not %s" % (label, self.titles(), self.quiet))

    def end_command(self, row, key):
        """Escape on every window of the command still up, the last first, back to the plot."""
        d = self.d
        for _ in range(6):
            left = [t for t in self.titles() if t not in self.quiet]
            if not left:
                return
            d.key("Escape")
            desk.wait_for("a window of %s to go after Escape" % row.name,
                          lambda: len([t for t in self.titles() if t not in self.quiet]) < len(left), 5)
        raise desk.Failure("%s, %s: the command's windows do not end by Escape: %s" % (row.name, key, self.titles()))

    def check_row(self, row, key):
        d = self.d
        self.quiet = self.titles()
        w = self.open(row)
        before = self.titles()
        self.give(row, w, key)
        what = row.expected(key)
        self.settled(row, key, before, row.also_gone)
        after = self.titles()
        label = "%s, %s (%s)" % (row.name, key, what)
        if what == STAYS or isinstance(what, AppliesAndStays):
            # The window waits on, and nothing else shows up (the tool bar it put away may come back).
            check(any(re.search(row.title, t) for t in after) and all(t in before or t in self.quiet for t in after),
                  "%s: the windows after it are %s (before: %s)" % (label, after, before))
            if what == STAYS:
                self.unchanged(label)
                d.wait_keyboard(row.title)
                d.key("Escape")
            else:
                d.click_in(d.find(row.title), *what.done)
            d.wait_gone(row.title, 10)
            for t in row.also_gone:
                d.wait_gone(t, 10)
        elif what == GONE:
            self.back_as_before(label)
            self.unchanged(label)
        elif isinstance(what, Next):
            # The next window is up (it may have opened before the row's, as a scan's results do
            # before its duration is asked), and nothing else has come: no strip, no second window.
            check(any(re.search(what.title, t) for t in after) and
                  all(t in before or t in self.quiet or re.search(what.title, t) for t in after),
                  "%s: the windows after it are %s (before: %s)" % (label, after, before))
            self.end_command(row, key)
            self.unchanged(label)
        self.back_as_before(label)
        if what == APPLIES:
            self.unchanged(label)
        if what != APPLIES and not isinstance(what, AppliesAndStays):
            return None
        saved = self.save_as("%s-%s" % (row.name, key))
        check(data_of(saved) != data_of(self.reference), "%s: the data on disk did not change" % label)
        self.undo()
        self.look()
        return saved


def walk(d, rows):
    """Every row with every input; then the recording as it was, and Quit without saving."""
    walk = Walk(d)
    for row in rows:
        applied = {}
        for key in INPUTS:
            if key == "click" and not row.outlined:
                continue
            saved = walk.check_row(row, key)
            if saved:
                applied[key] = saved
        if "Return" in applied and "click" in applied:
            check(data_of(applied["Return"]) == data_of(applied["click"]),
                  "%s: Return left other data on disk than a click on the outlined button" % row.name)
    last = walk.save_as("at-the-end")
    check(data_of(last) == data_of(walk.reference), "the data at the end of the walk is not the recording's")
    d.key("ctrl+q")
    status = walk.s.qv.wait_exit("the program to quit")
    check(status == 0, "the program ended with status %d" % status)
