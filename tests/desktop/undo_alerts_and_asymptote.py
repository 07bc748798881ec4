"""A recorded step undone leaves the script: two channels duplicated while recording, the second
taken back with Ctrl+Z, and the script replayed on the next file opened duplicates one channel
there (opened from the desktop). The Output Port Alert of a report asked for with no destination ends on each key (Escape,
Return, keypad Enter, Space, a letter), a short click and its close box, the statistics window
waiting on under it. Find Asymptote ends on a click into another window, after one into its
results plot."""
import os
import shutil

import desk
import steps
from desk import check


def body(d):
    rec = os.path.join(d.work, "run.KXdata")
    second = os.path.join(d.work, "second.KXdata")
    shutil.copy(desk.EXAMPLE, rec)
    shutil.copy(desk.EXAMPLE, second)
    qv, plot = steps.open_recording(d, rec)

    # Recording: two duplicates, the second undone.
    d.menu(6, "Return")                               # Script > Record a Script
    for n in (6, 7):
        d.wait_keyboard(steps.PLOT % 1)
        d.key("d")
        desk.wait_for("channel %d" % n, lambda: steps.channels(d, 1) == n)
    d.key("ctrl+z")
    desk.wait_for("the second duplicate undone", lambda: steps.channels(d, 1) == 6)
    d.menu(6, "Return")                               # Script > Halt Script Recording (Record is dimmed)
    # The next recording, opened from the desktop (a second start hands it over).
    later = d.start(second, name="second-start")
    check(later.wait_exit("the second start to hand its file over") == 0, "the hand-over failed: %s" % later.errors())
    d.wait_window(steps.PLOT % 2, 30)
    desk.wait_for("the script replayed on the second file", lambda: steps.channels(d, 2) == 6, 30)
    d.wait_keyboard(steps.PLOT % 2)
    check(steps.channels(d, 2) == 6, "the replay duplicated %d channels, not one" % (steps.channels(d, 2) - 5))

    # The Output Port Alert over the statistics of a block.
    plot = d.wait_window(steps.PLOT % 2)
    d.wait_keyboard(steps.PLOT % 2)
    y = plot.y + steps.TRACE_Y
    d.drag(plot.x + 450, y, plot.x + 630, y)
    d.wait_window(r"^Channel \d+, .*[Cc]ases")
    d.wait_keyboard(steps.PLOT % 2)
    d.key("b")
    d.wait_window(r"^Descriptive Stats")
    for how in ("Escape", "Return", "KP_Enter", "space", "x", "click", "close box"):
        d.wait_keyboard(r"^Descriptive Stats")
        d.key("p")
        alert = d.wait_window(r"^Output Port Alert", 10)
        if how == "click":
            d.click_in(alert, 100, 100)
        elif how == "close box":
            d.close_box(alert)
        else:
            d.key(how)
        d.wait_gone(r"^Output Port Alert", 5)
        check(d.find(r"^Descriptive Stats") is not None, "%s in the alert ended the statistics too" % how)
    d.wait_keyboard(r"^Descriptive Stats")
    d.key("Escape")
    d.wait_gone(r"^Descriptive Stats", 5)

    # Find Asymptote: a click into its results plot reads it; one into another window ends it.
    d.wait_keyboard(steps.PLOT % 2)
    d.key("ctrl+3")
    d.wait_window(r"^Asymptote Analysis")
    results = d.wait_window(r"^Asymptote Results")
    d.click_in(results, results.w // 2, results.h // 2)
    d.wait_keyboard(r"^Asymptote Results")
    check(d.find(r"^Asymptote Analysis") is not None, "a click into the results plot ended the analysis")
    comments = d.wait_window(r"^COMMENTS for")
    d.click_in(comments, comments.w - 40, comments.h // 2)
    d.wait_gone(r"^Asymptote Analysis", 5)
    d.wait_gone(r"^Asymptote Results", 5)

    # Both files changed: a question for each, answered "Do Not Save".
    d.key("ctrl+q")
    asked = set()
    for _ in range(2):
        warning = desk.wait_for("a Data Loss Warning", lambda: next(
            (w for w in d.windows() if w.name.startswith("Data Loss Warning") and w.wid not in asked), None))
        asked.add(warning.wid)
        d.click_in(warning, 170, 92)
    status = qv.wait_exit("the program to quit")
    check(status == 0, "the program ended with status %d" % status)


if __name__ == "__main__":
    desk.run(body, timeout=240)
