"""A second start of the program on a file, as the desktop makes it when the user opens a
recording while the program runs: the second start hands the file to the running program through
the socket in the user's runtime folder, and ends; the running program opens it. A start on another
display of the same user (a second seat, a remote session) hands nothing over: it runs on its own
screen."""
import os
import shutil
import stat

import desk
import steps
from desk import check


def body(d):
    first = os.path.join(d.work, "first.KXdata")
    second = os.path.join(d.work, "second.KXdata")
    shutil.copy(desk.EXAMPLE, first)
    shutil.copy(desk.EXAMPLE, second)
    qv, _ = steps.open_recording(d, first)
    runtime = d.env["XDG_RUNTIME_DIR"]
    sockets = [f for f in os.listdir(runtime) if stat.S_ISSOCK(os.lstat(os.path.join(runtime, f)).st_mode)]
    check(sockets, "no hand-over socket in the runtime folder %s" % runtime)

    later = d.start(second, name="second-start")
    status = later.wait_exit("the second start to hand its file over and end")
    check(status == 0, "the second start ended with status %d: %s" % (status, later.errors()))
    d.wait_window(r"^(File|Plot Window) 2: .*second\.KXdata")
    check(qv.running(), "the running program ended")

    third = os.path.join(d.work, "third.KXdata")
    shutil.copy(desk.EXAMPLE, third)
    other = d.second_display()
    there = d.start(third, name="other-display", env={"DISPLAY": other})
    with d.on(other):
        d.wait_window(steps.PLOT % 1 + r".*third\.KXdata", 30)
    check(there.running(), "the start on the other display ended: %s" % there.errors())
    check(d.find(r"third\.KXdata") is None, "the file of the other display opened on this one: %s" % d.titles())
    there.proc.terminate()
    there.wait_exit("the program on the other display to end")
    steps.quit_program(d, qv)


if __name__ == "__main__":
    desk.run(body)
