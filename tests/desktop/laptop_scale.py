"""A laptop's scaling: Qt scale factor 2 on a 1920 x 1080 screen. The main window and five dialogs
lie whole on the screen; the tool bar takes two columns and its last button ("Key") answers a
click; the block readout and "Hide Markers", which the narrow header has no room for, stand on
the foot row of the plot window, and the button there acts."""
import os
import shutil

import desk
import steps
import window_hands as hands
from desk import check

SCALE = 2
SCREEN = (1920, 1080)


def two_column_places():
    """The vertical tool bar's buttons in two columns, as the program lays them out: the rows from
    the middle one on beside the first column, from the top (logical pixels)."""
    single = hands.tool_places(89)
    tops = sorted({y for _, y in single.values()})
    split = tops[(len(tops) + 1) // 2]
    return {name: (x + 85, y - (split - tops[0])) if y >= split else (x, y) for name, (x, y) in single.items()}


def on_screen(d):
    steps.all_on_screen(d, (0, 0) + SCREEN)


def body(d):
    rec = os.path.join(d.work, "run.KXdata")
    shutil.copy(desk.EXAMPLE, rec)
    qv = d.start(rec, env={"QT_SCALE_FACTOR": str(SCALE)})
    plot = d.wait_window(steps.PLOT % 1, 30)
    bar = d.wait_window(r"^Toolbar")
    on_screen(d)

    # The tool bar: two columns, its last button within it and answering.
    places = two_column_places()
    lowest = max(y for _, y in places.values()) + 12
    check(bar.w >= 170 * SCALE and bar.h >= lowest * SCALE,
          "the tool bar (%d x %d) does not hold two columns of %d pixels" % (bar.w, bar.h, lowest * SCALE))
    x, y = places["Key"]
    d.click_in(bar, x * SCALE, y * SCALE)
    help_window = d.wait_window(r"^Quorvelant Help")
    on_screen(d)
    d.close_box(help_window)
    d.wait_gone(r"^Quorvelant Help", 5)

    # A block; its readout and the markers' button on the foot row, under the time axis.
    plot = d.wait_window(steps.PLOT % 1)
    d.wait_keyboard(steps.PLOT % 1)
    y = plot.y + plot.h // 2
    d.drag(plot.x + plot.w // 3, y, plot.x + plot.w // 2, y)
    d.wait_window(r"^Channel 1, .*[Cc]ases")
    # The marker strip under the header (its letters), below the plot's menu bar.
    strip = (plot.x, plot.y + (hands.MENU_BAR + 18) * SCALE, plot.w, 11 * SCALE)
    before = d.pixels(*strip)
    d.click_in(plot, plot.w - (4 + 49) * SCALE, plot.h - 10 * SCALE)  # "Hide Markers", right on the foot row
    desk.wait_for("the markers hidden by the foot row's button", lambda: d.pixels(*strip) != before, 10)
    on_screen(d)

    # Five dialogs, each whole on the screen, each left with Escape.
    for keys, title in ((("b",), r"^Descriptive Stats"), (("ctrl+t",), r"^Transformations and Conversions"),
                        (("ctrl+i",), r"^Acquisition Data"), (("ctrl+b",), r"^Baseline Correction"),
                        (("ctrl+y",), r"^Oxygen Consumption")):
        d.wait_keyboard(steps.PLOT % 1)
        d.key(*keys)
        d.wait_window(title)
        d.wait_keyboard(title)
        on_screen(d)
        d.key("Escape")
        d.wait_gone(title, 10)
    steps.quit_program(d, qv)


if __name__ == "__main__":
    desk.run(body, timeout=180, screen=SCREEN)
