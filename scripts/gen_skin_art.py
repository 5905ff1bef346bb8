#!/usr/bin/env python3
"""Writes the geometric artwork of the dash screen previews as SVG Tiny.

    scripts/gen_skin_art.py            write the files into images/
    scripts/gen_skin_art.py --check    exit 1 when a committed file differs

Every picture is paths and fills only (no text, no filters), at the view box
the layouts draw it at: the DCCD columns, the tachometer, throttle and fuel
bands of the main screen, the fuel tank of the round screen, the centre gauge's
needle, the plus and minus of the cell-count buttons and the tick marker.
"""

import math
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
SKIN = "images/skins/dash_vesko"


def fmt(v):
    s = ("%.2f" % v).rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def svg(width, height, body):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
            'width="%s" height="%s" viewBox="0 0 %s %s">\n%s</svg>\n'
            % (fmt(width), fmt(height), fmt(width), fmt(height), "".join("  " + line + "\n" for line in body)))


def path(d, fill, extra=""):
    return '<path d="%s" fill="%s"%s/>' % (d, fill, extra)


def poly(points):
    return "M" + " L".join("%s,%s" % (fmt(x), fmt(y)) for x, y in points) + " Z"


# ---- DCCD lock column ----

UNLIT = "#3C3B40"
RAMP = ["#39c43a", "#8fdc2a", "#e9e21c", "#f7b21b", "#f2701b", "#e3261c"]
YELLOW = "#f3d81b"
RED = "#e3261c"
AUTO = "#FFEE01"


def dccd_segments(w, h):
    """Six segments of a band curving round a centre right of the picture,
    lowest first; each is a list of points of its outline."""
    cx, cy = 2.2 * w, h / 2.0
    outer = cx - 0.05 * w
    inner = outer - 0.55 * w
    half = math.asin((0.48 * h) / outer)
    gap = 0.012
    step = 2 * half / 6
    segs = []
    for i in range(6):
        # screen angles grow clockwise; the column runs from lower left to upper left
        a0 = math.pi - half + i * step + gap / 2
        a1 = a0 + step - gap
        pts = []
        n = 8
        # the segments widen slightly towards the top, as the lock grows
        r_in = inner + (5 - i) * 0.025 * w
        for k in range(n + 1):
            a = a0 + (a1 - a0) * k / n
            pts.append((cx + outer * math.cos(a), cy + outer * math.sin(a)))
        for k in range(n, -1, -1):
            a = a0 + (a1 - a0) * k / n
            pts.append((cx + r_in * math.cos(a), cy + r_in * math.sin(a)))
        segs.append(pts)
    return segs


def dccd_colours(version, frame):
    cols = []
    for i in range(6):
        lit = False
        col = UNLIT
        if version == 0:
            lit = i < frame
            col = RAMP[i]
        elif version == 1:
            lit = i < frame
            col = RED if i == 5 else YELLOW
        else:
            lit = i == frame - 1
            col = RAMP[i]
        cols.append(col if lit else UNLIT)
    return cols


def dccd(version, layout, frame):
    w, h = (250, 529) if layout == 0 else (318, 755)
    body = [path(poly(seg), col) for seg, col in zip(dccd_segments(w, h), dccd_colours(version, frame))]
    return svg(w, h, body)


def dccd_auto():
    w, h = 250, 529
    body = [path(poly(seg), AUTO) for seg in dccd_segments(w, h)]
    # the letter A in the hollow of the column (outline and counter, even-odd)
    cx, base, top, half, stroke = 0.78 * w, 0.62 * h, 0.38 * h, 0.15 * w, 0.075 * w
    apex = top + 1.6 * stroke
    bar0, bar1 = top + 0.58 * (base - top), top + 0.72 * (base - top)

    def inner_x(y, side):
        # inner edge of a leg: from the inner apex down to the inner foot
        foot = cx + side * (half - stroke)
        return cx + (foot - cx) * (y - apex) / (base - apex)

    outline = [(cx - half, base), (cx - 0.22 * half, top), (cx + 0.22 * half, top), (cx + half, base),
               (cx + half - stroke, base), (inner_x(bar1, 1), bar1), (inner_x(bar1, -1), bar1),
               (cx - half + stroke, base)]
    counter = [(cx, apex), (inner_x(bar0, 1), bar0), (inner_x(bar0, -1), bar0)]
    body.append(path(poly(outline) + " " + poly(counter), AUTO, ' fill-rule="evenodd"'))
    return svg(w, h, body)


# ---- main screen bands ----

TACHO = (1171, 298)
TACHO_BAND = ("M0,183 C170,150 250,2 400,2 L1171,2 L1171,110 L400,110 C290,110 190,200 0,298 Z")


def tacho(colour):
    return svg(TACHO[0], TACHO[1], [path(TACHO_BAND, colour)])


THROTTLE = (124, 11)
THROTTLE_BAR = "M7,0 L124,0 L124,11 L0,11 Z"

FUEL = (122, 66)
FUEL_BAND = "M0,66 L0,59 C26,38 64,6 122,0 L122,7 C66,13 30,42 7,66 Z"

TANK = (30, 39)
# a jerry can: body with a cut corner and a spout, handle slot left open
TANK_BODY = "M3,5 L17,5 L21,1 L27,1 L27,6 L29,8 L29,36 Q29,39 26,39 L4,39 Q1,39 1,36 L1,7 Q1,5 3,5 Z"
TANK_SLOT = "M5,8 L14,8 L14,11 L5,11 Z"


def tank(fill):
    return svg(TANK[0], TANK[1], [path(TANK_BODY, fill), path(TANK_SLOT, "#000000")])


def needle():
    return svg(21, 132, [path("M10.5,0 L14.5,132 L6.5,132 Z", "#ff3b2f"),
                         path("M10.5,10 L11.5,132 L9.5,132 Z", "#ffb3ad")])


def plus():
    return svg(50, 50, [path("M21,2 L29,2 L29,21 L48,21 L48,29 L29,29 L29,48 L21,48 L21,29 L2,29 L2,21 L21,21 Z",
                             "#ffffff")])


def minus():
    return svg(50, 14.72, [path("M2,3.36 L48,3.36 L48,11.36 L2,11.36 Z", "#ffffff")])


def arrow_black():
    return svg(10, 10, [path("M5,0 L10,10 L0,10 Z", "#000000")])


def files():
    out = {}
    for v in range(3):
        for layout in range(2):
            for frame in range(7):
                out["%s/DCCD/DCCD_V%d_MODE%d_%d.svg" % (SKIN, v, layout, frame)] = dccd(v, layout, frame)
    out["%s/DCCD/DCCD_V0_AUTO.svg" % SKIN] = dccd_auto()
    for name, colour in (("back", "#e6e6e6"), ("green", "#6ec419"), ("red", "#dd2c1c"), ("yellow", "#feca41")):
        out["%s/main/tacho_%s.svg" % (SKIN, name)] = tacho(colour)
    out["%s/main/throttle_back.svg" % SKIN] = svg(THROTTLE[0], THROTTLE[1], [path(THROTTLE_BAR, "#c9cbd0")])
    out["%s/main/throttle_level.svg" % SKIN] = svg(THROTTLE[0], THROTTLE[1], [path(THROTTLE_BAR, "#ffca41")])
    for name, colour in (("back", "#3b3c41"), ("level", "#2f8cff"), ("warning", "#ff4747")):
        out["%s/main/fuel_%s.svg" % (SKIN, name)] = svg(FUEL[0], FUEL[1], [path(FUEL_BAND, colour)])
    out["%s/round/fuellevel_back.svg" % SKIN] = tank("#3b3c41")
    out["%s/round/fuellevel.svg" % SKIN] = tank("#2f8cff")
    out["%s/round/fuellevel_warning.svg" % SKIN] = tank("#ff4747")
    out["%s/main/boost_strelka.svg" % SKIN] = needle()
    out["images/icons/plus.svg"] = plus()
    out["images/icons/minus.svg"] = minus()
    out["images/icons/arrow_black.svg"] = arrow_black()
    return out


def main(argv):
    check = "--check" in argv
    stale = []
    for rel, text in sorted(files().items()):
        full = os.path.join(ROOT, rel)
        if check:
            try:
                with open(full, encoding="utf-8") as f:
                    if f.read() != text:
                        stale.append(rel)
            except OSError:
                stale.append(rel)
            continue
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
    if stale:
        print("out of date (run scripts/gen_skin_art.py):\n  " + "\n  ".join(stale))
        return 1
    if check:
        print("%d pictures up to date" % len(files()))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
