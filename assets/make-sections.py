#!/usr/bin/env python3
"""Draws the five channel cross-section pictures shown beside the inputs.

Each section is written as an SVG under sections-src/, rendered with
rsvg-convert to a 720 x 294 PNG and reduced by ImageMagick to a small-palette
GIF (SX2.gif ... SX6.gif).  The window stretches them into a 360 x 147 box,
so every label is at least 26 px tall here and thus about 13 px there.

    python3 assets/make-sections.py            # SVG + GIF
    python3 assets/make-sections.py --svg-only # just the SVG sources

Only the standard library is used; the tools come from
scripts/install-deps.sh assets.
"""

import math
import os
import shutil
import subprocess
import sys

W, H = 720, 294
HERE = os.path.dirname(os.path.abspath(__file__))
SRC = os.path.join(HERE, "sections-src")

FONT = "DejaVu Sans"
LABEL_PX = 26
INK = "#000000"
WATER = "#cde6f7"
SURFACE = "#1f5f99"
HATCH_BAND = 15          # thickness of the hatched ground strip
HATCH_STEP = 9           # spacing of the hatch strokes along the outline
WALL_W = 3.5             # channel outline
DIM_W = 1.6              # dimension and extension lines


def f(v):
    return f"{v:.2f}".rstrip("0").rstrip(".")


def pts(points):
    return " ".join(f"{f(x)},{f(y)}" for x, y in points)


# ----------------------------------------------------------------- geometry

def offset_polyline(points, dist):
    """Offsets a polyline to the left of its direction of travel (in SVG
    coordinates, where y grows downward, that is the ground side when the
    outline is walked from the left bank to the right bank)."""
    out = []
    n = len(points)
    normals = []
    for i in range(n - 1):
        (x1, y1), (x2, y2) = points[i], points[i + 1]
        dx, dy = x2 - x1, y2 - y1
        length = math.hypot(dx, dy)
        normals.append((-dy / length, dx / length))
    for i, (x, y) in enumerate(points):
        if i == 0:
            nx, ny = normals[0]
        elif i == n - 1:
            nx, ny = normals[-1]
        else:
            (ax, ay), (bx, by) = normals[i - 1], normals[i]
            k = 1.0 + ax * bx + ay * by
            nx, ny = (ax + bx) / k, (ay + by) / k
        out.append((x + nx * dist, y + ny * dist))
    return out


class Drawing:
    def __init__(self, title):
        self.title = title
        self.defs = []
        self.body = []
        self.labels = []

    # ------------------------------------------------------------ ground
    def ground(self, outline):
        """Channel outline, walked from the left bank to the right bank,
        with a hatched strip of ground along its outside."""
        outer = offset_polyline(outline, HATCH_BAND)
        band = outline + outer[::-1]
        self.defs.append(
            f'<clipPath id="band"><polygon points="{pts(band)}"/></clipPath>')
        # Short strokes leaning at 45 degrees to the outline, whatever its
        # direction, so that no wall ends up with strokes parallel to it.
        strokes = []
        reach = HATCH_BAND * 1.6
        carry = HATCH_STEP / 2
        for (x1, y1), (x2, y2) in zip(outline, outline[1:]):
            seg = math.hypot(x2 - x1, y2 - y1)
            tx, ty = (x2 - x1) / seg, (y2 - y1) / seg
            nx, ny = -ty, tx
            dx, dy = (nx + tx) * reach / math.sqrt(2), (ny + ty) * reach / math.sqrt(2)
            s = carry
            while s < seg:
                px, py = x1 + tx * s, y1 + ty * s
                strokes.append(f"M{f(px - dx * 0.1)},{f(py - dy * 0.1)}"
                               f"l{f(dx * 1.1)},{f(dy * 1.1)}")
                s += HATCH_STEP
            carry = s - seg
        self.body.append(
            f'<path d="{" ".join(strokes)}" fill="none" stroke="{INK}" '
            f'stroke-width="1.5" clip-path="url(#band)"/>')
        self.body.append(
            f'<polyline points="{pts(outline)}" fill="none" stroke="{INK}" '
            f'stroke-width="{WALL_W}" stroke-linejoin="miter" '
            f'stroke-linecap="butt"/>')

    def water(self, channel, level, x_left, x_right):
        """Fills the channel below `level` (channel: closed polygon of the
        inside of the channel) and marks the free surface."""
        self.defs.append(
            f'<clipPath id="inside"><polygon points="{pts(channel)}"/></clipPath>')
        self.body.append(
            f'<rect x="0" y="{f(level)}" width="{W}" height="{H - level}" '
            f'fill="{WATER}" clip-path="url(#inside)"/>')
        self.body.append(
            f'<line x1="{f(x_left)}" y1="{f(level)}" x2="{f(x_right)}" '
            f'y2="{f(level)}" stroke="{SURFACE}" stroke-width="2.2"/>')

    def surface_mark(self, x, level):
        """The usual inverted triangle standing on the free surface, with two
        short strokes under it."""
        tri = [(x - 11, level - 19), (x + 11, level - 19), (x, level - 1.5)]
        self.body.append(
            f'<polygon points="{pts(tri)}" fill="#ffffff" stroke="{INK}" '
            f'stroke-width="2" stroke-linejoin="miter"/>')
        for dy, half in ((7, 12), (12.5, 7)):
            self.body.append(
                f'<line x1="{f(x - half)}" y1="{f(level + dy)}" '
                f'x2="{f(x + half)}" y2="{f(level + dy)}" stroke="{INK}" '
                f'stroke-width="1.8"/>')

    # -------------------------------------------------------- dimensions
    def line(self, a, b, width=DIM_W, dash=None):
        extra = f' stroke-dasharray="{dash}"' if dash else ""
        self.body.append(
            f'<line x1="{f(a[0])}" y1="{f(a[1])}" x2="{f(b[0])}" '
            f'y2="{f(b[1])}" stroke="{INK}" stroke-width="{width}"{extra}/>')

    def arrowhead(self, tip, toward, length=13, half_width=4.5):
        """Filled arrowhead with its point at `tip`, its body lying on the
        side of `toward`."""
        dx, dy = toward[0] - tip[0], toward[1] - tip[1]
        d = math.hypot(dx, dy)
        ux, uy = dx / d, dy / d
        bx, by = tip[0] + ux * length, tip[1] + uy * length
        head = [tip, (bx - uy * half_width, by + ux * half_width),
                (bx + uy * half_width, by - ux * half_width)]
        self.body.append(f'<polygon points="{pts(head)}" fill="{INK}"/>')

    def dimension(self, a, b):
        """Dimension line from a to b with arrowheads at both ends."""
        self.line(a, b)
        self.arrowhead(a, b)
        self.arrowhead(b, a)

    def label(self, x, y, parts, anchor="middle", halo="#ffffff"):
        """Text at baseline (x, y).  `parts` is a list of (text, style)
        where style is '' (upright), 'i' (italic), 'sub' (subscript) or
        'sup' (superscript)."""
        spans = []
        for text, style in parts:
            if style == "i":
                spans.append(f'<tspan font-style="italic">{text}</tspan>')
            elif style == "sub":
                spans.append(
                    f'<tspan font-size="{LABEL_PX * 0.8:.0f}" dy="7">{text}</tspan>'
                    '<tspan dy="-7"> </tspan>')
            elif style == "sup":
                spans.append(
                    f'<tspan font-size="{LABEL_PX * 0.8:.0f}" dy="-11">{text}</tspan>'
                    '<tspan dy="11"> </tspan>')
            else:
                spans.append(f'<tspan>{text}</tspan>')
        content = "".join(spans)
        common = (f'x="{f(x)}" y="{f(y)}" text-anchor="{anchor}" '
                  f'font-family="{FONT}" font-size="{LABEL_PX}" '
                  'xml:space="preserve"')
        # A halo in the colour underneath keeps the glyphs clear of any line
        # that runs close by.
        self.labels.append(
            f'<text {common} fill="none" stroke="{halo}" stroke-width="6" '
            f'stroke-linejoin="round">{content}</text>')
        self.labels.append(f'<text {common} fill="{INK}">{content}</text>')

    def width_below(self, x1, x2, bed_y, name):
        """Horizontal dimension under the bed between x1 and x2."""
        top = bed_y + HATCH_BAND + 5
        dim_y = H - 28
        self.line((x1, top), (x1, dim_y + 8))
        self.line((x2, top), (x2, dim_y + 8))
        self.dimension((x1, dim_y), (x2, dim_y))
        self.label((x1 + x2) / 2, dim_y - 8, [(name, "i")])

    def depth(self, x, surface_y, bed_y, side="left"):
        """Vertical water-depth dimension inside the water."""
        self.dimension((x, surface_y), (x, bed_y))
        mid = (surface_y + bed_y) / 2 + 9
        if side == "left":
            self.label(x - 10, mid, [("h", "i")], anchor="end", halo=WATER)
        else:
            self.label(x + 10, mid, [("h", "i")], anchor="start", halo=WATER)

    def slope_triangle(self, upper, lower):
        """Slope triangle on a wall: hypotenuse along the wall from `lower` to
        `upper`, vertical leg marked 1 and horizontal leg marked m."""
        corner = (lower[0], upper[1])
        self.body.append(
            f'<polyline points="{pts([lower, corner, upper])}" fill="none" '
            f'stroke="{INK}" stroke-width="{DIM_W + 0.4}"/>')
        right_wall = upper[0] > lower[0]
        # "1" beside the vertical leg, on the side away from the wall.
        vx = corner[0] - 8 if right_wall else corner[0] + 8
        self.label(vx, (corner[1] + lower[1]) / 2 + 9, [("1", "")],
                   anchor="end" if right_wall else "start")
        self.label((corner[0] + upper[0]) / 2, corner[1] - 7, [("m", "i")])

    # -------------------------------------------------------------- output
    def svg(self):
        return "\n".join([
            '<?xml version="1.0" encoding="UTF-8"?>',
            f'<!-- {self.title}. Generated by make-sections.py; edit that '
            'script, not this file. -->',
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" '
            f'viewBox="0 0 {W} {H}">',
            "<defs>", *self.defs, "</defs>",
            f'<rect width="{W}" height="{H}" fill="#ffffff"/>',
            *self.body, *self.labels,
            "</svg>", ""])


# ----------------------------------------------------------------- sections

def rectangular():
    d = Drawing("Rectangular section: bottom width F, water depth h")
    top, bed, xl, xr, level = 40, 205, 245, 475, 100
    d.water([(xl, top), (xl, bed), (xr, bed), (xr, top)], level, xl, xr)
    d.ground([(115, top), (xl, top), (xl, bed), (xr, bed), (xr, top), (605, top)])
    d.surface_mark(300, level)
    d.depth(430, level, bed)
    d.width_below(xl, xr, bed, "F")
    return d


def trapezoidal():
    d = Drawing("Trapezoidal section: bottom width F, side slope 1:m, "
                "water depth h")
    top, bed, xl, xr, level = 40, 205, 275, 445, 112
    m = 1.0
    tl, tr = xl - m * (bed - top), xr + m * (bed - top)
    sl, sr = xl - m * (bed - level), xr + m * (bed - level)
    d.water([(tl, top), (xl, bed), (xr, bed), (tr, top)], level, sl, sr)
    d.ground([(40, top), (tl, top), (xl, bed), (xr, bed), (tr, top), (680, top)])
    d.surface_mark(300, level)
    d.depth(410, level, bed)
    d.width_below(xl, xr, bed, "F")
    y_up, y_low = 54, 100
    d.slope_triangle((xr + m * (bed - y_up), y_up), (xr + m * (bed - y_low), y_low))
    return d


def triangular():
    d = Drawing("Triangular section: side slope 1:m, water depth h")
    top, bed, xc, level = 40, 222, 360, 105
    m = 1.05
    tl, tr = xc - m * (bed - top), xc + m * (bed - top)
    sl, sr = xc - m * (bed - level), xc + m * (bed - level)
    d.water([(tl, top), (xc, bed), (tr, top)], level, sl, sr)
    d.ground([(55, top), (tl, top), (xc, bed), (tr, top), (665, top)])
    d.surface_mark(292, level)
    d.depth(xc, level, bed, side="right")
    y_up, y_low = 54, 97
    d.slope_triangle((xc + m * (bed - y_up), y_up), (xc + m * (bed - y_low), y_low))
    return d


def parabolic():
    d = Drawing("Parabolic section y = F x^2: shape coefficient F, "
                "water depth h")
    top, bed, xc, half_top, level = 40, 222, 360, 190, 112
    k = (bed - top) / half_top ** 2          # drawing scale of F
    steps = 60
    curve = []
    for i in range(steps + 1):
        x = -half_top + 2 * half_top * i / steps
        curve.append((xc + x, bed - k * x * x))
    half_w = math.sqrt((bed - level) / k)
    d.water(curve, level, xc - half_w, xc + half_w)
    d.ground([(95, top)] + curve + [(625, top)])
    d.surface_mark(248, level)
    d.depth(xc, level, bed, side="right")
    d.label(385, 84, [("y", "i"), (" = ", ""), ("F", "i"), ("·", ""),
                      ("x", "i"), ("2", "sup")])
    return d


def u_shaped():
    d = Drawing("U-shaped section: bottom arc of radius F and central angle "
                "theta0, vertical walls above it, water depth h")
    top, xc, oy, r, level = 30, 360, 125, 105, 85
    theta0 = math.radians(150)
    half = theta0 / 2
    steps = 48
    arc = []
    for i in range(steps + 1):
        a = -half + theta0 * i / steps        # from the downward vertical
        arc.append((xc - r * math.sin(a), oy + r * math.cos(a)))
    arc.reverse()                              # walk left to right
    left_end, right_end = arc[0], arc[-1]
    outline = ([(140, top), (left_end[0], top)] + arc +
               [(right_end[0], top), (580, top)])
    d.water([(left_end[0], top)] + arc + [(right_end[0], top)], level,
            left_end[0], right_end[0])
    d.ground(outline)
    d.surface_mark(300, level)
    centre = (xc, oy)
    # Radius F: from the centre to the right end of the arc.
    d.line(centre, right_end)
    d.arrowhead(right_end, centre)
    d.label(418, 133, [("F", "i")], halo=WATER)
    # The other bounding radius, and the central angle between the two.
    d.line(centre, left_end, dash="7 4")
    d.body.append(f'<circle cx="{xc}" cy="{oy}" r="3" fill="{INK}"/>')
    ra = 40
    angle_arc = []
    for i in range(33):
        a = -half + theta0 * i / 32
        angle_arc.append((xc - ra * math.sin(a), oy + ra * math.cos(a)))
    d.body.append(
        f'<polyline points="{pts(angle_arc)}" fill="none" stroke="{INK}" '
        f'stroke-width="{DIM_W}"/>')
    d.label(318, 194, [("θ", "i"), ("0", "sub")], halo=WATER)
    # Water depth, measured from the lowest point of the arc.
    d.dimension((xc, level), (xc, oy + r))
    d.label(370, 114, [("h", "i")], anchor="start", halo=WATER)
    return d


SECTIONS = {
    "SX2": rectangular,
    "SX3": trapezoidal,
    "SX4": triangular,
    "SX5": parabolic,
    "SX6": u_shaped,
}


def magick():
    """ImageMagick's command: `magick` (7) or /usr/bin/convert (6); a bare
    `convert` on PATH may be something else."""
    tool = shutil.which("magick")
    if tool:
        return [tool]
    if os.path.exists("/usr/bin/convert"):
        return ["/usr/bin/convert"]
    sys.exit("make-sections: ImageMagick not found "
             "(scripts/install-deps.sh assets)")


def main():
    svg_only = "--svg-only" in sys.argv[1:]
    os.makedirs(SRC, exist_ok=True)
    for name, build in SECTIONS.items():
        svg_path = os.path.join(SRC, name + ".svg")
        with open(svg_path, "w", encoding="utf-8") as out:
            out.write(build().svg())
        if svg_only:
            continue
        png_path = os.path.join(SRC, name + ".png")
        gif_path = os.path.join(HERE, name + ".gif")
        subprocess.run(["rsvg-convert", "--width", str(W), "--height", str(H),
                        "--output", png_path, svg_path], check=True)
        subprocess.run(magick() + [png_path, "-background", "white",
                                   "-alpha", "remove", "+dither",
                                   "-colors", "32", gif_path], check=True)
        os.remove(png_path)
        if shutil.which("gifsicle"):
            subprocess.run(["gifsicle", "--batch", "-O3", gif_path], check=True)
        print(f"make-sections: wrote {name}.gif")


if __name__ == "__main__":
    main()
