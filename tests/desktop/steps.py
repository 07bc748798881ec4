"""Steps of the program that several real-display runs take, each as a person takes it: the
windows' own places of their buttons and fields, the menus by the keyboard, the panels typed into."""
import os
import re
import subprocess

from desk import check

PLOT = r"^(File|Plot Window) %d: "
# The plot window's content starts under its menu bar; a point well inside the traces.
TRACE_Y = 200


def channels(d, slot):
    """The channel count the plot window of the slot shows in its title (0 without the window)."""
    w = d.find(PLOT % slot)
    m = re.search(r"(\d+) [Cc]hannels", w.name) if w else None
    return int(m.group(1)) if m else 0


def open_recording(d, path):
    """Starts the program on a recording given on the command line; returns the program and its plot."""
    qv = d.start(path)
    plot = d.wait_window(PLOT % 1, 30)
    return qv, plot


def save_as(d, path, format_button=None):
    """File > Save As...: every channel, the format whose radio button lies at `format_button` in
    the format window (None keeps the binary format), then the panel answered with `path`."""
    d.menu(2, "Down", "Down", "Down", "Down", "Return")  # Open, Import, Append or Stack, Save, Save As
    d.wait_window(r"^Select Channels to Save")
    d.key("Return")
    fmt = d.wait_window(r"^File Format Selection")
    if format_button:
        d.click_in(fmt, *format_button)
    d.key("Return")
    answer_save_panel(d, path)


TEXT_FORMAT = (30, 53)  # "Kestrix Text Format"


def answer_panel(d, title, path):
    """The file panel titled /title/ answered with `path` in place of what it proposes."""
    d.wait_window(title)
    d.key("ctrl+a")
    d.type(path)
    d.key("Return")
    d.wait_gone(title)


def answer_save_panel(d, path):
    answer_panel(d, r"^Save Data File As", path)


def send_results_to_text(d, path):
    """File > Send Results To > Text File..., the panel answered with `path`, then the notice that
    says where results go taken away with Return (it would go by itself after four seconds, taking
    whatever key came first)."""
    # From the menu's foot: Quit, then "Send Results To:" above the two items a route enables; the
    # items above it come and go with the file's state.
    d.menu(2, "Up", "Up", "Right", "Down", "Down", "Return")
    answer_panel(d, r"^Save Results File As", path)
    d.wait_keyboard(r"^Data Output")
    d.key("Return")
    d.wait_gone(r"^Data Output")


def run_offscreen(program, work, name, events, *args):
    """The same steps as an event file, offscreen: what the program computes there is the measure
    of what it computed on the desktop."""
    path = os.path.join(work, name + ".events")
    with open(path, "w", encoding="utf-8") as f:
        f.write(events)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", QV_EVENTS=path, HOME=os.path.join(work, "home"))
    env.pop("DISPLAY", None)
    done = subprocess.run([program] + list(args), env=env, capture_output=True, timeout=60)
    check(done.returncode == 0, "the offscreen run %s ended with %d: %s" % (name, done.returncode,
                                                                         done.stderr.decode(errors="replace")))


def quit_program(d, qv):
    d.key("ctrl+q")
    status = qv.wait_exit("the program to quit")
    check(status == 0, "the program ended with status %d: %s" % (status, qv.errors()))


def text_channel(path, channel, channels):
    """The values of one channel (1-based) of a file saved in the program's own text format."""
    import kxdata
    rows = kxdata.text_rows(path, channels)
    return [float(r.split(",")[channel - 1]) for r in rows]


def same_values(a, b, what, tol=1e-5):
    check(len(a) == len(b) and len(a) > 0, "%s: %d values on the desktop, %d offscreen" % (what, len(a), len(b)))
    for i, (x, y) in enumerate(zip(a, b)):
        check(abs(x - y) <= tol * max(1.0, abs(y)), "%s: case %d is %g on the desktop, %g offscreen" % (what, i + 1, x, y))


def all_on_screen(d, screen=(0, 0, 1440, 900)):
    """Every window of the program lies whole on the screen, its frame included."""
    for w in d.windows():
        l, t, r, b = d.outer(w)
        check(l >= screen[0] and t >= screen[1] and r <= screen[2] and b <= screen[3],
              "%r reaches past the screen: %d,%d to %d,%d" % (w.name, l, t, r, b))
