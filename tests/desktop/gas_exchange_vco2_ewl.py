"""Compute VCO2 and then EWL on the desktop through every one of their windows, with settings
typed in them: for VCO2 the CO2 channel, the chamber configuration, a constant RQ and the flow;
for EWL the vapour unit (kPa), a constant FeO2 with a typed FiH2O, and the flow. Each new channel
equals what the same steps compute offscreen from an event file: no window after the channel
list took the window manager's activation of it for the user's click."""
import os
import re

import desk
import steps


def recording(path):
    import kxdata
    kxdata.write(path, 90, [lambda k: 0.6 + 0.3 * ((k % 11) / 10), lambda k: 1.2 + 0.4 * ((k % 7) / 6)],
                 labels=["CO2", "H2O kPa"], file_values=(100, 30, 760, 0, 1000))


def body(d):
    rec = os.path.join(d.work, "wet.KXdata")
    recording(rec)
    out = os.path.join(d.work, "gas.txt")
    qv, plot = steps.open_recording(d, rec)

    d.key("ctrl+g")                                   # Compute VCO2
    d.wait_window(r"^CO. Production \(VCO")
    d.key("Return")
    d.wait_window(r"^Channel for CO")
    d.key("Return")                                   # channel 1
    d.wait_window(r"^Flow Configuration  \(Chambers\)")
    d.key("Return")                                   # Mode 1
    companion = d.wait_window(r"^Select Channel for VO. or %O")
    d.field(companion, 285, 70, "0.8")                # constant RQ
    d.key("Return")
    d.wait_gone(r"^Select Channel for VO")
    second = d.wait_window(r"^CO. Production \(VCO.\) $")
    d.field(second, 270, 21, "180")                   # flow, ml/min
    d.key("Return")                                   # Compute
    desk.wait_for("the VCO2 channel", lambda: steps.channels(d, 1) == 3)

    # Edit > Respirometry > Compute EWL [VH2O]: the 14th item of Edit that can be chosen.
    d.menu(3, *(["Down"] * 13 + ["Right", "Down", "Down", "Down", "Return"]))
    d.wait_window(r"^Evaporative Water Loss \(EWL\)")
    d.key("Return")                                   # flow typed, not from a channel
    d.click_in(d.wait_window(r"^Channel for H"), 26, 49)  # channel 2
    d.key("Return")
    units = desk.wait_for("the vapour unit window", lambda: titled(d, r"^Evaporative Water Loss$", 470), 20)
    d.click_in(units, 100, 210)                       # water vapour in kPa
    d.key("Return")
    ewl = desk.wait_for("the EWL window", lambda: titled(d, r"^Evaporative Water Loss$", 360), 20)
    d.click_in(ewl, 60, 228)                          # a constant FeO2
    d.field(ewl, 285, 229, "0.005")                   # FiH2O
    d.key("Return")
    d.wait_gone(r"^Evaporative Water Loss$")
    second = d.wait_window(r"^Evaporative Water Loss \(EWL\) $")  # window 4 again, with its title
    d.field(second, 270, 21, "220")                   # flow, ml/min
    d.key("Return")
    desk.wait_for("the EWL channel", lambda: steps.channels(d, 1) == 4)

    steps.save_as(d, out, steps.TEXT_FORMAT)
    d.wait_file(out)
    steps.quit_program(d, qv)

    offscreen = os.path.join(d.work, "gas-offscreen.txt")
    steps.run_offscreen(d.program, d.work, "gas", "\n".join([
        "menu 76 2", "click 3", "click 1", "click 135", "click 6", "type 101 0.8", "click 13",
        "type 221 180", "click 32",
        "menu 76 5", "click 1", "click 3", "click 2", "click 135", "click 13", "click 15",
        "click 13", "type 102 0.005", "click 15", "type 221 220", "click 32",
        "menu 1 7", "click 233", "click 2", "click 7", "save " + offscreen, "quit", ""]), rec)
    for channel, what in ((3, "VCO2 channel"), (4, "EWL channel")):
        steps.same_values(steps.text_channel(out, channel, 4), steps.text_channel(offscreen, channel, 4), what)


def titled(d, pattern, width):
    for w in d.windows():
        if re.search(pattern, w.name) and w.w == width:
            return w
    return None


if __name__ == "__main__":
    desk.run(body)
