"""The first click counts where the waiting window asks for it, whichever window the window manager
had active: with the FFT window up, one click into the plot straight after the length is chosen
places the interval; with a replay paused and the statistics window up, one press on "Continue
Script; Step 1" ends the statistics window and goes on to step 2, each once (two reports of the
same block)."""
import os
import re
import shutil
import struct

import desk
import steps
from desk import check


def write_script(path, *codes):
    """A script file of one step a record from record 1, the automatic-run switch on."""
    out = bytearray(52 * 112 + 2)
    for s, code in enumerate(codes, start=1):
        struct.pack_into(">f", out, s * 112 + 4, float(code))
    struct.pack_into(">H", out, 52 * 112, 1)
    with open(path, "wb") as f:
        f.write(out)


def block_cases(d):
    w = d.find(r"^Channel \d+, ")
    m = re.search(r"cases\s*(\d+) to\s*(\d+)", w.name) if w else None
    return (int(m.group(1)), int(m.group(2))) if m else None


def fft_interval(d, plot):
    d.menu(4, "Down", "Down", "Return")              # Analyze > FFT... (no block: the third item)
    fft = d.wait_window(r"^Fast Fourier Transform")
    d.click_in(fft, 50, 105)                          # 1024 samples
    d.wait_keyboard(r"^Fast Fourier Transform")
    # Straight away, while the window still flashes its cue for the click.
    x = 500
    d.click_in(plot, x, steps.TRACE_Y)
    got = desk.wait_for("the interval placed by the first click", lambda: block_cases(d), 10)
    # The whole recording is in the plot's width while the window is up.
    cases = 10800
    centre = x * cases // plot.w
    check(got[1] - got[0] == 1024 and abs((got[0] + got[1]) // 2 - centre) <= 2 * cases // plot.w + 1,
          "the interval %s is not the 1024 cases round case %d" % (got, centre))
    d.wait_keyboard(r"^Fast Fourier Transform")
    d.key("Escape")
    d.wait_gone(r"^Fast Fourier Transform")


def continue_while_statistics_up(d, plot, results):
    script = os.path.join(d.work, "two.QVscript")
    write_script(script, 12, 12)                      # BASIC STATS, BASIC STATS
    steps.send_results_to_text(d, results)
    d.menu(6, "Down", "Down", "Return")               # Script > Load Script...
    steps.answer_panel(d, r"^Script File:", script)
    d.wait_window(r"^Script Sequence")
    d.key("Return")                                   # Close
    d.wait_gone(r"^Script Sequence")
    d.menu(6, *(["Down"] * 7 + ["Return"]))           # Run Script [ Automatic, One File ]
    d.wait_keyboard(steps.PLOT % 1)
    y = plot.y + steps.TRACE_Y
    d.drag(plot.x + 300, y, plot.x + 600, y)
    d.wait_keyboard(r"^Descriptive Stats")
    # The pause button, top right of the plot's drawing, under the menu bar.
    d.click_in(plot, plot.w - 82, 63)
    d.wait_keyboard(r"^Descriptive Stats")            # step 2's window, on the same block
    d.key("Escape")
    desk.wait_for("two reports", lambda: open(results, encoding="utf-8", errors="replace").read().count(
        "BASIC STATS") >= 2, 10)
    d.wait_keyboard(steps.PLOT % 1)


def body(d):
    rec = os.path.join(d.work, "run.KXdata")
    shutil.copy(desk.EXAMPLE, rec)
    results = os.path.join(d.work, "results.txt")
    qv, plot = steps.open_recording(d, rec)
    # The replay first: a script armed runs at once only on a file not yet worked on.
    continue_while_statistics_up(d, plot, results)
    report = open(results, encoding="utf-8", errors="replace").read()
    blocks = re.findall(r"Cases\s*(\d+) to\s*(\d+)", report)
    check(len(blocks) == 2 and blocks[0] == blocks[1],
          "expected two reports of one block, step 1 and step 2: %s" % blocks)
    d.key("Escape")                                   # the block cleared: FFT is the third item
    desk.wait_for("the block cleared", lambda: block_cases(d) is None, 10)
    fft_interval(d, plot)
    steps.quit_program(d, qv)


if __name__ == "__main__":
    desk.run(body)
