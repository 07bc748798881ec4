"""Every file panel opens where the recording it concerns lies, not in the folder the program was
started from: each panel below is answered with a bare name, and the file must appear beside the
recording (the open panel finds a second recording there by its name alone). The roads: open, Save
As, results to a text file, a block exported, a script saved."""
import os
import shutil

import desk
import steps
from desk import check


def answered_with_name(d, title, name):
    """The panel titled /title/ answered with a name and no folder."""
    steps.answer_panel(d, title, name)


def body(d):
    lab = os.path.join(d.work, "lab")           # the program runs in d.work, the recordings lie here
    os.makedirs(lab)
    rec = os.path.join(lab, "run.KXdata")
    shutil.copy(desk.EXAMPLE, rec)
    shutil.copy(desk.EXAMPLE, os.path.join(lab, "second.KXdata"))
    qv, plot = steps.open_recording(d, rec)

    # Open: File > Open Kestrix... beside the recording in use.
    d.wait_keyboard(steps.PLOT % 1)
    d.key("ctrl+o")
    answered_with_name(d, r"file \(with \.extension\) to open", "second.KXdata")
    plot = d.wait_window(steps.PLOT % 2, 30)

    # Save As, text format: beside the recording.
    d.click_title(plot)
    d.menu(2, "Down", "Down", "Down", "Down", "Return")
    d.wait_window(r"^Select Channels to Save")
    d.key("Return")
    fmt = d.wait_window(r"^File Format Selection")
    d.click_in(fmt, *steps.TEXT_FORMAT)
    d.key("Return")
    answered_with_name(d, r"^Save Data File As", "copy.KXtext")
    d.wait_file(os.path.join(lab, "copy.KXtext"))

    # Results to a text file.
    d.menu(2, "Up", "Up", "Right", "Down", "Down", "Return")
    answered_with_name(d, r"^Save Results File As", "results.txt")
    d.wait_keyboard(r"^Data Output")
    d.key("Return")
    d.wait_gone(r"^Data Output")
    check(os.path.exists(os.path.join(lab, "results.txt")), "the results file is not beside the recording")

    # A block exported as csv.
    d.wait_keyboard(steps.PLOT % 2)
    plot = d.find(steps.PLOT % 2)
    y = plot.y + steps.TRACE_Y
    d.drag(plot.x + 300, y, plot.x + 400, y)
    d.wait_window(r"^Channel 1, .*[Cc]ases")
    d.menu(2, *(["Down"] * 5 + ["Return"]))     # Export Block as csv...
    answered_with_name(d, r"^Save Block As", "block.csv")
    d.wait_window(r"^Select Channels to Save")
    d.key("Return")
    d.wait_file(os.path.join(lab, "block.csv"))

    # A script saved.
    d.menu(6, "Down", "Down", "Down", "Down", "Return")  # Script > Save Script...
    answered_with_name(d, r"^Save Script File As", "steps.QVscript")
    d.wait_file(os.path.join(lab, "steps.QVscript"))

    check(not [f for f in os.listdir(d.work) if f.endswith((".txt", ".KXtext", ".csv", ".QVscript"))],
          "a panel wrote into the folder the program was started from: %s" % os.listdir(d.work))
    steps.quit_program(d, qv)


if __name__ == "__main__":
    desk.run(body)
