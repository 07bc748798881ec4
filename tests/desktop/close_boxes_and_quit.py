"""The window manager's close box and the Escape key are Cancel on the Data Loss Warning and on
"Select Channels to Save": nothing is closed, quit or saved, and the program goes on. Quitting a
changed file with "Do Not Save" then ends the program, and the recording is as it was."""
import filecmp
import os
import shutil

import desk
import steps
from desk import check


def folder(d):
    return sorted(os.listdir(d.work))


def body(d):
    rec = os.path.join(d.work, "run.KXdata")
    shutil.copy(desk.EXAMPLE, rec)
    qv, plot = steps.open_recording(d, rec)
    d.wait_keyboard(steps.PLOT % 1)
    d.key("d")                                        # duplicate the channel: the file is changed
    desk.wait_for("the duplicated channel", lambda: steps.channels(d, 1) == 6)
    files = folder(d)

    for how in ("close box", "Escape"):
        d.key("ctrl+q")
        warning = d.wait_window(r"^Data Loss Warning")
        if how == "close box":
            d.close_box(warning)
        else:
            d.wait_keyboard(r"^Data Loss Warning")
            d.key("Escape")
        d.wait_gone(r"^Data Loss Warning", 5)
        check(qv.running(), "the %s of the Data Loss Warning quit the program" % how)
        d.wait_window(steps.PLOT % 1)

    for how in ("close box", "Escape"):
        d.menu(2, "Down", "Down", "Down", "Down", "Return")  # File > Save As...
        channels = d.wait_window(r"^Select Channels to Save")
        if how == "close box":
            d.close_box(channels)
        else:
            d.wait_keyboard(r"^Select Channels to Save")
            d.key("Escape")
        d.wait_gone(r"^Select Channels to Save", 5)
        check(d.find(r"^File Format Selection|^Save Data File As") is None,
              "the %s of the channel selection went on to %s" % (how, d.titles()))
        d.wait_keyboard(steps.PLOT % 1)
    check(folder(d) == files, "something was saved: %s" % sorted(set(folder(d)) - set(files)))

    d.key("ctrl+q")
    warning = d.wait_window(r"^Data Loss Warning")
    d.click_in(warning, 170, 92)                      # "Do Not Save"
    status = qv.wait_exit("the program to quit")
    check(status == 0, "the program ended with status %d" % status)
    check(filecmp.cmp(rec, desk.EXAMPLE, shallow=False), "the recording was changed")
    check(folder(d) == files, "something was saved: %s" % sorted(set(folder(d)) - set(files)))


if __name__ == "__main__":
    desk.run(body)
