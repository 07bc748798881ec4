#!/usr/bin/env python3
"""Writes the explanatory pages shown in the program's text views (simple HTML, no external resources).

    python3 tools/make_resources/make_texts.py resources/RTFfiles

The equation pages are written from one table so that their layout and notation stay alike.
The set-ups named "Mode n" and "Mask Mode n" are the rows of the configuration pictures
(resources/DUdoderi/O2configurations.png and the others drawn by make_images).
"""

import os
import sys

# ---------------------------------------------------------------- notation

O2 = "O<sub>2</sub>"
CO2 = "CO<sub>2</sub>"
H2O = "H<sub>2</sub>O"
VO2 = "VO<sub>2</sub>"
VCO2 = "VCO<sub>2</sub>"
VH2O = "VH<sub>2</sub>O"
FiO2 = "FiO<sub>2</sub>"
FeO2 = "FeO<sub>2</sub>"
FiCO2 = "FiCO<sub>2</sub>"
FeCO2 = "FeCO<sub>2</sub>"
FiH2O = "FiH<sub>2</sub>O"
FeH2O = "FeH<sub>2</sub>O"
dO2 = "&Delta;O<sub>2</sub>"
dCO2 = "&Delta;CO<sub>2</sub>"
X = " &times; "
M = " &minus; "


import re

# The pages' text is written with plain names (FiO2, dCO2, " x ", " - ") and marked up here.
MARKUP = {
    "FiO2": FiO2, "FeO2": FeO2, "FiCO2": FiCO2, "FeCO2": FeCO2, "VCO2": VCO2, "VO2": VO2,
    "dCO2": dCO2, "dO2": dO2, "FiH2O": FiH2O, "FeH2O": FeH2O, "VH2O": VH2O, "H2O": H2O, "N2": "N<sub>2</sub>",
    "CO2": CO2, "O2": O2, " x ": X, " - ": M, "deg C": "&deg;C",
}
MARKUP_RE = re.compile("|".join(re.escape(k) for k in sorted(MARKUP, key=len, reverse=True)))


def mark(text):
    return MARKUP_RE.sub(lambda m: MARKUP[m.group(0)], text)


# How a rate companion is read.
RATE_UNIT = (", in ml/min at STP as Compute {} writes it (labelled in another unit of the list, ml/hr ..., it is read "
             "in that unit; an energy unit is refused)")

SYMBOLS = {
    "FR": ("FR", "flow at STP (0 deg C = 273.15 K, 760 torr), of dry air where humidity data are given"),
    "O2plain": ("FiO2, FeO2", "O2 fractions of the dried sample with its CO2 (FiO2: the analyser's reading of incurrent air)"),
    "O2scrubbed": ("FiO2, FeO2", "O2 fractions as the O2 analyser reads them behind its CO2 scrubber (FiO2: its reading "
                   "of incurrent air)"),
    "CO2": ("FiCO2, FeCO2", "CO2 fractions of the dried sample; FiCO2 counts as 0 when all incurrent CO2 is absorbed; "
            "FeCO2 = FiCO2 + dCO2"),
    "CO2i": ("FiCO2", "incurrent CO2 fraction; it counts as 0 when all incurrent CO2 is absorbed"),
    "dO2": ("dO2", "FiO2 - FeO2, the O2 channel as a fraction"),
    "dO2c": ("dO2", "the %O2 channel as a fraction, zeroed on incurrent air: FiO2 - FeO2"),
    "dCO2": ("dCO2", "FeCO2 - FiCO2, the CO2 channel as a fraction"),
    "dCO2c": ("dCO2", "the %CO2 channel as a fraction, zeroed on incurrent air: FeCO2 - FiCO2"),
    "RQ": ("RQ", "respiratory quotient VCO2 / VO2, assumed"),
    "VCO2c": ("VCO2", "the CO2 production channel" + RATE_UNIT.format("VCO2")),
    "VO2c": ("VO2", "the O2 consumption channel" + RATE_UNIT.format("VO2")),
    "k": ("k", "FiCO2 x (1 - FeO2) / (1 - FiCO2), the incurrent CO2 the scrubbed analyser does not see (0 when absorbed)"),
}


def dry_flow(which):
    """The set-ups of a page whose flow meter sees water vapour, and when ("Mode 1 when the incurrent air is
    not dry", "Mask Mode 4 always"): the humidity data asked for after the set-up is chosen correct the flow
    there, and only there."""
    return (f"<li><b>Dry flow</b> ({which}): FR is the measured flow{X}(1{M}w), w the water-vapour fraction of "
            f"your humidity data; a case whose w is not from 0 to below 1 is computed without it.</li>")


EXACT = "Exact: the dry-N2 balance of the set-up, FRi x (1 - FiO2 - FiCO2) = FRe x (1 - FeO2 - FeCO2){}."
BY_RQ = " with VCO2 = RQ x VO2"
# With the Instantaneous correction the corrected deflection stands for the recorded one everywhere.
def instantaneous(gas):
    deflection, fraction = (dO2, f"{FeO2} = {FiO2}{M}x") if gas == 1 else (dCO2, f"{FeCO2} = {FiCO2} + x")
    return (f"<p><i>Instantaneous</i>: each deflection is first corrected for the washout, x(t) = (d(t){M}d(t{M}"
            f"&Delta;t)) / (1{M}e<sup>&minus;FR&nbsp;&Delta;t / V</sup>) + d(t{M}&Delta;t), V the effective volume; x "
            f"then stands for {deflection} throughout, {fraction} included.</p>")


def example(ex):
    """One sentence of inputs and the result, each value in a span the help tests recompute (gas_exchange)."""
    head = {name: value for _, name, value, _ in ex["in"]}
    what = f'<span data-in="gas">{head["gas"]}</span>, <span data-in="mode">{head["mode"]}</span>'
    if "companion" in head:
        what += f', <span data-in="companion">{head["companion"]}</span>'
    parts = []
    for label, name, value, unit in ex["in"]:
        if name in ("gas", "mode", "companion"):
            continue
        if name == "absorbed":
            parts.append(f'incurrent {CO2} absorbed: <span data-in="absorbed">{value}</span>')
            continue
        parts.append(f'{mark(label)} <span data-in="{name}">{value}</span>' + (f" {mark(unit)}" if unit else ""))
    return (f'<table data-example="gas_exchange" cellspacing="0" cellpadding="0"><tr><td><b>Example</b> ({what}): '
            f'{", ".join(parts)} gives {mark(ex["name"])} = <span data-out="result">{ex["result"]}</span> '
            f'{mark(ex["unit"])}.</td></tr></table>')


def eq_page(gas, title, setup, eq, notes, keys, ex):
    body = [f"<p><b>Set-up:</b> {mark(setup)}</p>", f'<p align="center" style="font-size:large"><b>{mark(eq)}</b></p>']
    if notes:
        body.append("<ul>" + "".join(n if n.startswith("<li>") else f"<li>{mark(n)}</li>" for n in notes) + "</ul>")
    rows = "".join(f'<tr><td valign="top"><b>{mark(SYMBOLS[k][0])}</b></td><td>{mark(SYMBOLS[k][1])}</td></tr>'
                   for k in keys)
    body.append('<p><b>Symbols</b></p>\n<table cellspacing="2" cellpadding="2">' + rows + "</table>")
    body.append(instantaneous(gas))
    body.append(example(ex))
    return page(mark(title), "\n".join(body))


def run(gas, mode, deflection, flow, more=(), companion=None):
    rows = [("gas", "gas", gas, ""), ("set-up", "mode", mode, "")]
    if companion:
        rows.append(("companion", "companion", companion, ""))
    rows += list(more)
    return rows + [("the deflection", "deflection", deflection, "%"), ("FR", "flow", flow, "ml/min")]


def result(rows, name, value, unit):
    return {"in": rows, "name": name, "result": value, "unit": unit}


FIO2 = ("FiO2", "FiO2", "20.95", "%")
RQ85 = ("RQ", "RQ", "0.85", "")


def room_co2(percent):
    return [("FiCO2", "FiCO2", percent, "%"), ("", "absorbed", "No", "")]


def rate(value, unit="ml/min"):
    return ("the companion channel", "companion value", value, unit)


# Each set-up described one way, as its configuration picture draws it.
M4 = ("Mode 4, Mask Mode 2 and Mask Mode 4 (pull: flow meter on dry air with its CO2, humid air in Mask Mode 4; "
      "CO2 scrubbed from the O2 analyser's sub-sample only)")
M5 = "Mode 5, Mask Mode 3 and Mask Mode 5 (pull: flow meter on dry air, humid air in Mask Mode 5; no CO2 scrubber)"
C2 = ("Mode 2, Mode 4, Mask Mode 1 and Mask Mode 3 of the CO2 set-ups (pull: flow meter downstream on the air with "
      "its CO2, humid air in Mode 4 and Mask Mode 3; the analysed sub-sample is dried)")
C3 = "Mode 3 and Mask Mode 2 of the CO2 set-ups (pull: CO2 analyser, then a CO2 scrubber ahead of the flow meter)"
C1 = "Mode 1 of the CO2 set-ups (push: flow meter upstream; H2O scrubbed before the CO2 analyser)"
M2 = "Mode 2 (push: as Mode 1, but CO2 left in the sample)"


def equation_pages():
    """One page per equation of gas exchange (the viewer's page numbers map to these stems). Each equation is
    the exact dry-N2 balance of its set-up; each page carries a worked example that tests/help recomputes."""
    p = {}
    # ---- VO2 with a constant RQ (or none needed)
    p["O2mm1"] = eq_page(
        1, "VO2: flow meter upstream, CO2 scrubbed",
        "Mode 1 and Mask Mode 1 (push: metered air into the chamber or mask; H2O and CO2 scrubbed before the O2 "
        "analyser). No RQ is needed: the N2 balance alone gives VO2.",
        "VO2 = FR x (1 - FiCO2) x (FiO2 - FeO2) / (1 - FeO2)",
        [EXACT.format(""), "FR x (1 - FiCO2) is the incurrent flow without its CO2, the air the scrubbed O2 analyser "
         "describes.", dry_flow("Mode 1 when the incurrent air is not dry")],
        ["FR", "O2scrubbed", "CO2i"],
        result(run("VO2", "Mode 1", "1", "100", [FIO2] + room_co2("0.04")), "VO2", "1.24872",
               "ml/min, the file at 760 torr and 0 deg C"))
    p["O2m3"] = eq_page(
        1, "VO2: flow meter downstream, after the scrubbers",
        "Mode 3 (pull: flow meter downstream, after the H2O and CO2 scrubbers). No RQ is needed: the flow meter sees "
        "the air the scrubbed O2 analyser describes.",
        "VO2 = FR x (FiO2 - FeO2) / (1 - FiO2)",
        [EXACT.format("")],
        ["FR", "O2scrubbed", "CO2i"],
        result(run("VO2", "Mode 3", "1", "100", [FIO2]), "VO2", "1.265022",
               "ml/min = 100 x 0.01 / (1 - 0.2095), the file at 760 torr and 0 deg C"))
    p["O2m2"] = eq_page(
        1, "VO2: flow meter upstream, CO2 not scrubbed",
        M2 + ". The O2 analyser sees the CO2 the animal adds; the assumed RQ accounts for it.",
        "VO2 = FR x (FiO2 - FeO2) / (1 - FeO2 x (1 - RQ))",
        [EXACT.format(BY_RQ), dry_flow("Mode 2 when the incurrent air is not dry"),
         "To use a measured CO2 channel instead of the RQ, choose <i>Use VCO2</i> or <i>Use %CO2</i>."],
        ["FR", "O2plain", "CO2i", "RQ"],
        result(run("VO2", "Mode 2", "1", "100", [RQ85, FIO2], "Constant RQ"), "VO2", "1.030848",
               "ml/min = 100 x 0.01 / (1 - 0.1995 x 0.15)"))
    p["O2m4"] = eq_page(
        1, "VO2: flow meter downstream, CO2 scrubbed from the sub-sample",
        M4 + ".",
        "VO2 = FR x (FiO2 - FeO2) / (1 - FiO2 + RQ x (FiO2 - FeO2) + k)",
        [EXACT.format(BY_RQ), "k = FiCO2 x (1 - FeO2) / (1 - FiCO2); with all incurrent CO2 absorbed k = 0.",
         dry_flow("Mask Mode 4 always")],
        ["FR", "O2scrubbed", "CO2i", "RQ", "k"],
        result(run("VO2", "Mask Mode 2", "1", "100", [RQ85, FIO2], "Constant RQ"), "VO2", "1.25156",
               "ml/min = 100 x 0.01 / (1 - 0.2095 + 0.85 x 0.01)"))
    p["O2 m3 or mm5"] = eq_page(
        1, "VO2: flow meter downstream, no CO2 scrubber",
        "Mode 5 and Mask Mode 3 (pull: flow meter on dry air; no CO2 scrubber). The O2 analyser sees the CO2 the "
        "animal adds; the assumed RQ accounts for it.",
        "VO2 = FR x (FiO2 - FeO2) / (1 - FiO2 x (1 - RQ))",
        [EXACT.format(BY_RQ), "To use a measured CO2 channel instead of the RQ, choose <i>Use VCO2</i> or "
         "<i>Use %CO2</i>."],
        ["FR", "O2plain", "CO2i", "RQ"],
        result(run("VO2", "Mode 5", "1", "100", [RQ85, FIO2], "Constant RQ"), "VO2", "1.032445",
               "ml/min = 100 x 0.01 / (1 - 0.2095 x 0.15)"))
    p["O2 mm4"] = eq_page(
        1, "VO2: mask, humid flow, no CO2 scrubber",
        "Mask Mode 5 (as Mask Mode 3, but the flow meter sees humid air): the flow meter measures the humid air "
        "drawn from the mask and no CO2 is scrubbed.",
        "VO2 = FR x (FiO2 - FeO2) / (1 - FiO2 x (1 - RQ))",
        [EXACT.format(BY_RQ), dry_flow("Mask Mode 5 always")],
        ["FR", "O2plain", "CO2i", "RQ"],
        result(run("VO2", "Mask Mode 5", "1", "100", [RQ85, FIO2] + room_co2("0.04"), "Constant RQ"), "VO2",
               "1.032445", "ml/min: the incurrent CO2 does not enter"))
    # ---- VO2 from a VCO2 channel
    p["O2 from VCO2"] = eq_page(
        1, "VO2 from a VCO2 channel: flow meter upstream",
        M2 + " with a channel of CO2 production, which replaces the assumed RQ.",
        "VO2 = (FR x (FiO2 - FeO2) - FeO2 x VCO2) / (1 - FeO2)",
        [EXACT.format(""), dry_flow("Mode 2 when the incurrent air is not dry")],
        ["FR", "O2plain", "VCO2c"],
        result(run("VO2", "Mode 2", "0.5", "500", [rate("2.125"), FIO2], "Use VCO2"), "VO2", "2.596402",
               "ml/min = (500 x 0.005 - 0.2045 x 2.125) / (1 - 0.2045)"))
    p["O2 from VCO2 FMdownstream"] = eq_page(
        1, "VO2 from a VCO2 channel: flow meter downstream, CO2 scrubbed from the sub-sample",
        M4 + ", with a channel of CO2 production.",
        "VO2 = (FR - VCO2) x (FiO2 - FeO2) / (1 - FiO2 + k)",
        [EXACT.format(""), "k = FiCO2 x (1 - FeO2) / (1 - FiCO2); with all incurrent CO2 absorbed k = 0.",
         dry_flow("Mask Mode 4 always")],
        ["FR", "O2scrubbed", "CO2i", "VCO2c", "k"],
        result(run("VO2", "Mask Mode 2", "0.5", "500", [rate("2.125"), FIO2] + room_co2("0.04"), "Use VCO2"), "VO2",
               "3.147847", "ml/min"))
    p["O2 from VCO2 FM DS no scrub"] = eq_page(
        1, "VO2 from a VCO2 channel: flow meter downstream, no CO2 scrubber",
        M5 + ", with a channel of CO2 production.",
        "VO2 = (FR x (FiO2 - FeO2) - FiO2 x VCO2) / (1 - FiO2)",
        [EXACT.format(""), "FR and VCO2 are both at STP: a flow of 600 ml/min read at 630 torr and 25 deg C is "
         "455.650 ml/min at STP.", dry_flow("Mask Mode 5 always")],
        ["FR", "O2plain", "CO2i", "VCO2c"],
        result(run("VO2", "Mode 5", "0.5", "600", [rate("2.0", "ml/min at STP"), FIO2, ("B.P.", "B.P.", "630", "torr"),
                                                    ("flow temp", "flow temp", "25", "deg C")], "Use VCO2"),
               "VO2", "2.352080", "ml/min at STP"))
    # ---- VO2 from a %CO2 channel
    p["O2 from VCO2 FM UpS no scrub"] = eq_page(
        1, "VO2 from a %CO2 channel: flow meter upstream",
        M2 + " with a channel of CO2 deflection, which replaces the assumed RQ.",
        "VO2 = FR x (dO2 x (1 - FeCO2) - FeO2 x dCO2) / (1 - FeO2 - FeCO2)",
        [EXACT.format(""), dry_flow("Mode 2 when the incurrent air is not dry")],
        ["FR", "dO2", "O2plain", "dCO2c", "CO2"],
        result(run("VO2", "Mode 2", "0.5", "500", [rate("0.425", "%"), FIO2], "Use %CO2"), "VO2", "2.596919",
               "ml/min"))
    p["O2m4 and mm2&4"] = eq_page(
        1, "VO2 from a %CO2 channel: flow meter downstream, CO2 scrubbed from the sub-sample",
        M4 + ", with a channel of CO2 deflection measured before the scrubber.",
        "VO2 = FR x (FiO2 - FeO2) x (1 - FeCO2) / (1 - FiO2)",
        [EXACT.format(""), dry_flow("Mask Mode 4 always")],
        ["FR", "O2scrubbed", "dCO2c", "CO2"],
        result(run("VO2", "Mode 4", "0.5", "500", [rate("0.425", "%"), FIO2] + room_co2("0.04"), "Use %CO2"), "VO2",
               "3.14785", "ml/min = 500 x 0.005 x (1 - 0.00465) / (1 - 0.2095)"))
    p["VO2 from %CO2"] = eq_page(
        1, "VO2 from a %CO2 channel: flow meter downstream, no CO2 scrubber",
        M5 + ", with a channel of CO2 deflection.",
        "VO2 = FR x (dO2 x (1 - FiCO2) - FiO2 x dCO2) / (1 - FiO2 - FiCO2)",
        [EXACT.format(""), dry_flow("Mask Mode 5 always")],
        ["FR", "dO2", "O2plain", "dCO2c", "CO2"],
        result(run("VO2", "Mode 5", "0.5", "500", [rate("0.425", "%"), FIO2] + room_co2("0.04"), "Use %CO2"), "VO2",
               "2.59943", "ml/min"))
    # ---- VCO2
    p["VCO2 constant RQ"] = eq_page(
        2, "VCO2 with a constant RQ: flow meter upstream",
        C1 + ". The O2 taken up and the CO2 given off change the excurrent flow by VCO2 x (1 - 1/RQ); the balance "
        "accounts for it.",
        "VCO2 = FR x dCO2 / (1 - FeCO2 x (1 - 1/RQ))",
        [EXACT.format(BY_RQ), "At RQ = 1 the flow does not change and VCO2 = FR x dCO2. The result equals what this "
         "set-up gives from a VO2 channel holding VCO2 / RQ.", dry_flow("Mode 1 when the incurrent air is not dry")],
        ["FR", "dCO2", "CO2", "RQ"],
        result(run("VCO2", "Mode 1", "0.8", "100", [RQ85], "Constant RQ"), "VCO2", "0.798872",
               "ml/min = 100 x 0.008 / (1 + 0.008 x 0.17647)"))
    p["VCO2 from RQ downstream"] = eq_page(
        2, "VCO2 with a constant RQ: flow meter downstream",
        "Mode 2, Mode 4 and Mask Mode 1 of the CO2 set-ups (pull: flow meter downstream on the air with its CO2, "
        "humid air in Mode 4; the analysed sub-sample is dried).",
        "VCO2 = FR x dCO2 / (1 - FiCO2 x (1 - 1/RQ))",
        [EXACT.format(BY_RQ), "With all incurrent CO2 absorbed, VCO2 = FR x dCO2.", dry_flow("Mode 4 always")],
        ["FR", "dCO2", "CO2", "RQ"],
        result(run("VCO2", "Mode 2", "0.8", "100", [RQ85] + room_co2("0.04"), "Constant RQ"), "VCO2", "0.799944",
               "ml/min = 100 x 0.008 / (1 + 0.0004 x 0.17647)"))
    p["VCO2 from RQ downstream B"] = eq_page(
        2, "VCO2 with a constant RQ: flow meter behind a CO2 scrubber",
        C3 + ". The flow meter sees the excurrent air without its CO2, FRe x (1 - FeCO2).",
        "VCO2 = FR x dCO2 / ((1 - FeCO2) x (1 - FiCO2 x (1 - 1/RQ)))",
        [EXACT.format(BY_RQ)],
        ["FR", "dCO2", "CO2", "RQ"],
        result(run("VCO2", "Mode 3", "0.8", "100", [RQ85], "Constant RQ"), "VCO2", "0.806452",
               "ml/min = 100 x 0.008 / (1 - 0.008)"))
    p["VCO2 from RQ downstream scrub"] = eq_page(
        2, "VCO2 with a constant RQ: mask, humid flow",
        "Mask Mode 3 of the CO2 set-ups (pull: the flow meter sees humid air; the analysed sub-sample is dried).",
        "VCO2 = FR x dCO2 / (1 - FiCO2 x (1 - 1/RQ))",
        [EXACT.format(BY_RQ), "With all incurrent CO2 absorbed, VCO2 = FR x dCO2.", dry_flow("Mask Mode 3 always")],
        ["FR", "dCO2", "CO2", "RQ"],
        result(run("VCO2", "Mask Mode 3", "0.8", "100", [RQ85] + room_co2("0.04"), "Constant RQ"), "VCO2",
               "0.799944", "ml/min"))
    p["VCO2 from VO2 not scrubbed"] = eq_page(
        2, "VCO2 from a VO2 channel: flow meter upstream",
        C1 + " with a channel of O2 consumption, which replaces the assumed RQ.",
        "VCO2 = (FR x dCO2 - VO2 x FeCO2) / (1 - FeCO2)",
        [EXACT.format(""), dry_flow("Mode 1 when the incurrent air is not dry")],
        ["FR", "dCO2", "CO2", "VO2c"],
        result(run("VCO2", "Mode 1", "0.8", "100", [rate("0.94")], "Use VO2"), "VCO2", "0.798871",
               "ml/min = (0.8 - 0.94 x 0.008) / (1 - 0.008)"))
    p["VCO2 from VO2 downstream"] = eq_page(
        2, "VCO2 from a VO2 channel: flow meter downstream",
        C2 + ", with a channel of O2 consumption.",
        "VCO2 = (FR x dCO2 - FiCO2 x VO2) / (1 - FiCO2)",
        [EXACT.format(""), "With all incurrent CO2 absorbed the VO2 channel drops out: VCO2 = FR x dCO2.",
         dry_flow("Mode 4 always; Mask Mode 3 always")],
        ["FR", "dCO2", "CO2", "VO2c"],
        result(run("VCO2", "Mode 2", "0.8", "100", [rate("1.0")] + room_co2("0.038"), "Use VO2"), "VCO2", "0.799924",
               "ml/min = (0.8 - 0.00038 x 1.0) / (1 - 0.00038)"))
    p["VCO2 from VO2 dnstream scrub B"] = eq_page(
        2, "VCO2 from a VO2 channel: flow meter behind a CO2 scrubber",
        C3 + " with a channel of O2 consumption. The flow meter sees the excurrent air without its CO2, "
        "FRe x (1 - FeCO2).",
        "VCO2 = (FR x dCO2 / (1 - FeCO2) - FiCO2 x VO2) / (1 - FiCO2)",
        [EXACT.format("")],
        ["FR", "dCO2", "CO2", "VO2c"],
        result(run("VCO2", "Mode 3", "0.8", "100", [rate("0.94")], "Use VO2"), "VCO2", "0.806452",
               "ml/min = 100 x 0.008 / (1 - 0.008)"))
    p["VCO2 from %O2 dnstream"] = eq_page(
        2, "VCO2 from a %O2 channel: flow meter behind a CO2 scrubber",
        C3 + " with a channel of O2 deflection measured before the scrubber.",
        "VCO2 = FR x (dCO2 x (1 - FiO2) - FiCO2 x dO2) / ((1 - FeCO2) x (1 - FiO2 - FiCO2))",
        [EXACT.format("")],
        ["FR", "dCO2", "CO2", "dO2c", "O2plain"],
        result(run("VCO2", "Mode 3", "0.8", "100", [rate("0.9", "%"), FIO2] + room_co2("0.04"), "Use %O2"), "VCO2",
               "0.806726", "ml/min"))
    p["VCO2 from %O2 dnstream no scrub"] = eq_page(
        2, "VCO2 from a %O2 channel: flow meter downstream",
        C2 + ", with a channel of O2 deflection.",
        "VCO2 = FR x (dCO2 x (1 - FiO2) - FiCO2 x dO2) / (1 - FiO2 - FiCO2)",
        [EXACT.format(""), "With all incurrent CO2 absorbed, VCO2 = FR x dCO2.",
         dry_flow("Mode 4 always; Mask Mode 3 always")],
        ["FR", "dCO2", "CO2", "dO2c", "O2plain"],
        result(run("VCO2", "Mode 2", "0.425", "500", [rate("0.5", "%"), FIO2] + room_co2("0.04"), "Use %O2"), "VCO2",
               "2.124810", "ml/min"))
    p["VCO2 from %O2"] = eq_page(
        2, "VCO2 from a %O2 channel: flow meter upstream",
        C1 + " with a channel of O2 deflection.",
        "VCO2 = FR x (dCO2 x (1 - FeO2) - FeCO2 x dO2) / (1 - FeO2 - FeCO2)",
        [EXACT.format(""), dry_flow("Mode 1 when the incurrent air is not dry")],
        ["FR", "dCO2", "CO2", "dO2c", "O2plain"],
        result(run("VCO2", "Mode 1", "0.425", "500", [rate("0.5", "%"), FIO2], "Use %O2"), "VCO2", "2.122986",
               "ml/min"))
    p["VH2O equation"] = page(f"Evaporative water loss ({VH2O})", WATER_LOSS)
    return p


# Water loss: one balance of the dry gas, with its worked example (ml/min of vapour times 0.8036 mg/ml).
WATER_LOSS = (
    f"<p><b>Set-up:</b> a humidity sensor reads the excurrent air of a flow-through chamber; the flow meter measures "
    f"the dry incurrent air.</p>\n"
    + f'<p align="center" style="font-size:large"><b>{VH2O} = FR{X}[ {FeH2O} / (1{M}{FeH2O}){X}(1{M}{FiO2}{M}{FiCO2}) '
    f"/ (1{M}{FeO2}{M}{FeCO2}){M}{FiH2O} / (1{M}{FiH2O}) ]</b></p>\n"
    + "<ul>"
    f"<li>Exact: the dry N<sub>2</sub> passes unchanged, so the dry air leaves at FR{X}(1{M}{FiO2}{M}{FiCO2}) / "
    f"(1{M}{FeO2}{M}{FeCO2}), with {FeH2O} / (1{M}{FeH2O}) ml of vapour per ml.</li>"
    f"<li>{FeH2O} = the excurrent vapour pressure / the barometric pressure, from relative humidity and the sensor "
    f"temperature, a dew point, kPa (1 kPa = 7.50062 torr) or vapour content. {FiH2O}: typed, or "
    f"<i>Estimate FiH2O...</i></li>"
    f"<li>{FeO2} = {FiO2}{M}{dO2} and {FeCO2} = {FiCO2} + {dCO2} from an {O2} and a {CO2} channel. With the RQ (and "
    f"an {O2} channel or a constant {FeO2}), {VCO2} = RQ{X}{VO2} makes the dry-air ratio (1{M}{FiO2}{X}(1{M}RQ)) / "
    f"(1{M}{FeO2}{X}(1{M}RQ)).</li>"
    f"<li>Vapour at STP weighs 0.8036 mg per ml; the energy units use the latent heat at the evaporating surface's "
    f"temperature.</li>"
    "</ul>\n"
    + '<p><b>Symbols</b></p>\n<table cellspacing="2" cellpadding="2">'
    f"<tr><td><b>FR</b></td><td>flow of the dry incurrent air at STP (0 &deg;C = 273.15 K, 760 torr)</td></tr>"
    f"<tr><td><b>{FiH2O}, {FeH2O}</b></td><td>water-vapour fractions of the humid air</td></tr>"
    f"<tr><td><b>{FiO2}, {FeO2}, {FiCO2}, {FeCO2}</b></td><td>{O2} and {CO2} fractions of the dried air; {FiCO2} "
    f"counts as 0 when all incurrent {CO2} is absorbed</td></tr></table>\n"
    + '<table data-example="gas_exchange" cellspacing="0" cellpadding="0"><tr><td><b>Example</b> (<span '
    'data-in="gas">EWL</span>, <span data-in="EWL O2 and CO2">Use [O2] and [CO2]</span>): <span '
    'data-in="reading">1.01325</span> <span data-in="humidity unit">kPa</span> '
    f"({FeH2O} 0.01 at 760 torr), an {O2} deflection of <span data-in=\"O2 deflection\">0.5</span> %, a {CO2} "
    f"deflection of <span data-in=\"CO2 deflection\">0.425</span> %, {FiO2} <span data-in=\"FiO2\">20.95</span> %, "
    f"{FiCO2} <span data-in=\"FiCO2\">0</span> %, {FiH2O} <span data-in=\"FiH2O\">0</span>, FR <span "
    f"data-in=\"flow\">500</span> ml/min give 5.04572 ml/min of vapour: {VH2O} = <span data-out=\"result\">4.05474"
    f"</span> mg/min.</td></tr></table>"
)


def page(title, body):
    return (
        "<html><head><meta charset=\"utf-8\"><title>" + strip_tags(title) + "</title></head>\n<body>\n"
        + "<h2>" + title + "</h2>\n" + body + "\n</body></html>\n"
    )


def strip_tags(s):
    out, inside = [], False
    for ch in s:
        if ch == "<":
            inside = True
        elif ch == ">":
            inside = False
        elif not inside:
            out.append(ch)
    return "".join(out).replace("&Delta;", "Delta ").replace("&amp;", "&")


# ---------------------------------------------------------------- other pages

def data_blocks():
    return page(
        "Setting data blocks and screen views",
        "<p>A <b>block</b> is a stretch of consecutive samples. The analyses, most edits and the block exports "
        "work on the block of the file in use.</p>\n"
        "<ul>"
        "<li><b>Drag</b> across the plot with the mouse: the block runs from where you pressed to where you "
        "let go.</li>"
        "<li>Or <b>click twice</b>: the first click marks one edge with a vertical line, the second click the "
        "other edge.</li>"
        "<li>With a fixed block width (<i>Block Width...</i>) <b>one click</b> selects a block of that width "
        "centred on the click.</li>"
        "</ul>\n"
        "<p>The selected block is highlighted on the plot, and the <b>block window</b> shows it enlarged: the "
        "active channel scaled to the block's own minimum and maximum, with its markers and the extreme values. "
        "The title gives the channel, the first and last case and the number of cases.</p>\n"
        "<p>The <b>&laquo;&nbsp;blk</b> and <b>blk&nbsp;&raquo;</b> buttons of the tool bar move the block by "
        "its own width, so one analysis can be run over consecutive stretches; with automatic repeat on, the last "
        "analysis runs again on every new block. <b>Zoom In</b> shows the block across the whole plot, "
        "<b>Zoom Out</b> returns. <i>Clear Block</i> removes the highlight; <i>Reset Last Block</i> brings the "
        "last block back.</p>\n"
        "<p>Long files are shown a screen at a time; the whole-file view (<b>&Delta; View</b>) compresses the "
        "whole recording into one screen, where a block can be selected just the same.</p>",
    )


def water_vapour():
    return page(
        f"Water vapour and flow-through respirometry",
        f"<p>Air leaving an animal is moister than the air that went in. Water vapour <b>dilutes</b> the other "
        f"gases: at 20 &deg;C saturated air is about 2.3 % water, which lowers the {O2} fraction an analyser "
        f"sees from 20.95 % to about 20.47 %, a change as large as a typical {O2} deflection.</p>\n"
        f"<ul>"
        f"<li>Scrub water (for example with a desiccant column) before the analysers and, in push systems, before "
        f"the flow meter, and the dilution disappears.</li>"
        f"<li>Where humid air cannot be avoided, give humidity data: a channel of relative humidity (with the "
        f"sensor temperature), dew point, or water-vapour pressure, or a constant relative humidity. The program "
        f"works out the water-vapour fraction w of each sample and uses the dry flow FR{X}(1{M}w).</li>"
        f"<li>The water-vapour fraction is the vapour pressure divided by the barometric pressure; the saturation "
        f"vapour density comes from the temperature.</li>"
        f"</ul>\n"
        f"<p><b>Evaporative water loss</b> ({VH2O}) is measured the same way: a humidity sensor in the "
        f"excurrent air, the flow rate, and the {O2} and {CO2} exchange that changes the excurrent flow.</p>",
    )


def analyser_compensation(gas):
    other = CO2 if gas == O2 else O2
    return page(
        f"Humidity compensation of a {gas} analyser",
        f"<p>An analyser that reads moist gas reads low: the water vapour in the sample takes up part of its "
        f"volume. If the gas reaching the {gas} analyser is not dry, the recorded {gas} values carry this "
        f"error.</p>\n"
        f"<p><i>Analyzer Humidity Compensation</i> rewrites the channel so that each sample is corrected for the "
        f"water-vapour fraction w of the analysed gas at that moment:</p>\n"
        f"<ul>"
        f"<li>Choose the channel to adjust, and say whether it holds a <b>deflection</b> (the difference from an "
        f"{O2} baseline, as for {VO2} work) or an <b>absolute</b> content (%{CO2}, {VCO2}, or %{O2} not zeroed "
        f"to a baseline): the correction differs between the two.</li>"
        f"<li>Give the humidity of the analysed gas: a channel of relative humidity, dew point or vapour pressure, "
        f"or a constant relative humidity, and the barometric pressure.</li>"
        f"<li>Tick <i>Save Data in New Channel</i> to keep the original channel; otherwise it is overwritten and "
        f"cannot be restored with Undo.</li>"
        f"</ul>\n"
        f"<p>The same correction applies to the {other} channel if its analyser also sees moist gas. Drying the "
        f"sample before the analysers avoids the need for it.</p>",
    )


def periodicity():
    return page(
        "Periodicity test",
        "<p>The test looks for a repeating pattern in the selected block of the active channel. For "
        "k = 1 to K it regresses each sample on the sample a fixed interval later "
        "(lag + k &times; step samples), and draws the K coefficients of determination "
        "(r<sup>2</sup>) as a bar chart, bars above the line for a positive slope and below for a negative one.</p>\n"
        "<ul>"
        "<li>The interval with the highest r<sup>2</sup> is reported as the period, with the probability that "
        "its slope is zero.</li>"
        "<li>Other local peaks of r<sup>2</sup> above a threshold you choose are listed below the chart.</li>"
        "<li><b>K</b> is the number of regressions: pick one of the buttons or type a value. It cannot exceed the "
        "block length; when lag + K &times; step leaves too few points, K is reduced and you are told.</li>"
        "</ul>\n"
        "<p>A strong periodicity gives a tall red bar at its interval and smaller peaks at its multiples. "
        "The results can be printed or saved as delimited text.</p>",
    )


TOOLS = [
    ("Info", "information about the file"),
    ("Dup", "duplicate the active channel"),
    ("BsLn", "correct the baseline"),
    ("RmRf", "remove reference readings"),
    ("lag", "correct the lag time"),
    ("&int;", "integrate the channel"),
    ("&part;", "derivative of the channel"),
    ("Smth", "smooth"),
    ("Trim", "remove spikes"),
    ("Spk", "spike tool"),
    (VO2, f"compute {O2} consumption"),
    (VCO2, f"compute {CO2} production"),
    (VH2O, "compute evaporative water loss"),
    ("Transform", "standard transformations"),
    ("&Delta; blk", "change the block"),
    ("Open", "open a file"),
    ("Append", "append a file to this one"),
    ("Stack", "stack a file's channels onto this one"),
    ("Save", "save the file"),
    ("SavAs", "save the file under a new name"),
    ("Avg", "basic descriptive statistics of the block", True),
    ("Min", "minimum value in the block", True),
    ("Max", "maximum value in the block", True),
    ("&sum;", "integrate the block", True),
    ("&part;T", "slope against time", True),
    ("Asmp", "find an asymptote", True),
    ("Poly", "fit a polynomial", True),
    ("Wave", "waveform analysis", True),
    ("tSer", "basic time-series analysis", True),
    ("Regr", "regress one channel on another (two or more channels)", True),
    ("tInt", "time integration", True),
    ("eCnt", "count events", True),
    ("Nml", "normal scaling"),
    ("In&Oslash;", "scale to include zero"),
    ("Ms", "set the scale interactively"),
    ("Rdr", "redraw"),
    ("MCh", "show multiple channels"),
    ("OvL", "overlay channels (single-channel view)"),
    ("Cmt", "show the comments"),
    ("Blk", "block width"),
    ("&Delta; View", "whole-file view on or off"),
    ("Zoom In", "show the block across the plot", True),
    ("Zoom Out", "back from a zoom (shown while zoomed)"),
    ("Cut Block", "cut the block from all channels", True),
    ("&laquo; blk", "move the block left by its width", True),
    ("blk &raquo;", "move the block right by its width", True),
    ("Del Mkr", "remove the markers in the block", True),
    ("Key", "this key"),
]


def toolbar_key(no_block):
    rows = []
    for entry in TOOLS:
        label, what = entry[0], entry[1]
        needs = len(entry) > 2
        mark = " <i>(needs a block)</i>" if needs and no_block else ""
        rows.append(f"<tr><td><b>{label}</b></td><td>{what}{mark}</td></tr>")
    intro = (
        "<p>Each button of the tool bar runs one command on the file in use. Click the tool bar's close box to "
        "move it to the left of, below or above the plot.</p>"
    )
    if no_block:
        intro += (
            "<p><b>No block is selected</b>, so the analysis buttons, <b>Zoom In</b>, <b>Cut Block</b>, the "
            "block-shift buttons and <b>Del Mkr</b> are hidden. They need a block: drag across the plot, or "
            "click twice, to select one.</p>"
        )
    return page("Tool bar key" + (" (no block selected)" if no_block else ""),
                intro + '\n<table cellspacing="2" cellpadding="1">' + "".join(rows) + "</table>")


def all_pages():
    pages = equation_pages()
    pages["data blocks"] = data_blocks()
    pages["VH2O"] = water_vapour()
    pages["VCO2 compensation"] = analyser_compensation(CO2)
    pages["VO2 compensation"] = analyser_compensation(O2)
    pages["periodicity test"] = periodicity()
    pages["toolbar key"] = toolbar_key(False)
    pages["toolbar key (no block)"] = toolbar_key(True)
    return pages


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    out_dir = sys.argv[1]
    os.makedirs(out_dir, exist_ok=True)
    for stem, html in sorted(all_pages().items()):
        with open(os.path.join(out_dir, stem + ".html"), "w", encoding="utf-8", newline="\n") as f:
            f.write(html)
        print(stem + ".html")
    return 0


if __name__ == "__main__":
    sys.exit(main())
