"""Compute VO2 on the desktop through every one of its windows, with settings typed in them: the
first window (FiO2), the O2 channel, the chamber configuration (mode 3), the second window
(instantaneous correction, flow, pressure and temperature); then the file saved as text. The new
channel equals what the same steps compute offscreen from an event file. The windows after the
channel must each wait for the user: the window manager's activation of the next window when
the channel window closes is no click."""
import os

import desk
import steps


def recording(path):
    import kxdata
    kxdata.write(path, 120, [lambda k: 20.95 - 0.25 * (1 + (k % 9) / 8), lambda k: 300.0 + k],
                 labels=["O2", "flow"], file_values=(100, 30, 760, 0, 1000))


def body(d):
    rec = os.path.join(d.work, "o2.KXdata")
    recording(rec)
    out = os.path.join(d.work, "vo2.txt")
    qv, plot = steps.open_recording(d, rec)
    d.key("ctrl+y")
    first = d.wait_window(r"^Oxygen Consumption \(VO")
    d.field(first, 90, 238, "20.93")           # FiO2
    d.key("Return")
    d.wait_window(r"^Channel for O")
    d.key("Return")                            # channel 1, marked
    config = d.wait_window(r"^Flow Configuration  \(Chambers\)")
    d.click_in(config, 525, 220)               # Mode 3
    d.key("Return")
    d.wait_gone(r"^Flow Configuration")
    # The second window (window 4 again, with the run's title): flow correction and flow
    # settings.
    second = d.wait_window(r"^Oxygen Consumption \(VO.\) $")
    d.click_in(second, 40, 57)                 # Instantaneous
    d.field(second, 270, 21, "250")            # flow, ml/min
    d.field(second, 270, 85, "740")            # barometric pressure, torr
    d.field(second, 270, 117, "21")            # flow temperature
    d.key("Return")                            # Compute
    desk.wait_for("channel 3 on the plot", lambda: steps.channels(d, 1) == 3)
    steps.save_as(d, out, steps.TEXT_FORMAT)
    d.wait_file(out)
    steps.quit_program(d, qv)

    offscreen = os.path.join(d.work, "vo2-offscreen.txt")
    steps.run_offscreen(d.program, d.work, "vo2", "\n".join([
        "menu 76 1", "type 102 20.93", "click 3", "click 1", "click 135", "click 3", "click 6",
        "click 31", "type 221 250", "type 223 740", "type 224 21", "click 32",
        "menu 1 7", "click 233", "click 2", "click 7", "save " + offscreen, "quit", ""]), rec)
    got = steps.text_channel(out, 3, 3)
    want = steps.text_channel(offscreen, 3, 3)
    steps.same_values(got, want, "VO2 channel")


if __name__ == "__main__":
    desk.run(body)
