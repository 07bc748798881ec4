"""A table of tool windows met by a person's hands on the desktop, for the runs that walk it: each
window is opened from the tool bar, a key of the plot or the Edit menu; it lies clear of the tool
bar and of the plot's menu bar; a letter and a digit typed into it do nothing by themselves (they
go into its first field, or nowhere); Escape ends it, and so does its close box, each time with the
file as it was (the plot's title: channels and samples; the block window's: channel and cases)."""
import os
import re
import shutil

import desk
import steps
from desk import check

# The vertical tool bar's buttons in their order, with their width and the gap before them; rows
# are 23 pixels apart from y 1, filled left to right from x 6, as the program lays them out.
TOOLS = [("Info", 36, 2), ("BsLn", 38, 6), ("RmRf", 40, 0), ("lag", 40, 0), ("integral", 40, 0),
         ("derivative", 40, 0), ("Smth", 40, 0), ("Trim", 40, 0), ("Spk", 40, 0), ("VO2", 40, 0),
         ("VCO2", 40, 0), ("VH2O", 40, 0), ("Transform", 80, 0), ("block", 80, 0), ("Open", 80, 10),
         ("Append", 80, 0), ("Stack", 80, 0), ("Save", 38, 0), ("SavAs", 43, 0), ("Avg", 40, 6),
         ("Min", 40, 0), ("Max", 40, 0), ("sum", 40, 0), ("dT", 40, 0), ("Asmp", 40, 0), ("Poly", 40, 0),
         ("Wave", 40, 0), ("tSer", 40, 0), ("Regr", 40, 0), ("tInt", 40, 0), ("eCnt", 40, 0), ("Nml", 40, 6),
         ("InZero", 40, 0), ("Ms", 40, 0), ("Rdr", 40, 0), ("MCh", 40, 0), ("OvL", 40, 0), ("Cmt", 40, 0),
         ("Blk", 40, 0), ("Dup", 33, 0), ("View", 47, 0), ("Zoom In", 80, 0), ("Zoom Out", 80, 0),
         ("Cut Block", 80, 0), ("blk left", 40, 6), ("blk right", 40, 0), ("Del Mkr", 80, 0), ("Key", 44, 2)]

# The plot's menu bar: the top of its client area (Qt's menu bar in the desktop's font).
MENU_BAR = 19


def tool_places(bar_width):
    places, x, y = {}, 6, 1
    for name, width, gap in TOOLS:
        if x + width + gap > bar_width:
            x, y, gap = 6, y + 23, 0
        left = x + gap
        places[name] = (left + width // 2, y + 11)
        x = left + width
    return places


def overlap(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def edit_menu(n, *then):
    """The Edit menu by the keyboard: Down to the n-th enabled item below Undo, then Return (or the
    keys given, into a submenu)."""
    return ("menu", 3) + tuple(["Down"] * n) + (then or ("Return",))


class Scene:
    """The recording open, a block dragged across its plot (one with no marker in it)."""

    def __init__(self, d):
        rec = os.path.join(d.work, "run.KXdata")
        shutil.copy(desk.EXAMPLE, rec)
        self.d = d
        self.qv, plot = steps.open_recording(d, rec)
        d.wait_keyboard(steps.PLOT % 1)
        y = plot.y + steps.TRACE_Y
        d.drag(plot.x + 450, y, plot.x + 630, y)
        d.wait_window(r"^Channel 1, .*[Cc]ases")
        self.plot_title = d.find(steps.PLOT % 1).name
        self.block_title = self.block_now()

    def block_now(self):
        """The block's channel, cases and count, as the block window's title names them."""
        w = self.d.find(r"^Channel \d+, ")
        return re.sub(r"\s+", " ", w.name.lower()).strip() if w else None

    def tool(self, name):
        bar = self.d.wait_window(r"^Toolbar")
        x, y = tool_places(bar.w)[name]
        self.d.click_in(bar, x, y)

    def unchanged(self, what):
        titles = self.d.titles()
        check(self.plot_title in titles and self.block_now() == self.block_title,
              "%s changed the plot or its block: %s" % (what, titles))

    def open(self, how, title):
        d = self.d
        d.wait_keyboard(steps.PLOT % 1)
        if how[0] == "tool":
            self.tool(how[1])
        elif how[0] == "menu":
            d.menu(how[1], *how[2:])
        else:
            d.key(*how[1:])
        w = d.wait_window(title)
        d.wait_keyboard(title)
        return w

    def placed_clear(self, name, w):
        d = self.d
        mine = d.outer(w)
        bar = d.find(r"^Toolbar")  # some windows put the tool bar away while they are up
        check(not bar or not overlap(mine, d.outer(bar)), "%s: %r lies under the tool bar" % (name, w.name))
        plot = d.find(steps.PLOT % 1)
        menu_bar = (plot.x, plot.y, plot.x + plot.w, plot.y + MENU_BAR)
        check(not overlap(mine, menu_bar), "%s: %r %s covers the plot's menu bar %s" % (name, w.name, mine, menu_bar))

    def quit_unasked(self):
        """Quit: with nothing changed, the program ends without asking about unsaved changes."""
        d = self.d
        d.wait_keyboard(steps.PLOT % 1)
        d.key("ctrl+q")
        status = self.qv.wait_exit("the program to quit without asking")
        check(status == 0, "the program ended with status %d: %s" % (status, d.titles()))

    def walk(self, windows):
        """Each window: placed clear, a letter and a digit, Escape; again, its close box. A window
        whose Escape is its Done takes what was typed: a fourth item names the warning that refuses
        it, whose Return leaves the file as it was."""
        d = self.d
        for name, how, title, *refused in windows:
            w = self.open(how, title)
            self.placed_clear(name, w)
            d.key("x", "5")
            d.key("Escape")
            if refused:
                d.wait_window(refused[0], 5)
                d.key("Return")
            d.wait_gone(title, 5)
            self.unchanged("%s: a letter, a digit and Escape" % name)
            w = self.open(how, title)
            d.close_box(w)
            d.wait_gone(title, 5)
            self.unchanged("%s: its close box" % name)
