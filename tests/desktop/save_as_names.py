"""Save As proposes the chosen format's ending in place of the file's own: the recording saved as
text is offered "respirometry-run.KXtext" beside it (Return writes the text file, and the recording
stays as it was), and that text file saved as binary is offered "respirometry-run.KXdata". That
name is the recording's: the save panel asks before replacing it, and a No keeps it."""
import filecmp
import os
import shutil

import desk
import steps
from desk import check


def panels(d):
    return [w for w in d.windows() if w.name.startswith("Save Data File As")]


def save_as_proposed(d, format_button=None):
    """File > Save As... in a format; Return takes the name the panel proposes."""
    d.menu(2, "Down", "Down", "Down", "Down", "Return")
    d.wait_window(r"^Select Channels to Save")
    d.key("Return")
    fmt = d.wait_window(r"^File Format Selection")
    if format_button:
        d.click_in(fmt, *format_button)
    d.key("Return")
    d.wait_window(r"^Save Data File As")
    d.key("Return")


def body(d):
    rec = os.path.join(d.work, "respirometry-run.KXdata")
    shutil.copy(desk.EXAMPLE, rec)
    text = os.path.join(d.work, "respirometry-run.KXtext")
    qv, plot = steps.open_recording(d, rec)
    d.click_title(plot)                                # to work in the plot window

    save_as_proposed(d, steps.TEXT_FORMAT)
    # Either the text file appears, or the panel asks whether to replace a file.
    desk.wait_for("the text file or a question", lambda: os.path.exists(text) or len(panels(d)) > 1, 15)
    if len(panels(d)) > 1:
        d.key("Escape", "Escape")
        raise desk.Failure("Save As text proposed a name that exists: the recording's own")
    d.wait_file(text)
    d.wait_gone(r"^Save Data File As")
    check(filecmp.cmp(rec, desk.EXAMPLE, shallow=False), "saving as text changed the recording")
    check(open(text, "rb").read(8).startswith(b" 10800,"), "the text file is not the text format")

    save_as_proposed(d)
    desk.wait_for("the panel's question before replacing the recording", lambda: len(panels(d)) > 1, 10)
    check(not os.path.exists(text + ".KXdata"), "binary was proposed as name.KXtext.KXdata")
    d.key("Escape")                                    # No
    desk.wait_for("the question to go", lambda: len(panels(d)) == 1, 5)
    check(filecmp.cmp(rec, desk.EXAMPLE, shallow=False), "the recording was replaced")
    other = os.path.join(d.work, "run-binary.KXdata")
    d.key("ctrl+a")
    d.type(other)
    d.key("Return")
    d.wait_file(other)
    d.wait_gone(r"^Save Data File As")
    steps.quit_program(d, qv)


if __name__ == "__main__":
    desk.run(body)
