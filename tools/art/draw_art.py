#!/usr/bin/env python3
"""Writes the SVG sources of the game's pictures into assets/art/.

The SVG files are the sources: they are committed and the build renders
them (cmake/modules/art.cmake). This script is how the families of similar
pictures (heads, hair, eyes, mouths, buttons ...) were drawn with shared
shapes; rerun it after changing a drawing here:

    python3 tools/art/draw_art.py

Look: an inventor's sketchbook. Sepia ink outlines, watercolour fills,
brass and wood. Face parts are white and light grey with dark outlines,
because the game tints them by multiplication.
"""
import math
import os
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "art")

INK = "#3b2a1a"
PAPER = "#f3e6c4"
BRASS = "#c8962e"
COPPER = "#b5602c"
GREEN = "#5f7f3a"
SKY = "#4f7fa8"
SKIN = "#f7f7f7"  # base fill of every skin-tinted face part, so they meet seamlessly


def fmt(v):
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


def write(name, w, h, body, defs=""):
    text = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">\n')
    if defs.strip():
        text += "<defs>\n" + defs.strip() + "\n</defs>\n"
    text += body.strip() + "\n</svg>\n"
    with open(os.path.join(OUT, name), "w") as f:
        f.write(text)


def smooth(points, closed=True, t=1.0):
    """A smooth path through the points (Catmull-Rom turned into cubic Béziers)."""
    n = len(points)
    d = f"M{fmt(points[0][0])},{fmt(points[0][1])}"
    last = n if closed else n - 1
    for i in range(last):
        p0 = points[(i - 1) % n] if closed or i > 0 else points[0]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        p3 = points[(i + 2) % n] if closed or i + 2 < n else points[-1]
        c1 = (p1[0] + (p2[0] - p0[0]) * t / 6, p1[1] + (p2[1] - p0[1]) * t / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) * t / 6, p2[1] - (p3[1] - p1[1]) * t / 6)
        d += (f" C{fmt(c1[0])},{fmt(c1[1])} {fmt(c2[0])},{fmt(c2[1])} "
              f"{fmt(p2[0])},{fmt(p2[1])}")
    return d + (" Z" if closed else "")


def mirrored(right, cx):
    """Closed outline from the right half (top to bottom, x offsets from cx)."""
    pts = [(cx + dx, y) for dx, y in right]
    left = [(cx - dx, y) for dx, y in reversed(right) if dx != 0]
    return pts + left


def poly(points):
    return "M" + " L".join(f"{fmt(x)},{fmt(y)}" for x, y in points) + " Z"


# ------------------------------------------------------------------ faces
# The game stretches every part to a size taken from the head, so the parts
# below are drawn to fill their own boxes; see the manifest for the sizes.

HEAD_W, HEAD_H = 64, 76
# A light wobble, as if the outline had been drawn with a nib.
NIB_SMALL = """<filter id="nib" x="-4%" y="-4%" width="108%" height="108%">
  <feTurbulence type="fractalNoise" baseFrequency="0.15" numOctaves="2" result="n"/>
  <feDisplacementMap in="SourceGraphic" in2="n" scale="1.4" xChannelSelector="R" yChannelSelector="G"/>
</filter>"""
SHADE = """<radialGradient id="shade" cx="0.45" cy="0.4" r="0.62">
  <stop offset="0.6" stop-color="#ffffff" stop-opacity="0"/>
  <stop offset="1" stop-color="#8a8a8a" stop-opacity="0.45"/>
</radialGradient>"""

# Right halves of the head outlines: (x offset from the middle, y), top to bottom.
HEADS = [
    # 0 round
    ([(0, 2), (16, 3.5), (26, 10.5), (30.5, 25), (31, 41), (28, 56), (20, 68), (10, 73.5), (0, 74.5)], 1.0),
    # 1 egg: broad crown, narrow rounded jaw
    ([(0, 1.5), (17, 3.5), (26.5, 12), (29.5, 28), (28, 46), (22, 62), (12, 72), (0, 75)], 1.0),
    # 2 square with a broad jaw
    ([(0, 3), (22, 3), (29, 6), (30.5, 15), (30.5, 50), (29, 64), (22, 72.5), (0, 74)], 0.55),
    # 3 pear: narrow crown, wide jaw
    ([(0, 3), (11, 3.5), (19, 8), (23.5, 18), (27, 33), (30.5, 50), (29.5, 64), (21, 73), (0, 75)], 1.0),
    # 4 heart: two bumps on the crown, pointed chin
    ([(0, 6), (9, 2.5), (21, 3), (29.5, 10), (31, 25), (28, 43), (19, 61), (8, 72), (0, 74.5)], 1.0),
    # 5 potato: lumpy everywhere
    ([(0, 4.5), (9, 2.5), (19, 5), (27, 7), (30, 19), (28, 30), (31, 44), (27, 60), (17, 66), (9, 74), (0, 72.5)], 1.0),
    # 6 wide, flat crown and short chin
    ([(0, 9), (23, 8), (30.5, 15), (31, 34), (29.5, 54), (23, 67), (12, 73), (0, 74)], 0.8),
    # 7 angular
    ([(0, 2), (20, 4.5), (29.5, 17), (30.5, 40), (23, 62), (9, 73.5), (0, 74.5)], 0.35),
    # 8 chubby: high narrow crown, full cheeks, double chin
    ([(0, 3), (15, 4), (23, 12), (26.5, 26), (30.5, 45), (30, 58), (23, 69), (11, 74.5), (0, 75)], 1.0),
]


def head(k):
    right, tension = HEADS[k]
    cx = HEAD_W / 2
    outline = smooth(mirrored(right, cx), t=tension)
    body = (f'<path d="{outline}" fill="{SKIN}"/>\n'
            f'<path d="{outline}" fill="url(#shade)"/>\n')
    # Faint cheeks in grey-pink pencil.
    body += (f'<ellipse cx="{fmt(cx - 18)}" cy="52" rx="6" ry="3.5" fill="#e2cfcf" opacity="0.45"/>\n'
             f'<ellipse cx="{fmt(cx + 18)}" cy="52" rx="6" ry="3.5" fill="#e2cfcf" opacity="0.45"/>\n')
    if k == 8:  # double chin
        body += f'<path d="M24,70 Q32,74 40,70" fill="none" stroke="{INK}" stroke-width="1" opacity="0.6"/>\n'
    if k == 5:  # a few potato spots
        body += "".join(f'<circle cx="{x}" cy="{y}" r="0.9" fill="#b9a9a0"/>' for x, y in
                        [(12, 58), (15, 61), (50, 57), (47, 61), (20, 14)]) + "\n"
    body += (f'<path d="{outline}" fill="none" stroke="{INK}" stroke-width="2.2" '
             f'stroke-linejoin="round"/>\n')
    write(f"cara-cabez{k}.svg", HEAD_W, HEAD_H, f'<g filter="url(#nib)">\n{body}</g>', SHADE + NIB_SMALL)


# Hair box: 80 x 54. The head's crown is near y = 14, the eyebrows start near
# y = 22, so hair stays above y = 22 in the middle (x 12..68) and may hang down
# the sides outside that band.
HAIR_W, HAIR_H = 80, 54
HAIR_FILL = "#e6e6e6"
STRAND = "#9a9a9a"


def hair_path(d, strands=""):
    return (f'<path d="{d}" fill="{HAIR_FILL}" stroke="{INK}" stroke-width="2" '
            f'stroke-linejoin="round"/>\n'
            + (f'<path d="{strands}" fill="none" stroke="{STRAND}" stroke-width="1.2" '
               f'stroke-linecap="round"/>\n' if strands else ""))


def dome(top=4, side=2, hair_line=22, side_low=34, fringe=None):
    """A cap of hair over the crown: outer edge from the left side over the top,
    inner edge (the hair line) back across the forehead."""
    outer = [(side, side_low), (side - 0.5, top + 16), (9, top + 5), (24, top + 1), (40, top),
             (56, top + 1), (71, top + 5), (80.5 - side, top + 16), (80 - side, side_low)]
    inner = [(72, side_low - 2), (70, 26), (60, hair_line), (40, hair_line - 1),
             (20, hair_line), (10, 26), (8, side_low - 2)]
    if fringe:
        inner = fringe
    return smooth(outer + inner, t=1.0)


def hair(k):
    body = ""
    if k == 0:  # neat, parted on one side
        body = hair_path(dome(hair_line=21, side_low=36,
                              fringe=[(72, 34), (70, 22), (56, 17), (34, 21), (16, 24), (9, 34)]),
                         "M30,8 C38,12 50,14 64,18 M30,8 C24,12 18,16 12,24 M44,6 C52,9 60,12 68,16")
    elif k == 1:  # curly
        bumps = []
        for i in range(13):
            a = math.pi * (1.08 - i * 1.16 / 12)
            bumps.append((40 + 37 * math.cos(a), 28 - 24 * math.sin(a)))
        d = ""
        for i in range(len(bumps) - 1):
            x0, y0 = bumps[i]
            x1, y1 = bumps[i + 1]
            mx, my = (x0 + x1) / 2, (y0 + y1) / 2
            nx, ny = mx - 40, my - 30
            ln = math.hypot(nx, ny)
            d += f" Q{fmt(mx + nx / ln * 6)},{fmt(my + ny / ln * 6)} {fmt(x1)},{fmt(y1)}"
        path = (f"M{fmt(bumps[0][0])},{fmt(bumps[0][1]) }" + d +
                " Q72,40 70,30 Q64,24 58,22 Q52,16 46,21 Q40,16 34,21 Q28,16 22,22 Q14,24 10,32 Q8,42 4,36 Z")
        curls = " ".join(f"M{x},{y} a3,3 0 1 1 4,2" for x, y in
                         [(18, 10), (30, 6), (44, 6), (58, 9), (68, 16), (12, 20), (36, 14), (52, 14)])
        body = hair_path(path, curls)
    elif k == 2:  # spiky
        pts = [(3, 34), (4, 18)]
        spikes = [(2, 9), (12, 12), (12, 2), (24, 9), (30, 1.5), (36, 8), (44, 1.5), (50, 8), (60, 2),
                  (64, 11), (76, 5), (72, 16)]
        pts += spikes + [(77, 20), (77, 34), (70, 30), (66, 22), (52, 20), (40, 23), (28, 20),
                         (14, 22), (10, 30)]
        body = hair_path(poly(pts), "M24,14 L28,8 M40,14 L44,6 M56,14 L60,6 M16,18 L14,12")
    elif k == 3:  # bald on top, tufts above the ears
        tuft = lambda s: smooth([(40 + s * 30, 22), (40 + s * 39, 26), (40 + s * 39.5, 38),
                                 (40 + s * 37, 48), (40 + s * 33, 40), (40 + s * 31, 30)], t=1.1)
        body = hair_path(tuft(1), "M74,30 L77,40 M71,28 L74,38")
        body += hair_path(tuft(-1), "M6,30 L3,40 M9,28 L6,38")
        body += (f'<path d="M34,18 C36,14 38,12 40,12 M44,16 C45,12 47,11 49,12" fill="none" '
                 f'stroke="{INK}" stroke-width="1.4" stroke-linecap="round"/>\n')
    elif k == 4:  # bun on top
        body = hair_path("M30,13 C27,1 53,1 50,13 C45,16 35,16 30,13 Z", "M33,8 C38,4 44,4 47,8")
        body += hair_path(dome(top=9, hair_line=22, side_low=32),
                          "M20,16 C30,18 36,20 40,22 M60,16 C50,18 44,20 40,22 M40,10 L40,20")
    elif k == 5:  # mohawk: a crest of spikes from the brow to the back, the sides shaved
        crest = [(31, 22), (29, 12), (26, 4), (33, 8), (35, 0.5), (40, 6), (45, 0.5), (47, 8),
                 (54, 4), (51, 12), (49, 22), (40, 20)]
        body = hair_path(poly(crest), "M35,10 L37,19 M40,9 L40,19 M45,10 L43,19")
        body += (f'<path d="M10,26 Q9,31 10,36 M70,26 Q71,31 70,36 M14,20 Q12,24 13,28 M66,20 Q68,24 67,28" '
                 f'fill="none" stroke="{STRAND}" stroke-width="1.4" stroke-linecap="round" stroke-dasharray="1.5 2"/>\n')
    elif k == 6:  # bowl cut with a straight fringe
        body = hair_path(smooth([(3, 40), (3, 18), (14, 5), (40, 2), (66, 5), (77, 18), (77, 40),
                                 (70, 40), (69, 23), (40, 22.5), (11, 23), (10, 40)], t=0.9),
                         "M14,21 L16,12 M24,22 L25,10 M34,22 L34,8 M46,22 L46,8 M56,22 L55,10 M66,21 L64,12")
    elif k == 7:  # long and straight
        body = hair_path(smooth([(2, 54), (1, 20), (12, 5), (40, 2), (68, 5), (79, 20), (78, 54),
                                 (71, 54), (70, 30), (62, 21), (40, 17), (18, 21), (10, 30), (9, 54)], t=0.9),
                         "M6,30 L6,50 M74,30 L74,50 M40,4 C36,10 30,16 20,21 M40,4 C46,10 52,16 60,20")
    elif k == 8:  # afro
        body = hair_path(smooth([(1, 40), (0, 18), (10, 3), (40, 0.5), (70, 3), (80, 18), (79, 40),
                                 (72, 44), (70, 28), (58, 21), (40, 20), (22, 21), (10, 28), (8, 44)], t=1.0),
                         " ".join(f"M{x},{y} a2,2 0 1 1 3,1" for x, y in
                                  [(8, 14), (18, 7), (30, 4), (44, 4), (58, 6), (68, 12), (73, 24),
                                   (4, 26), (26, 13), (50, 12), (38, 9)]))
    elif k == 9:  # pigtails
        body = hair_path(dome(top=6, hair_line=21, side_low=30), "M40,6 L40,20 M24,10 C30,14 34,18 38,21")
        for s in (-1, 1):
            x = 40 + s * 33
            body += hair_path(smooth([(x, 26), (x + s * 6, 32), (x + s * 7, 44), (x + s * 3, 53),
                                      (x - s * 1, 44), (x - s * 2, 32)], t=1.0),
                              f"M{x + s * 2},36 L{x + s * 3},48")
            body += f'<circle cx="{x + s * 1}" cy="29" r="3" fill="#cfcfcf" stroke="{INK}" stroke-width="1.4"/>\n'
    elif k == 10:  # quiff
        body = hair_path(smooth([(4, 34), (4, 18), (12, 8), (22, 4), (30, -0.5), (48, 0), (64, 2),
                                 (74, 8), (76, 20), (76, 34), (70, 30), (68, 22), (56, 20), (44, 16),
                                 (34, 20), (18, 22), (10, 30)], t=1.0),
                         "M28,4 C40,2 54,6 62,12 M24,10 C36,8 48,10 56,16")
    elif k == 11:  # wavy, parted in the middle
        body = hair_path(smooth([(2, 50), (3, 30), (1, 18), (12, 5), (40, 2), (68, 5), (79, 18),
                                 (77, 30), (78, 50), (71, 48), (72, 34), (66, 22), (44, 14), (40, 18),
                                 (36, 14), (14, 22), (8, 34), (9, 48)], t=1.0),
                         "M40,4 L40,16 M6,34 C8,40 4,44 6,48 M74,34 C72,40 76,44 74,48 "
                         "M34,8 C26,10 20,14 14,20 M46,8 C54,10 60,14 66,20")
    elif k == 12:  # top hat over short hair
        body = hair_path(smooth([(6, 34), (6, 22), (14, 18), (66, 18), (74, 22), (74, 34), (68, 30),
                                 (64, 24), (16, 24), (12, 30)], t=0.8), "M10,26 L10,32 M70,26 L70,32")
        body += (f'<path d="M2,21 C8,16 72,16 78,21 C74,25 6,25 2,21 Z" fill="#bdbdbd" stroke="{INK}" stroke-width="2"/>\n'
                 f'<path d="M16,19 L18,1.5 L62,1.5 L64,19 Z" fill="#d0d0d0" stroke="{INK}" stroke-width="2" stroke-linejoin="round"/>\n'
                 f'<path d="M17,13 L63,13 L63.6,18 L16.4,18 Z" fill="#7d7d7d" stroke="{INK}" stroke-width="1.2"/>\n'
                 f'<path d="M24,4 L23,11" stroke="#ffffff" stroke-width="2" stroke-linecap="round" opacity="0.8"/>\n')
    elif k == 13:  # flat cap
        body = hair_path(smooth([(5, 36), (6, 24), (16, 18), (64, 18), (74, 24), (75, 36), (69, 32),
                                 (64, 24), (16, 24), (11, 32)], t=0.8), "M8,26 L9,34 M72,26 L71,34")
        body += (f'<path d="M4,20 C4,4 24,2 44,3 C66,3 78,10 77,19 C60,15 20,15 4,20 Z" fill="#cfcfcf" '
                 f'stroke="{INK}" stroke-width="2" stroke-linejoin="round"/>\n'
                 f'<path d="M4,20 C18,14 54,14 77,19 C72,26 30,26 4,20 Z" fill="#a9a9a9" stroke="{INK}" '
                 f'stroke-width="2" stroke-linejoin="round"/>\n'
                 f'<path d="M20,6 C30,10 40,11 52,10" fill="none" stroke="{STRAND}" stroke-width="1.2"/>\n'
                 f'<circle cx="42" cy="4" r="2" fill="#a9a9a9" stroke="{INK}" stroke-width="1"/>\n')
    elif k == 14:  # bedhead: strands sticking out everywhere
        pts = [(4, 34), (3, 22), (1.5, 14), (8, 12), (10, 4), (20, 8), (26, 2), (34, 7), (44, 2),
               (50, 8), (62, 3.5), (64, 10), (77, 9), (74, 18), (78.5, 26), (76, 34), (70, 28), (64, 22),
               (52, 19), (44, 23), (36, 19), (22, 22), (14, 22), (10, 30)]
        body = hair_path(smooth(pts, t=0.6), "M20,16 L14,6 M34,14 L34,4 M50,14 L58,6 M64,16 L72,12")
    write(f"cara-pelo{k}.svg", HAIR_W, HAIR_H, f'<g filter="url(#nib)">\n{body}</g>', NIB_SMALL)


# Eye white: 24 x 28. The white stays inside the box by a margin so that the
# lids can cover its top and bottom at their extreme positions.
EYE_W, EYE_H = 24, 28
EYE_RX, EYE_RY = 10.8, 11.6  # round eye, centred in the box


def eye_white(k):
    cx, cy = EYE_W / 2, EYE_H / 2
    if k == 0:
        shape = f'<ellipse cx="{cx}" cy="{cy}" rx="{EYE_RX}" ry="{EYE_RY}"'
    elif k == 1:  # almond
        shape = (f'<path d="M1.2,{cy + 1} C4,3.5 18,1.8 22.8,{cy - 1.5} C20,24 5,27 1.2,{cy + 1} Z"')
    else:  # tall oval, slightly tilted
        shape = (f'<ellipse cx="{cx}" cy="{cy}" rx="{EYE_RX - 1.4}" ry="{EYE_RY + 0.8}" '
                 f'transform="rotate(8 {cx} {cy})"')
    body = (shape + f' fill="#ffffff" stroke="{INK}" stroke-width="1.6"/>\n'
            f'<path d="M5,9 C9,5 15,5 19,8" fill="none" stroke="#c9c9c9" stroke-width="2" '
            f'stroke-linecap="round"/>\n')
    write(f"cara-globo{k}.svg", EYE_W, EYE_H, body)


def pupil():
    body = (f'<circle cx="8" cy="8" r="7.1" fill="#d6d6d6" stroke="{INK}" stroke-width="1.3"/>\n'
            f'<path d="M8,2.5 L8,4.5 M8,11.5 L8,13.5 M2.5,8 L4.5,8 M11.5,8 L13.5,8 M4.2,4.2 L5.5,5.5 '
            f'M10.5,10.5 L11.8,11.8 M11.8,4.2 L10.5,5.5 M4.2,11.8 L5.5,10.5" stroke="#9d9d9d" stroke-width="0.9"/>\n'
            f'<circle cx="8" cy="8" r="3.5" fill="#1e140c"/>\n'
            f'<circle cx="10.3" cy="5.6" r="1.7" fill="#ffffff"/>\n')
    write("cara-pupila0.svg", 16, 16, body)


def eye_contour(u, top):
    """y of the round eye's outline (eye-box fractions) at horizontal fraction u."""
    rx, ry = EYE_RX / EYE_W, EYE_RY / EYE_H
    q = (u - 0.5) / rx
    s = math.sqrt(max(0.0, 1 - q * q))
    return 0.5 - ry * s if top else 0.5 + ry * s


LID_W, LID_H = 24, 14


def upper_lid(k):
    # At rest the lid's lower edge follows the top of the eye; lowered by the
    # game it covers the upper half. Lid fractions: v = 2 * eye_v + 0.5.
    n = 24
    lash, top = [], []
    for i in range(n + 1):
        u = i / n
        ye = eye_contour(min(max(u, 0.04), 0.96), True)
        lash.append((u * LID_W, min(1.0, 2 * ye + 0.5) * LID_H))
        top.append((u * LID_W, max(0.0, 2 * ye - 0.35) * LID_H))
    hood = "M" + " L".join(f"{fmt(x)},{fmt(y)}" for x, y in lash)
    hood += " L" + " L".join(f"{fmt(x)},{fmt(y)}" for x, y in reversed(top)) + " Z"
    line = "M" + " L".join(f"{fmt(x)},{fmt(y)}" for x, y in lash[2:-2])
    width = [1.6, 2.4, 1.8, 2.2, 1.6, 2.0][k]
    body = f'<path d="{hood}" fill="{SKIN}"/>\n'
    if k in (3, 4):  # a crease above the lid
        crease = "M" + " L".join(f"{fmt(x)},{fmt(y - 4.2)}" for x, y in lash[5:-5])
        body += f'<path d="{crease}" fill="none" stroke="{INK}" stroke-width="1" opacity="0.7"/>\n'
    if k == 4:  # heavy, sleepy lid: shaded band
        body = f'<path d="{hood}" fill="#e2e2e2"/>\n' + body.split("\n", 1)[1]
    body += (f'<path d="{line}" fill="none" stroke="{INK}" stroke-width="{width}" '
             f'stroke-linecap="round"/>\n')
    if k in (2, 5):  # lashes at the outer corner (right-hand eye: outer side is the right)
        count = 3 if k == 2 else 4
        for j in range(count):
            x, y = lash[n - 3 - j * 2]
            body += (f'<path d="M{fmt(x)},{fmt(y - 0.5)} l{fmt(2.4 + j * 0.3)},{fmt(-3.2 + j * 0.4)}" '
                     f'stroke="{INK}" stroke-width="1.1" stroke-linecap="round"/>\n')
    write(f"cara-parpaSup{k}.svg", LID_W, LID_H, body)


def lower_lid(k):
    n = 24
    edge, bottom = [], []
    for i in range(n + 1):
        u = i / n
        ye = eye_contour(min(max(u, 0.04), 0.96), False)
        edge.append((u * LID_W, max(0.0, 2 * ye - 1.5) * LID_H))
        bottom.append((u * LID_W, min(1.0, 2 * ye - 0.8) * LID_H))
    band = "M" + " L".join(f"{fmt(x)},{fmt(y)}" for x, y in edge)
    band += " L" + " L".join(f"{fmt(x)},{fmt(y)}" for x, y in reversed(bottom)) + " Z"
    line = "M" + " L".join(f"{fmt(x)},{fmt(y)}" for x, y in edge[3:-3])
    body = f'<path d="{band}" fill="{SKIN}"/>\n'
    width = [1.1, 1.4, 1.8, 1.1, 1.3][k]
    body += f'<path d="{line}" fill="none" stroke="{INK}" stroke-width="{width}" stroke-linecap="round"/>\n'
    if k in (1, 3):  # bags under the eyes
        for off in ([3.2] if k == 1 else [2.8, 5.4]):
            bag = "M" + " L".join(f"{fmt(x)},{fmt(y + off)}" for x, y in edge[6:-6])
            body += f'<path d="{bag}" fill="none" stroke="{INK}" stroke-width="0.9" opacity="0.55"/>\n'
    if k == 2:  # small lower lashes
        for j in range(3):
            x, y = edge[n - 5 - j * 3]
            body += f'<path d="M{fmt(x)},{fmt(y + 0.5)} l1.2,2.2" stroke="{INK}" stroke-width="0.9"/>\n'
    if k == 4:  # freckles on the cheek
        for x, y in [(7, 10), (11, 11.5), (15, 10.5), (18.5, 12)]:
            body += f'<circle cx="{x}" cy="{y}" r="0.8" fill="#8a6a5a"/>\n'
    write(f"cara-parpaInf{k}.svg", LID_W, LID_H, body)


BROW_W, BROW_H = 24, 8


def brow(k):
    # The viewer's right eyebrow: inner end on the left, outer end on the right.
    shapes = {
        0: smooth([(1, 4.5), (4, 1.5), (14, 1.2), (23, 3.5), (22.5, 5.2), (13, 5), (3, 7)], t=0.8),
        1: smooth([(1, 6.5), (8, 1.8), (16, 1.2), (23, 5.2), (22, 6.5), (15, 3.6), (8, 4), (2, 7.5)], t=0.9),
        2: poly([(0.8, 7), (1.5, 2.5), (4, 3.2), (5, 0.8), (8, 2.4), (10, 0.6), (13, 2.2), (15.5, 0.8),
                 (18, 2.6), (21, 1.8), (23.2, 5), (19, 6.2), (12, 6.4), (6, 7.2)]),
        3: smooth([(1, 7), (2, 4.5), (12, 3.2), (22.5, 0.8), (23.2, 2.6), (13, 6.2), (3, 7.6)], t=0.8),
        4: smooth([(6, 5.5), (8, 2), (16, 1.6), (18.5, 4), (16, 6.6), (8, 7)], t=1.0),
        5: smooth([(1, 5), (5, 2.2), (10, 4), (15, 1.6), (20, 3.2), (23, 2.4), (23, 4.4), (19, 5.6),
                   (15, 4), (10, 6.4), (5, 4.6), (1.5, 7)], t=0.9),
        6: smooth([(0, 3), (12, 1.6), (23.4, 3), (23, 5.6), (12, 6.2), (0, 6.4)], t=0.6),
        7: smooth([(2, 5), (12, 3.2), (23, 4.2), (22.6, 5.4), (12, 4.8), (2.2, 6.4)], t=0.8),
    }
    strokes = {2: "M5,4 L7,2.5 M10,4 L12,2.5 M15,4 L17,3"}
    body = f'<path d="{shapes[k]}" fill="#dedede" stroke="{INK}" stroke-width="1.1" stroke-linejoin="round"/>\n'
    if k in strokes:
        body += f'<path d="{strokes[k]}" stroke="#8a8a8a" stroke-width="0.8"/>\n'
    write(f"cara-ceja{k}.svg", BROW_W, BROW_H, body)


NOSE_W, NOSE_H = 22, 20


def nose(k):
    cx = NOSE_W / 2
    s = f'stroke="{INK}" stroke-linecap="round" stroke-linejoin="round"'
    if k == 0:  # button
        body = (f'<path d="M{cx - 4},6 C{cx - 7},13 {cx - 8},17 {cx},17.5 C{cx + 8},17 {cx + 7},13 {cx + 4},6" '
                f'fill="{SKIN}" {s} stroke-width="1.5"/>\n'
                f'<ellipse cx="{cx - 2.4}" cy="15.6" rx="1.3" ry="0.9" fill="{INK}"/>'
                f'<ellipse cx="{cx + 2.4}" cy="15.6" rx="1.3" ry="0.9" fill="{INK}"/>\n')
    elif k == 1:  # long and pointed
        body = (f'<path d="M{cx - 1},0.5 C{cx + 1},7 {cx + 5},13 {cx + 6.5},16.5 C{cx + 4},19.5 {cx - 2},19 {cx - 4},17" '
                f'fill="{SKIN}" {s} stroke-width="1.6"/>\n'
                f'<path d="M{cx - 1},17 C{cx + 0.5},16 {cx + 2},16 {cx + 3},17" fill="none" {s} stroke-width="1.3"/>\n')
    elif k == 2:  # round bulb
        body = (f'<path d="M{cx - 2},3 C{cx - 3},7 {cx - 3},8 {cx - 3.5},9" fill="none" {s} stroke-width="1.2" opacity="0.6"/>\n'
                f'<circle cx="{cx}" cy="13" r="6.3" fill="{SKIN}" {s} stroke-width="1.6"/>\n'
                f'<circle cx="{cx - 2}" cy="11" r="1.7" fill="#ffffff"/>\n'
                f'<path d="M{cx - 8},15 C{cx - 9},18 {cx - 6},19 {cx - 4.5},17.6 M{cx + 8},15 C{cx + 9},18 {cx + 6},19 {cx + 4.5},17.6" '
                f'fill="{SKIN}" {s} stroke-width="1.3"/>\n')
    elif k == 3:  # triangle
        body = (f'<path d="M{cx},1 L{cx + 6.5},16.5 C{cx + 3},18.5 {cx - 3},18.5 {cx - 6.5},16.5 Z" '
                f'fill="{SKIN}" {s} stroke-width="1.5"/>\n'
                f'<path d="M{cx - 3.4},15.8 l1.6,-0.6 M{cx + 3.4},15.8 l-1.6,-0.6" {s} stroke-width="1.4"/>\n')
    elif k == 4:  # wide, flared nostrils
        body = (f'<path d="M{cx - 2},2 C{cx - 3},8 {cx - 5},10 {cx - 8.5},13 C{cx - 10.5},16 {cx - 8},18.5 {cx - 5},17 '
                f'C{cx - 3},19 {cx + 3},19 {cx + 5},17 C{cx + 8},18.5 {cx + 10.5},16 {cx + 8.5},13 '
                f'C{cx + 5},10 {cx + 3},8 {cx + 2},2" fill="{SKIN}" {s} stroke-width="1.5"/>\n'
                f'<path d="M{cx - 5.5},15.5 c1,-1.5 2.5,-1.2 2.8,0.2 M{cx + 5.5},15.5 c-1,-1.5 -2.5,-1.2 -2.8,0.2" '
                f'fill="none" {s} stroke-width="1.3"/>\n')
    else:  # small and upturned, nostrils showing
        body = (f'<path d="M{cx - 1},5 C{cx + 1},9 {cx + 6},10 {cx + 6},14 C{cx + 6},17.5 {cx - 6},17.5 {cx - 6},14 '
                f'C{cx - 6},11.5 {cx - 3},10 {cx - 1},5" fill="{SKIN}" {s} stroke-width="1.5"/>\n'
                f'<ellipse cx="{cx - 2.4}" cy="14.6" rx="1.5" ry="1.2" fill="{INK}"/>'
                f'<ellipse cx="{cx + 2.4}" cy="14.6" rx="1.5" ry="1.2" fill="{INK}"/>\n')
    write(f"cara-narizi{k}.svg", NOSE_W, NOSE_H, body)


# Mouths are not tinted: they carry their own colours.
LIP = "#c25a4e"
LIP_DARK = "#8c3028"
MOUTH_IN = "#4a1812"
TONGUE = "#d9706a"
TEETH = "#fffdf5"


def mouth_frame(set_no, mood, level, ox):
    """One 43 x 15 mouth drawing with its left edge at ox.
    mood: 'sad' or 'happy'; level 0 (slight) .. 3 (very)."""
    cx, cy = ox + 21.5, 7.5
    out = ""
    s = f'stroke="{INK}" stroke-linecap="round" stroke-linejoin="round"'
    sign = 1 if mood == "happy" else -1  # happy corners go up
    half = [12, 14, 15, 17][level] + (2 if set_no == 2 else 0) - (2 if set_no == 1 else 0)
    if level <= 1:
        bend = [2.5, 4.5][level] * sign
        y0 = cy + (-bend / 2)
        if set_no == 1:  # lips: a full lower lip under the line
            out += (f'<path d="M{fmt(cx - half)},{fmt(y0)} Q{fmt(cx)},{fmt(y0 + bend * 1.6 + 3)} '
                    f'{fmt(cx + half)},{fmt(y0)} Q{fmt(cx)},{fmt(y0 + bend * 1.6 - 1)} {fmt(cx - half)},{fmt(y0)} Z" '
                    f'fill="{LIP}" {s} stroke-width="1.1"/>\n')
            out += (f'<path d="M{fmt(cx - half)},{fmt(y0)} Q{fmt(cx)},{fmt(y0 + bend * 1.6 - 4)} '
                    f'{fmt(cx + half)},{fmt(y0)}" fill="{LIP}" {s} stroke-width="1.1"/>\n')
        out += (f'<path d="M{fmt(cx - half)},{fmt(y0)} Q{fmt(cx)},{fmt(y0 + bend * 2)} {fmt(cx + half)},{fmt(y0)}" '
                f'fill="none" {s} stroke-width="{2.2 if set_no != 1 else 1.4}"/>\n')
        if set_no == 2:  # dimples
            for side in (-1, 1):
                out += (f'<path d="M{fmt(cx + side * (half + 1))},{fmt(y0 - 2.5 * sign)} '
                        f'q{fmt(side * 1.5)},{fmt(1.5 * sign)} 0,{fmt(3 * sign)}" fill="none" {s} stroke-width="1.1"/>\n')
        if mood == "happy" and level == 1 and set_no == 0:
            for side in (-1, 1):
                out += (f'<path d="M{fmt(cx + side * (half - 1))},{fmt(y0 - 1)} l{fmt(side * 2.5)},-1.5" '
                        f'{s} stroke-width="1.2"/>\n')
        return out
    # Open mouths.
    if mood == "happy":
        top = cy - (3.5 if level == 2 else 5)
        depth = 9 if level == 2 else 11.2
        d = (f"M{fmt(cx - half)},{fmt(top)} Q{fmt(cx)},{fmt(top + 2.5)} {fmt(cx + half)},{fmt(top)} "
             f"Q{fmt(cx + half * 0.7)},{fmt(top + depth)} {fmt(cx)},{fmt(top + depth)} "
             f"Q{fmt(cx - half * 0.7)},{fmt(top + depth)} {fmt(cx - half)},{fmt(top)} Z")
        out += f'<path d="{d}" fill="{MOUTH_IN}"/>\n'
        out += (f'<clipPath id="m{set_no}{mood}{level}"><path d="{d}"/></clipPath>\n'
                f'<g clip-path="url(#m{set_no}{mood}{level})">'
                f'<rect x="{fmt(cx - half)}" y="{fmt(top - 1)}" width="{2 * half}" height="{4.2 if set_no != 2 else 5}" fill="{TEETH}"/>'
                + (f'<path d="M{fmt(cx - half)},{fmt(top + 3.6)} L{fmt(cx + half)},{fmt(top + 3.6)} '
                   + " ".join(f"M{fmt(cx + i * 4)},{fmt(top)} l0,4" for i in range(-3, 4))
                   + f'" stroke="#b8b0a0" stroke-width="0.6"/>' if set_no == 2 else "")
                + f'<ellipse cx="{fmt(cx)}" cy="{fmt(top + depth + 1)}" rx="{fmt(half * 0.5)}" ry="{fmt(depth * 0.45)}" fill="{TONGUE}"/>'
                f'</g>\n')
        out += f'<path d="{d}" fill="none" {s} stroke-width="{1.6 if set_no != 1 else 1.2}"/>\n'
        if set_no == 1:
            out += f'<path d="{d}" fill="none" stroke="{LIP}" stroke-width="1.6" transform="translate(0 0.2)" opacity="0.7"/>\n'
    else:
        bottom = cy + (4 if level == 2 else 6)
        height = 7 if level == 2 else 10.5
        top = bottom - height
        w = half * (0.8 if level == 2 else 0.85)
        d = (f"M{fmt(cx - w)},{fmt(bottom)} Q{fmt(cx - w * 0.8)},{fmt(top)} {fmt(cx)},{fmt(top)} "
             f"Q{fmt(cx + w * 0.8)},{fmt(top)} {fmt(cx + w)},{fmt(bottom)} "
             f"Q{fmt(cx)},{fmt(bottom - 2.5)} {fmt(cx - w)},{fmt(bottom)} Z")
        out += f'<path d="{d}" fill="{MOUTH_IN}"/>\n'
        out += (f'<clipPath id="m{set_no}{mood}{level}"><path d="{d}"/></clipPath>\n'
                f'<g clip-path="url(#m{set_no}{mood}{level})">'
                + (f'<rect x="{fmt(cx - w)}" y="{fmt(top - 1)}" width="{fmt(2 * w)}" height="3" fill="{TEETH}"/>'
                   if set_no == 2 else "")
                + f'<ellipse cx="{fmt(cx)}" cy="{fmt(bottom + 1)}" rx="{fmt(w * 0.55)}" ry="3.2" fill="{TONGUE}"/>'
                f'</g>\n')
        out += f'<path d="{d}" fill="none" {s} stroke-width="{1.6 if set_no != 1 else 1.2}"/>\n'
        if set_no == 1:
            out += f'<path d="{d}" fill="none" stroke="{LIP}" stroke-width="1.5" opacity="0.75"/>\n'
        if level == 3:  # a wobbly chin line
            out += (f'<path d="M{fmt(cx - 4)},{fmt(bottom + 3)} q2,-1 4,0 q2,1 4,0" fill="none" {s} '
                    f'stroke-width="0.9" opacity="0.6"/>\n')
    return out


def mouths(set_no):
    for mood, tag in (("sad", "tri"), ("happy", "fel")):
        body = "".join(mouth_frame(set_no, mood, level, 43 * level) for level in range(4))
        write(f"cara-boca{set_no}-{tag}-a.svg", 172, 15, body)
    s = f'stroke="{INK}" stroke-linecap="round" stroke-linejoin="round"'
    # Angry: gritted teeth.
    half = [13, 11, 15][set_no]
    d = (f"M{21.5 - half},6 Q21.5,1.5 {21.5 + half},6 L{21.5 + half - 2},11.5 Q21.5,9.5 {21.5 - half + 2},11.5 Z")
    teeth = " ".join(f"M{21.5 + i * 4},2 L{21.5 + i * 4},13" for i in range(-3, 4))
    body = (f'<path d="{d}" fill="{TEETH}"/>\n'
            f'<clipPath id="a"><path d="{d}"/></clipPath>'
            f'<path d="{teeth} M{21.5 - half},8.4 L{21.5 + half},8.4" clip-path="url(#a)" stroke="#6a5a4a" stroke-width="0.9"/>\n'
            f'<path d="{d}" fill="none" {s} stroke-width="{1.8 if set_no != 1 else 1.3}"/>\n')
    if set_no == 1:
        body += f'<path d="{d}" fill="none" stroke="{LIP}" stroke-width="1.4" opacity="0.75"/>\n'
    if set_no == 2:
        body += f'<path d="M{21.5 - half - 2},4 l3,2 M{21.5 + half + 2},4 l-3,2" {s} stroke-width="1.2"/>\n'
    write(f"cara-boca{set_no}-eno.svg", 43, 15, body)
    # Surprised: a round "o".
    rx, ry = [(6, 4.6), (5.4, 4.8), (6.6, 4.4)][set_no]
    body = (f'<ellipse cx="8" cy="6" rx="{rx}" ry="{ry}" fill="{MOUTH_IN}" {s} stroke-width="{1.6 if set_no != 1 else 1.2}"/>\n'
            f'<ellipse cx="8" cy="{6 + ry * 0.45}" rx="{rx * 0.5}" ry="{ry * 0.35}" fill="{TONGUE}"/>\n')
    if set_no == 1:
        body += f'<ellipse cx="8" cy="6" rx="{rx}" ry="{ry}" fill="none" stroke="{LIP}" stroke-width="1.8" opacity="0.8"/>\n'
    write(f"cara-boca{set_no}-sor.svg", 16, 12, body)


def faces():
    for k in range(9):
        head(k)
    for k in range(15):
        hair(k)
    for k in range(3):
        eye_white(k)
    pupil()
    for k in range(6):
        upper_lid(k)
    for k in range(5):
        lower_lid(k)
    for k in range(8):
        brow(k)
    for k in range(6):
        nose(k)
    for n in range(3):
        mouths(n)



# ------------------------------------------------------------------ pieces
# Seven invention parts, each with its own silhouette and colour, and the
# hidden crate. Shown about 36 px wide; a 2 px ink outline reads at that size.

PIECE = 36
LIFT = """<filter id="lift" x="-20%" y="-20%" width="140%" height="140%">
  <feGaussianBlur in="SourceAlpha" stdDeviation="0.8"/>
  <feOffset dx="0.8" dy="1.2"/>
  <feComponentTransfer><feFuncA type="linear" slope="0.45"/></feComponentTransfer>
  <feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge>
</filter>"""


def wash(id_, light, base, dark, x1=0.2, y1=0.1, x2=0.8, y2=0.95):
    """A watercolour-like fill: light where the light falls, darker below."""
    return (f'<linearGradient id="{id_}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">'
            f'<stop offset="0" stop-color="{light}"/><stop offset="0.55" stop-color="{base}"/>'
            f'<stop offset="1" stop-color="{dark}"/></linearGradient>')


def gear_path(cx, cy, teeth, r_out, r_in, r_hole=None, tooth=0.5):
    pts = []
    for i in range(teeth):
        a0 = 2 * math.pi * i / teeth
        step = 2 * math.pi / teeth
        for frac, r in ((0.0, r_in), (0.12, r_out), (0.12 + tooth * 0.76, r_out), (tooth * 0.76 + 0.24, r_in)):
            a = a0 + step * frac
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    d = poly(pts)
    if r_hole:
        d += (f" M{fmt(cx + r_hole)},{fmt(cy)} A{r_hole},{r_hole} 0 1 0 {fmt(cx - r_hole)},{fmt(cy)}"
              f" A{r_hole},{r_hole} 0 1 0 {fmt(cx + r_hole)},{fmt(cy)} Z")
    return d


def pieces():
    o = f'stroke="{INK}" stroke-linejoin="round" stroke-linecap="round"'
    # 0 gear: brass
    body = (f'<g filter="url(#lift)"><path d="{gear_path(18, 18, 9, 16.2, 12.4, 4.2)}" fill="url(#w)" '
            f'fill-rule="evenodd" {o} stroke-width="1.8"/>'
            f'<circle cx="18" cy="18" r="8.4" fill="none" stroke="{INK}" stroke-width="1" opacity="0.6"/>'
            f'<path d="M11,12 A9,9 0 0 1 18,9" fill="none" stroke="#fff3c8" stroke-width="1.6" opacity="0.9"/></g>')
    write("forma0.svg", PIECE, PIECE, body, LIFT + wash("w", "#f4d77e", BRASS, "#8a6216"))
    # 1 spring: workshop green coil
    coil = ""
    for i in range(5):
        y = 5.5 + i * 4.9
        coil += f'<path d="M9,{fmt(y + 2.3)} C9,{fmt(y - 1.2)} 27,{fmt(y + 1.2)} 27,{fmt(y + 4.6)}" fill="none" stroke="#3d5424" stroke-width="4.2"/>'
    front = ""
    for i in range(5):
        y = 5.5 + i * 4.9
        front += (f'<path d="M27,{fmt(y + 4.6)} C27,{fmt(y + 8)} 9,{fmt(y + 5.6)} 9,{fmt(y + 6.9)}" fill="none" '
                  f'stroke="{INK}" stroke-width="5.2"/>'
                  f'<path d="M27,{fmt(y + 4.6)} C27,{fmt(y + 8)} 9,{fmt(y + 5.6)} 9,{fmt(y + 6.9)}" fill="none" '
                  f'stroke="url(#w)" stroke-width="3.2"/>')
    body = (f'<g filter="url(#lift)" stroke-linecap="round">'
            f'<path d="M18,1.5 L18,4 C18,6 9,5 9,8.3" fill="none" stroke="{INK}" stroke-width="3.4"/>'
            f'<path d="M18,1.5 L18,4 C18,6 9,5 9,8.3" fill="none" stroke="#8fb35a" stroke-width="1.6"/>'
            f'{coil}{front}'
            f'<path d="M9,31.5 L9,34 L18,34" fill="none" stroke="{INK}" stroke-width="3.4"/>'
            f'<path d="M9,31.5 L9,34 L18,34" fill="none" stroke="#8fb35a" stroke-width="1.6"/></g>')
    write("forma1.svg", PIECE, PIECE, body, LIFT + wash("w", "#b7d68a", "#6f9444", "#3f5a22", 0, 0, 1, 0))
    # 2 horseshoe magnet: red with steel tips, opening downwards
    u = "M5,31 L5,16 A13,13 0 0 1 31,16 L31,31 L23,31 L23,16 A5,5 0 0 0 13,16 L13,31 Z"
    body = (f'<g filter="url(#lift)"><path d="{u}" fill="url(#w)" {o} stroke-width="2"/>'
            f'<path d="M5,25 L13,25 L13,32.5 L5,32.5 Z M23,25 L31,25 L31,32.5 L23,32.5 Z" fill="#d9d9d9" {o} stroke-width="1.8"/>'
            f'<path d="M7.5,17 A10.5,10.5 0 0 1 17,6" fill="none" stroke="#ffb9a8" stroke-width="1.6"/></g>')
    write("forma2.svg", PIECE, PIECE, body, LIFT + wash("w", "#ee7a66", "#c23b30", "#7e1e18"))
    # 3 propeller: sky blue, three blades
    blade = "M18,18 C12.5,12 10.5,4 16.5,1.3 C23.5,-0.5 24.5,8 21,15.5 Z"
    body = (f'<g filter="url(#lift)">'
            + "".join(f'<path d="{blade}" transform="rotate({a} 18 18)" fill="url(#w)" {o} stroke-width="1.8"/>'
                      for a in (0, 120, 240))
            + f'<circle cx="18" cy="18" r="4.6" fill="#d7d7d7" {o} stroke-width="1.8"/>'
            f'<circle cx="18" cy="18" r="1.5" fill="{INK}"/>'
            f'<path d="M16,4 C15,7 15.5,10 16.5,12" fill="none" stroke="#d8ecff" stroke-width="1.3"/></g>')
    write("forma3.svg", PIECE, PIECE, body, LIFT + wash("w", "#a8d0f0", SKY, "#2c5578"))
    # 4 bolt: steel violet, hexagonal head and threaded shank, on the diagonal
    thread = " ".join(f"M{fmt(-4)},{fmt(y)} L{fmt(4)},{fmt(y - 2)}" for y in range(4, 20, 3))
    body = (f'<g filter="url(#lift)" transform="rotate(-40 18 18) translate(18.5 9.5) scale(0.9)">'
            f'<path d="M-4.2,1 L4.2,1 L4.2,21 L0,25.5 L-4.2,21 Z" fill="url(#s)" {o} stroke-width="1.8"/>'
            f'<path d="{thread}" stroke="{INK}" stroke-width="1" opacity="0.75"/>'
            f'<path d="M-9,-4 L-5,-9 L5,-9 L9,-4 L5,1 L-5,1 Z" fill="url(#w)" {o} stroke-width="1.8"/>'
            f'<path d="M-5,-9 L-3,-4 L3,-4 L5,-9 M-3,-4 L-5,1 M3,-4 L5,1" fill="none" stroke="{INK}" stroke-width="0.9" opacity="0.7"/>'
            f'</g>')
    write("forma4.svg", PIECE, PIECE, body,
          LIFT + wash("w", "#d4cdf0", "#8a7fb8", "#4e4578") + wash("s", "#e6e2f6", "#a59dcc", "#5d5488", 0, 0, 1, 0))
    # 5 pipe elbow: copper, L-shaped with flanges
    body = (f'<g filter="url(#lift)">'
            f'<path d="M8,4 L17,4 L17,15 C17,18 18,19 21,19 L32,19 L32,28 L21,28 C13,28 8,23 8,15 Z" fill="url(#w)" {o} stroke-width="1.9"/>'
            f'<rect x="5.5" y="2" width="14" height="5" rx="1.2" fill="#d98a52" {o} stroke-width="1.7"/>'
            f'<rect x="29.5" y="16.5" width="5" height="14" rx="1.2" fill="#d98a52" {o} stroke-width="1.7"/>'
            f'<path d="M11,9 L11,15 C11,20 14,23 19,24.5" fill="none" stroke="#f3c09a" stroke-width="1.6"/></g>')
    write("forma5.svg", PIECE, PIECE, body, LIFT + wash("w", "#e9a272", COPPER, "#6e3414"))
    # 6 light bulb: pale yellow glass on a screw base
    body = (f'<g filter="url(#lift)">'
            f'<path d="M12.6,22 C12.5,18 7,15.5 7,10.5 C7,4.5 12,1.5 18,1.5 C24,1.5 29,4.5 29,10.5 C29,15.5 23.5,18 23.4,22 Z" '
            f'fill="url(#w)" {o} stroke-width="1.9"/>'
            f'<path d="M15,21.5 L15,15 L16.5,12 L18,15 L19.5,12 L21,15 L21,21.5" fill="none" stroke="#8a5a10" stroke-width="1.1"/>'
            f'<path d="M12.5,22 L23.5,22 L23.5,30 C23.5,32 21,33.5 18,33.5 C15,33.5 12.5,32 12.5,30 Z" fill="#bdbdbd" {o} stroke-width="1.8"/>'
            f'<path d="M12.5,25 L23.5,24 M12.5,28 L23.5,27" stroke="{INK}" stroke-width="1.1"/>'
            f'<path d="M10.5,9 C11,6 13,4.5 15.5,4" fill="none" stroke="#ffffff" stroke-width="1.8"/></g>')
    write("forma6.svg", PIECE, PIECE, body, LIFT + wash("w", "#fff8cc", "#f2d95c", "#c9a224"))
    # H: a closed wooden crate with a question mark
    body = (f'<g filter="url(#lift)">'
            f'<rect x="3" y="4" width="30" height="28" rx="1.5" fill="url(#w)" {o} stroke-width="2"/>'
            f'<path d="M3,10 L33,10 M3,26 L33,26 M7,4 L7,32 M29,4 L29,32" stroke="{INK}" stroke-width="1.1" opacity="0.7"/>'
            f'<path d="M5,7 L31,7 M5,29 L31,29" stroke="#e9c890" stroke-width="1" opacity="0.8"/>'
            f'<path d="M13.2,14.6 C13.2,10.4 22.8,10.4 22.8,14.6 C22.8,17.4 18,17.6 18,20.6" fill="none" '
            f'stroke="#fff6dc" stroke-width="5.2" stroke-linecap="round"/>'
            f'<path d="M13.2,14.6 C13.2,10.4 22.8,10.4 22.8,14.6 C22.8,17.4 18,17.6 18,20.6" fill="none" '
            f'stroke="{INK}" stroke-width="2.8" stroke-linecap="round"/>'
            f'<circle cx="18" cy="24" r="1.9" fill="{INK}" stroke="#fff6dc" stroke-width="1"/></g>')
    write("formaH.svg", PIECE, PIECE, body, LIFT + wash("w", "#d9ad72", "#a87a48", "#6e4a26"))



# ------------------------------------------------------------------ widgets
# Raised plates: a light edge at the top, a shadow at the bottom, an ink
# outline, and an empty middle for the label the game draws on top (light
# letters, so the plates are mid-dark).

WOOD = ("#b07a46", "#7e4e26", "#4e2c12")
SLATE = ("#86a6c4", "#4a6e90", "#263f58")
BRASS3 = ("#f6dc8c", BRASS, "#80590f")


def plate(w, h, colours, rim=BRASS, radius=None, grain=True):
    light, base, dark = colours
    r = radius if radius is not None else min(12, h / 3)
    defs = (f'<linearGradient id="face" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{light}"/><stop offset="0.45" stop-color="{base}"/>'
            f'<stop offset="1" stop-color="{dark}"/></linearGradient>'
            f'<linearGradient id="rim" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="#fff0b8"/><stop offset="0.5" stop-color="{rim}"/>'
            f'<stop offset="1" stop-color="#6a4a10"/></linearGradient>')
    body = (f'<rect x="1" y="1" width="{w - 2}" height="{h - 2}" rx="{fmt(r)}" fill="url(#rim)" '
            f'stroke="{INK}" stroke-width="1.8"/>\n'
            f'<rect x="4" y="4" width="{w - 8}" height="{h - 8}" rx="{fmt(max(2, r - 3))}" fill="url(#face)" '
            f'stroke="{INK}" stroke-width="1" stroke-opacity="0.8"/>\n')
    if grain:
        for i, y in enumerate((0.3, 0.48, 0.66)):
            yy = 4 + (h - 8) * y
            body += (f'<path d="M{10 + i * 7},{fmt(yy)} C{fmt(w * 0.3)},{fmt(yy - 1.5)} {fmt(w * 0.6)},{fmt(yy + 1.5)} '
                     f'{w - 12 - i * 5},{fmt(yy)}" fill="none" stroke="#000000" stroke-opacity="0.12" stroke-width="1"/>\n')
    body += (f'<path d="M{fmt(r + 3)},6 L{fmt(w - r - 3)},6" stroke="#ffffff" stroke-opacity="0.45" '
             f'stroke-width="1.6" stroke-linecap="round"/>\n')
    return body, defs


def button(name, w, h, colours, rim=BRASS, grain=True):
    body, defs = plate(w, h, colours, rim, grain=grain)
    write(name, w, h, body, defs)


def arrow_button(name, angle):
    body, defs = plate(24, 24, BRASS3, "#d8b060", radius=5, grain=False)
    body += (f'<path d="M8,15 L12,8.5 L16,15 Z" transform="rotate({angle} 12 12)" fill="#3b2a1a" '
             f'stroke="{INK}" stroke-width="1.4" stroke-linejoin="round"/>\n')
    write(name, 24, 24, body, defs)


GROOVE = ("#3a2412", "#5e3c20", "#7a5230")  # the dark wooden channel of a scroll bar


def bar_piece(name, w, h, cap):
    """Scroll-bar pieces. Vertical: 24 x 8 (cap 'up', 'dwn' or None for the
    stretched middle); horizontal: 8 x 24 (cap 'Left', 'Right' or None)."""
    vertical = w > h
    defs = (f'<linearGradient id="g" x1="0" y1="0" x2="{1 if vertical else 0}" y2="{0 if vertical else 1}">'
            f'<stop offset="0" stop-color="{GROOVE[0]}"/><stop offset="0.5" stop-color="{GROOVE[1]}"/>'
            f'<stop offset="1" stop-color="{GROOVE[2]}"/></linearGradient>')
    if cap is None:
        if vertical:
            body = (f'<rect x="2" y="-1" width="20" height="{h + 2}" fill="url(#g)"/>'
                    f'<path d="M2.5,-1 L2.5,{h + 1} M21.5,-1 L21.5,{h + 1}" stroke="{BRASS}" stroke-width="2"/>'
                    f'<path d="M1,-1 L1,{h + 1} M23,-1 L23,{h + 1}" stroke="{INK}" stroke-width="1.6"/>')
        else:
            body = (f'<rect x="-1" y="2" width="{w + 2}" height="20" fill="url(#g)"/>'
                    f'<path d="M-1,2.5 L{w + 1},2.5 M-1,21.5 L{w + 1},21.5" stroke="{BRASS}" stroke-width="2"/>'
                    f'<path d="M-1,1 L{w + 1},1 M-1,23 L{w + 1},23" stroke="{INK}" stroke-width="1.6"/>')
    else:
        # A rounded end: drawn for the top (or left) end and turned for the other.
        turn = {"up": 0, "dwn": 180, "Left": -90, "Right": 90}[cap]
        end = (f'<g transform="rotate({turn} 12 12)">'
               f'<path d="M2,20 L2,11 Q2,3 12,3 Q22,3 22,11 L22,20 Z" fill="url(#g)"/>'
               f'<path d="M2.5,21 L2.5,11 Q2.5,4 12,4 Q21.5,4 21.5,11 L21.5,21" fill="none" stroke="{BRASS}" stroke-width="2"/>'
               f'<path d="M1,21 L1,11 Q1,1.5 12,1.5 Q23,1.5 23,11 L23,21" fill="none" stroke="{INK}" stroke-width="1.6"/></g>')
        # The 24 x 24 drawing is cut to the 8 px of the piece that holds the end.
        view = {"up": "0 1 24 8", "dwn": "0 15 24 8", "Left": "1 0 8 24", "Right": "15 0 8 24"}[cap]
        text = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="{view}">\n'
                f'<defs>\n{defs}\n</defs>\n{end}\n</svg>\n')
        with open(os.path.join(OUT, name), "w") as f:
            f.write(text)
        return
    write(name, w, h, body, defs)


def ui():
    button("boton2-xl1.svg", 210, 56, WOOD)
    button("boton2-m1.svg", 170, 48, WOOD)
    button("button-S-1.svg", 150, 38, WOOD)
    button("button-S-2.svg", 150, 38, SLATE, rim="#b8c4cc", grain=False)
    # Build: a brass plate with a hammer and a gear (no words: the picture says it).
    body, defs = plate(100, 44, BRASS3, "#e0b85c", grain=False)
    body += (f'<g transform="translate(50 22)">'
             f'<path d="{gear_path(-13, 1, 8, 9.5, 7, 3)}" fill="#7e5a14" fill-rule="evenodd" stroke="{INK}" stroke-width="1.4"/>'
             f'<g transform="rotate(-35 6 0)"><rect x="4" y="-6" width="4.4" height="20" rx="1.5" fill="#8a5a2e" stroke="{INK}" stroke-width="1.5"/>'
             f'<path d="M-3,-12 L15,-12 L17,-8 L15,-5.5 L-3,-5.5 L-6,-8.8 Z" fill="#9a9a9a" stroke="{INK}" stroke-width="1.6" stroke-linejoin="round"/>'
             f'<path d="M-2,-10 L14,-10" stroke="#e8e8e8" stroke-width="1.2"/></g>'
             f'<path d="M18,-10 l3,-3 M20,-4 l4,-1 M15,-14 l1,-4" stroke="{INK}" stroke-width="1.3" stroke-linecap="round"/>'
             f'</g>')
    write("build-button-1.svg", 100, 44, body, defs)
    # Buy: a green coin with a plus. Sell: a copper coin with a minus.
    for name, light, base, dark, sign in (("boton-compra-1.svg", "#b8d88a", GREEN, "#34501c", "M13,7.5 L13,18.5 M7.5,13 L18.5,13"),
                                          ("boton-venta-1.svg", "#f0a27a", "#b5482c", "#6e2414", "M7.5,13 L18.5,13")):
        defs = wash("w", light, base, dark)
        body = (f'<circle cx="13" cy="13" r="11.6" fill="#e2b850" stroke="{INK}" stroke-width="1.6"/>'
                f'<circle cx="13" cy="13" r="9" fill="url(#w)" stroke="{INK}" stroke-width="1"/>'
                f'<path d="{sign}" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>'
                f'<path d="{sign}" stroke="#ffffff" stroke-width="2.6" stroke-linecap="round"/>'
                f'<path d="M6,8 A8,8 0 0 1 11,4.6" fill="none" stroke="#ffffff" stroke-opacity="0.6" stroke-width="1.2"/>')
        write(name, 26, 26, body, defs)
    for d, a in (("Up", 0), ("Down", 180), ("Left", -90), ("Right", 90)):
        arrow_button(f"buttonArrow{d}0.svg", a)
    bar_piece("buttonScrollBarVert0.svg", 24, 8, None)
    bar_piece("buttonScrollBarVert0-up.svg", 24, 8, "up")
    bar_piece("buttonScrollBarVert0-dwn.svg", 24, 8, "dwn")
    bar_piece("buttonScrollBarHoriz0.svg", 8, 24, None)
    bar_piece("buttonScrollBarHoriz0-Left.svg", 8, 24, "Left")
    bar_piece("buttonScrollBarHoriz0-Right.svg", 8, 24, "Right")
    # Volume slider knob and its track.
    defs = wash("w", "#fbe7a4", BRASS, "#7a5410", 0, 0, 1, 0)
    write("slider0.svg", 20, 30,
          f'<rect x="2" y="1.5" width="16" height="27" rx="5" fill="url(#w)" stroke="{INK}" stroke-width="1.8"/>'
          f'<path d="M6,10 L14,10 M6,15 L14,15 M6,20 L14,20" stroke="{INK}" stroke-width="1.2" opacity="0.7"/>'
          f'<path d="M5,5 L5,25" stroke="#ffffff" stroke-opacity="0.6" stroke-width="1.2"/>', defs)
    ticks = " ".join(f"M{fmt(10 + i * 25.6)},2 L{fmt(10 + i * 25.6)},{5 if i % 5 else 3.5}" for i in range(11))
    write("sliderBack-1.svg", 276, 18,
          f'<rect x="4" y="5.5" width="268" height="8" rx="4" fill="#4e3018" stroke="{INK}" stroke-width="1.6"/>'
          f'<rect x="7" y="7.5" width="262" height="2" rx="1" fill="#2a180a"/>'
          f'<path d="M8,12 L268,12" stroke="{BRASS}" stroke-width="1" opacity="0.8"/>'
          f'<path d="{ticks}" stroke="{INK}" stroke-width="1.2"/>'
          f'<path d="{ticks.replace(",2 ", ",16 ").replace(",5", ",13.5").replace(",3.5", ",13")}" stroke="none"/>')
    # Scroll-list knob: a round brass stud with a grip.
    defs = wash("w", "#fbe7a4", BRASS, "#7a5410")
    write("sliderVH-1.svg", 20, 20,
          f'<circle cx="10" cy="10" r="8.6" fill="url(#w)" stroke="{INK}" stroke-width="1.7"/>'
          f'<path d="M5.5,7.5 L14.5,7.5 M4.8,10 L15.2,10 M5.5,12.5 L14.5,12.5" stroke="{INK}" stroke-width="1.1" opacity="0.7"/>'
          f'<path d="M4.5,7.5 A6,6 0 0 1 8,4" fill="none" stroke="#ffffff" stroke-opacity="0.7" stroke-width="1.3"/>', defs)
    # Check box and its tick (drawn over the box).
    write("checkbox0.svg", 28, 28,
          f'<rect x="3" y="3" width="22" height="22" rx="3" fill="#f6ecd0" stroke="{INK}" stroke-width="2"/>'
          f'<path d="M5.5,6 L22,6" stroke="#c8b48a" stroke-width="1.5"/>'
          f'<rect x="0.8" y="0.8" width="26.4" height="26.4" rx="4.5" fill="none" stroke="{BRASS}" stroke-width="1.4"/>')
    tick = "M6.5,14.5 L11.5,20.5 L22.5,5"
    write("checkbox_ch0.svg", 28, 28,
          f'<path d="{tick}" fill="none" stroke="{INK}" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>'
          f'<path d="{tick}" fill="none" stroke="#6f9a3c" stroke-width="3.2" stroke-linecap="round" stroke-linejoin="round"/>')
    # Name field: a dark slate set into the window, so that the light letters
    # the game types into it stand out.
    defs = ('<linearGradient id="in" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#0e0804"/>'
            '<stop offset="0.3" stop-color="#2e1e12"/><stop offset="1" stop-color="#3e2a1a"/></linearGradient>')
    write("input_newname0.svg", 300, 44,
          f'<rect x="1.5" y="1.5" width="297" height="41" rx="6" fill="{BRASS}" stroke="{INK}" stroke-width="1.8"/>'
          f'<rect x="5" y="5" width="290" height="34" rx="4" fill="url(#in)" stroke="{INK}" stroke-width="1.2"/>'
          f'<path d="M14,33 L286,33" stroke="#c8962e" stroke-opacity="0.6" stroke-width="1" stroke-dasharray="3 3"/>'
          f'<path d="M8,38.5 L292,38.5" stroke="#ffffff" stroke-opacity="0.15" stroke-width="1"/>', defs)
    # Number-scroller arrow (pointing right; the game mirrors it for minus).
    defs = wash("w", "#fbe7a4", BRASS, "#7a5410")
    write("arrow1.svg", 24, 24,
          f'<path d="M5,3.5 L21,12 L5,20.5 Q7.5,12 5,3.5 Z" fill="url(#w)" stroke="{INK}" stroke-width="1.9" stroke-linejoin="round"/>'
          f'<path d="M8,7.5 L15,11.2" stroke="#ffffff" stroke-opacity="0.7" stroke-width="1.3" stroke-linecap="round"/>', defs)
    # Window trim: wood studded with brass, the same across its width at every
    # point along the edge, so the 8 px pieces repeat without a seam.
    trim_defs = ('<linearGradient id="wood" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#9a6636"/>'
                 '<stop offset="0.5" stop-color="#6a401c"/><stop offset="1" stop-color="#4a2a10"/></linearGradient>'
                 '<radialGradient id="stud" cx="0.35" cy="0.35" r="0.7"><stop offset="0" stop-color="#fff2c0"/>'
                 f'<stop offset="0.5" stop-color="{BRASS}"/><stop offset="1" stop-color="#6a4a10"/></radialGradient>')
    trim = (f'<rect x="-1" y="1.5" width="10" height="11" fill="url(#wood)"/>'
            f'<path d="M-1,1 L9,1 M-1,13 L9,13" stroke="{INK}" stroke-width="1.6"/>'
            f'<path d="M-1,2.6 L9,2.6 M-1,11.4 L9,11.4" stroke="{BRASS}" stroke-width="1.4"/>'
            f'<circle cx="4" cy="7" r="2" fill="url(#stud)" stroke="{INK}" stroke-width="0.8"/>')
    write("Wind-borderRow0.svg", 8, 14, trim, trim_defs)
    write("Wind-borderCol0.svg", 14, 8, f'<g transform="translate(14 0) rotate(90)">{trim}</g>',
          trim_defs.replace('x1="0" y1="0" x2="0" y2="1"', 'x1="0" y1="1" x2="0" y2="0"'))
    corner_defs = ('<radialGradient id="b" cx="0.35" cy="0.3" r="0.8"><stop offset="0" stop-color="#fff0b0"/>'
                   f'<stop offset="0.45" stop-color="{BRASS}"/><stop offset="1" stop-color="#5e400c"/></radialGradient>')
    star = poly([(18 + (14 if i % 2 == 0 else 6.5) * math.cos(math.pi / 4 * i - math.pi / 2),
                  18 + (14 if i % 2 == 0 else 6.5) * math.sin(math.pi / 4 * i - math.pi / 2)) for i in range(8)])
    write("Wind-corner0.svg", 36, 36,
          f'<rect x="2" y="2" width="32" height="32" rx="6" fill="#5a3416" stroke="{INK}" stroke-width="2"/>'
          f'<rect x="5" y="5" width="26" height="26" rx="13" fill="url(#b)" stroke="{INK}" stroke-width="1.5"/>'
          f'<path d="{star}" fill="none" stroke="{INK}" stroke-width="1" opacity="0.55"/>'
          f'<circle cx="18" cy="18" r="3.4" fill="url(#b)" stroke="{INK}" stroke-width="1.2"/>', corner_defs)



# ------------------------------------------------------------------ screens

NIB = """<filter id="nib" x="-5%" y="-5%" width="110%" height="110%">
  <feTurbulence type="fractalNoise" baseFrequency="0.06" numOctaves="2" result="n"/>
  <feDisplacementMap in="SourceGraphic" in2="n" scale="2.2" xChannelSelector="R" yChannelSelector="G"/>
</filter>"""


def paper_defs(light="#f3e6c4", dark="#e2cd9c", edge="#b8975e"):
    return f"""<radialGradient id="tone" cx="0.5" cy="0.45" r="0.75">
  <stop offset="0" stop-color="{light}"/><stop offset="0.7" stop-color="{dark}"/>
  <stop offset="1" stop-color="{edge}"/>
</radialGradient>
<filter id="fibre" x="0" y="0" width="100%" height="100%">
  <feTurbulence type="fractalNoise" baseFrequency="0.9 0.6" numOctaves="2" result="n"/>
  <feColorMatrix in="n" type="matrix" values="0 0 0 0 0.45  0 0 0 0 0.33  0 0 0 0 0.18  0 0 0 -1.1 0.62"/>
</filter>
<filter id="stain" x="0" y="0" width="100%" height="100%">
  <feTurbulence type="fractalNoise" baseFrequency="0.006" numOctaves="3" result="n"/>
  <feColorMatrix in="n" type="matrix" values="0 0 0 0 0.62  0 0 0 0 0.45  0 0 0 0 0.22  0 0 0 -2.2 1.15"/>
</filter>"""


def screens():
    # Paper: the background of the menu and of play.
    sketch = ""
    # Faint construction sketches in the margins, like a used notebook page.
    sketch += (f'<g opacity="0.13" fill="none" stroke="{INK}" stroke-width="1.2" filter="url(#nib)">'
               f'<path d="{gear_path(742, 62, 12, 44, 36, 12)}"/>'
               f'<circle cx="742" cy="62" r="24"/>'
               f'<path d="{gear_path(672, 118, 9, 27, 21, 7)}"/>'
               f'<path d="M40,540 L220,540 M40,536 L40,544 M220,536 L220,544 M60,560 C90,548 120,572 150,560 C170,552 190,566 210,558"/>'
               f'<circle cx="70" cy="70" r="38"/><path d="M32,70 L108,70 M70,32 L70,108 M43,43 L97,97"/>'
               f'<path d="M700,520 q20,-40 60,-10 q-30,10 -20,40 z"/>'
               f'</g>')
    body = (f'<rect width="800" height="600" fill="url(#tone)"/>\n'
            f'<rect width="800" height="600" filter="url(#stain)" opacity="0.35"/>\n'
            f'<rect width="800" height="600" filter="url(#fibre)" opacity="0.55"/>\n' + sketch)
    write("fondopapel-4.svg", 800, 600, body, paper_defs() + NIB)
    # Not quite opaque, so that the PNG keeps an alpha channel: the game turns
    # pure black into transparent in pictures that have none.
    write("blackscreen.svg", 800, 600,
          '<!-- Alpha 254, not 255: the PNG keeps its alpha channel, without which the game\n'
          '     would key this pure black to transparent. -->\n'
          '<rect width="800" height="600" fill="#000000" fill-opacity="0.996"/>')
    # The empty face gallery: a dark walnut board the faces are pinned to.
    defs = """<radialGradient id="tone" cx="0.5" cy="0.45" r="0.8">
  <stop offset="0" stop-color="#6e4524"/><stop offset="0.75" stop-color="#4a2c14"/><stop offset="1" stop-color="#26160a"/>
</radialGradient>
<filter id="grain" x="0" y="0" width="100%" height="100%">
  <feTurbulence type="fractalNoise" baseFrequency="0.004 0.09" numOctaves="3" result="n"/>
  <feColorMatrix in="n" type="matrix" values="0 0 0 0 0.16  0 0 0 0 0.09  0 0 0 0 0.03  0 0 0 -1.8 1.0"/>
</filter>"""
    body = ('<rect width="800" height="600" fill="url(#tone)"/>\n'
            '<rect width="800" height="600" filter="url(#grain)" opacity="0.8"/>\n'
            f'<rect x="14" y="14" width="772" height="572" rx="6" fill="none" stroke="{BRASS}" stroke-opacity="0.35" stroke-width="2"/>\n'
            f'<rect x="20" y="20" width="760" height="560" rx="4" fill="none" stroke="#1a0e06" stroke-opacity="0.6" stroke-width="1.5"/>\n')
    write("achiBackDef0.svg", 800, 600, body, defs)
    # Level-selection panel (drawn by the game at 55 % opacity).
    defs = ('<linearGradient id="p" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#2e1c0e"/>'
            '<stop offset="1" stop-color="#120a04"/></linearGradient>')
    orn = "".join(f'<g transform="translate({x} {y}) scale({sx} {sy})"><path d="M0,24 L0,6 Q0,0 6,0 L24,0" fill="none" '
                  f'stroke="{BRASS}" stroke-width="3"/><circle cx="8" cy="8" r="3" fill="{BRASS}"/></g>'
                  for x, y, sx, sy in ((12, 12, 1, 1), (428, 12, -1, 1), (12, 388, 1, -1), (428, 388, -1, -1)))
    body = (f'<rect x="3" y="3" width="434" height="394" rx="14" fill="url(#p)" stroke="{INK}" stroke-width="3"/>\n'
            f'<rect x="8" y="8" width="424" height="384" rx="10" fill="none" stroke="{BRASS}" stroke-width="1.5"/>\n'
            + orn + f'\n<path d="M60,100 L380,100" stroke="{BRASS}" stroke-opacity="0.5" stroke-width="1"/>\n')
    write("cnfg-panel-0.svg", 440, 400, body, defs)
    davinci()
    banner()
    title()
    logo()
    body, defs = plate(180, 44, WOOD)
    write("tut_bkgrn1.svg", 180, 44, body, defs)


def davinci():
    """A notebook page after the Renaissance manner: an ornithopter with batlike
    wings, its pilot, a lifting screw and a gear study, with notes in a mirror
    hand. Sepia ink with a light wash, on transparent ground (it lies on the paper)."""
    ink = 'fill="none" stroke="#4a3018" stroke-linecap="round" stroke-linejoin="round"'
    wing_r = ("M186,176 C226,128 292,100 350,116 C338,128 330,146 334,166 C314,156 292,162 282,182 "
              "C264,170 242,176 232,194 C218,182 202,182 190,192 Z")
    ribs_r = ("M186,178 L350,116 M188,184 L334,166 M190,188 L282,182 M192,191 L232,194 "
              "M238,146 L252,186 M286,124 L296,174 M318,114 L326,168")
    hatch_r = " ".join(f"M{x},{y} l8,-9" for x, y in
                       ((212, 172), (222, 166), (232, 160), (244, 152), (256, 146), (268, 140),
                        (280, 134), (292, 130), (304, 126), (316, 124)))

    def wing(mirror):
        t = ' transform="translate(360 0) scale(-1 1)"' if mirror else ""
        return (f'<g{t}><path d="{wing_r}" fill="url(#wash)" stroke="#4a3018" stroke-width="2.4"/>'
                f'<path d="{ribs_r}" {ink} stroke-width="1.2"/>'
                f'<path d="{hatch_r}" {ink} stroke-width="0.8" opacity="0.6"/></g>')

    notes = "".join(
        f'<path d="M{x},{y} c4,-6 8,6 12,0 c4,-6 8,6 12,0 c3,-4 6,4 9,0 m6,0 c4,-6 8,6 12,0 '
        f'c4,-6 8,6 12,0 m5,0 c3,-5 6,5 9,0" {ink} stroke-width="1.1"/>'
        for x, y in ((22, 26), (22, 40), (22, 54), (22, 68), (252, 230), (252, 244), (252, 258),
                     (252, 272), (26, 416), (196, 416), (26, 430)))
    body = (f'<g filter="url(#nib)">'
            + wing(False) + wing(True)
            # Frame, mast, pilot lying in the cradle, pedals and pulleys.
            + f'<path d="M180,122 L180,300 M148,300 L212,300 M160,300 L180,196 L200,300 M170,232 L190,232" {ink} stroke-width="2.6"/>'
            f'<path d="M146,206 C146,236 214,236 214,206" {ink} stroke-width="2"/>'
            f'<circle cx="180" cy="112" r="9" {ink} stroke-width="2"/>'
            f'<circle cx="158" cy="214" r="5" {ink} stroke-width="1.6"/>'
            f'<path d="M163,216 L196,220 M170,218 L168,230 M186,219 L190,230 M196,220 L204,212" {ink} stroke-width="1.6"/>'
            f'<path d="M186,178 L158,214 M174,178 L202,212" {ink} stroke-width="0.9" stroke-dasharray="3 2"/>'
            # Lifting screw on top of the mast.
            + f'<path d="M180,102 L180,56 M138,62 C160,46 200,76 222,60 M144,78 C166,62 194,90 216,76 M152,92 C168,82 190,100 208,92" {ink} stroke-width="1.8"/>'
            # Gear train at the hub, and a gear study to the side.
            + f'<path d="{gear_path(180, 254, 10, 17, 13, 4)}" fill="#d9c39a" fill-opacity="0.5" stroke="#4a3018" stroke-width="1.6"/>'
            f'<path d="{gear_path(207, 276, 7, 11, 8, 3)}" fill="#d9c39a" fill-opacity="0.5" stroke="#4a3018" stroke-width="1.4"/>'
            f'<path d="{gear_path(300, 330, 12, 30, 25, 8)}" fill="#d9c39a" fill-opacity="0.35" stroke="#4a3018" stroke-width="1.5"/>'
            f'<circle cx="300" cy="330" r="16" {ink} stroke-width="1"/>'
            f'<path d="M300,290 L300,370 M260,330 L340,330" {ink} stroke-width="0.8" stroke-dasharray="4 3"/>'
            f'<path d="{gear_path(262, 372, 8, 14, 11, 4)}" fill="none" stroke="#4a3018" stroke-width="1.3"/>'
            # Landing legs and skids.
            + f'<path d="M160,300 L138,362 M200,300 L222,362 M120,364 L156,360 M204,360 L240,364" {ink} stroke-width="2.2"/>'
            # A measured base line and notes in a mirror hand.
            + f'<path d="M26,400 L340,400 M26,394 L26,406 M340,394 L340,406 M183,396 L183,404" {ink} stroke-width="1.2"/>'
            + notes
            + f'<path d="M36,252 C56,238 88,242 98,258 C108,274 94,292 74,292 C54,292 44,272 58,262 C66,256 78,260 76,270" {ink} stroke-width="1.4"/>'
            f'<path d="M44,328 L104,328 L104,372 L44,372 Z M44,328 L74,306 L104,328 M74,306 L74,372 M44,350 L104,350" {ink} stroke-width="1.3"/>'
            f'<path d="M28,120 C40,100 66,100 76,118 M34,126 L70,126 M40,132 L64,132" {ink} stroke-width="1.2"/>'
            f'</g>')
    defs = NIB + ('<linearGradient id="wash" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#d7b577" stop-opacity="0.6"/>'
                  '<stop offset="1" stop-color="#b58a48" stop-opacity="0.35"/></linearGradient>')
    write("davinci-1.svg", 360, 440, body, defs)


def banner():
    """Ribbon for the welcome line: a red band with folded tails."""
    defs = ('<linearGradient id="band" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#c8483a"/>'
            '<stop offset="0.5" stop-color="#9c2f26"/><stop offset="1" stop-color="#6e1c16"/></linearGradient>'
            '<linearGradient id="tail" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#8a2820"/>'
            '<stop offset="1" stop-color="#5a1410"/></linearGradient>')
    o = f'stroke="{INK}" stroke-width="2" stroke-linejoin="round"'
    body = (f'<path d="M2,30 L44,30 L44,78 L2,78 L16,54 Z" fill="url(#tail)" {o}/>'
            f'<path d="M518,30 L476,30 L476,78 L518,78 L504,54 Z" fill="url(#tail)" {o}/>'
            f'<path d="M30,66 L44,78 L44,66 Z M490,66 L476,78 L476,66 Z" fill="#3e0c08" {o}/>'
            f'<path d="M14,10 C120,4 400,4 506,10 L506,66 C400,60 120,60 14,66 Z" fill="url(#band)" {o}/>'
            f'<path d="M20,16 C120,10 400,10 500,16 M20,60 C120,54 400,54 500,60" fill="none" stroke="{BRASS}" stroke-width="1.6" stroke-dasharray="6 4"/>')
    write("banner1.svg", 520, 84, body, defs)


def title():
    """The title logotype: "Br", a gear for the "o", "lm"; brass letters, ink edges."""
    defs = ('<linearGradient id="metal" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#fbe7a4"/>'
            f'<stop offset="0.5" stop-color="{BRASS}"/><stop offset="1" stop-color="#7a5410"/></linearGradient>'
            '<filter id="shadow" x="-10%" y="-10%" width="120%" height="130%"><feGaussianBlur in="SourceAlpha" stdDeviation="2"/>'
            '<feOffset dx="3" dy="4"/><feComponentTransfer><feFuncA type="linear" slope="0.5"/></feComponentTransfer>'
            '<feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge></filter>')
    font = 'font-family="DejaVu Serif" font-weight="bold" font-size="100"'
    letters = f'fill="url(#metal)" stroke="{INK}" stroke-width="3.5" stroke-linejoin="round" paint-order="stroke"'
    body = (f'<g filter="url(#shadow)"><g filter="url(#nib)">'
            f'<text x="20" y="96" {font} {letters}>Br</text>'
            f'<path d="{gear_path(196, 66, 10, 33, 25, 10)}" fill="url(#metal)" fill-rule="evenodd" stroke="{INK}" stroke-width="3.2"/>'
            f'<circle cx="196" cy="66" r="18" fill="none" stroke="{INK}" stroke-width="1.5" opacity="0.6"/>'
            f'<text x="234" y="96" {font} {letters}>lm</text>'
            f'<path d="M24,112 C120,104 260,126 356,110" fill="none" stroke="{INK}" stroke-width="3" stroke-linecap="round"/>'
            f'<path d="M24,112 C120,104 260,126 356,110" fill="none" stroke="{BRASS}" stroke-width="1.2" stroke-linecap="round"/>'
            f'</g></g>')
    write("title1.svg", 380, 130, body, defs + NIB)


def logo():
    o = f'stroke="{INK}" stroke-linejoin="round"'
    body = (f'<path d="{gear_path(22, 22, 8, 17, 13, 5)}" fill="{BRASS}" fill-rule="evenodd" {o} stroke-width="1.6"/>'
            f'<path d="M30,6 L44,38" stroke="{INK}" stroke-width="2.4" stroke-linecap="round"/>'
            f'<path d="M30,6 L44,38" stroke="#f6ecd0" stroke-width="1" stroke-linecap="round"/>'
            f'<text x="50" y="22" font-family="DejaVu Serif" font-weight="bold" font-size="17" fill="{INK}" letter-spacing="1">BROLM</text>'
            f'<text x="51" y="37" font-family="DejaVu Sans" font-size="9" fill="#6a4a26" letter-spacing="1.2">INVENTORS WORKSHOP</text>')
    write("logo-sm-url2.svg", 200, 44, body)


# ------------------------------------------------------------------ icons


def icons():
    o = f'stroke="{INK}" stroke-linejoin="round" stroke-linecap="round"'
    # Mouse pointer: a drawn arrow whose tip is the top-left pixel.
    defs = wash("w", "#fff6dc", "#f0d89a", "#c8962e")
    write("puntero1.svg", 32, 32,
          f'<path d="M1,1 L1,24.5 L7.2,19 L11.6,28.5 L16,26.5 L11.8,17.4 L19.8,17.4 Z" fill="url(#w)" {o} stroke-width="1.7"/>'
          f'<path d="M3.5,6 L3.5,18" stroke="#ffffff" stroke-width="1.2" opacity="0.8"/>', defs)
    # Help arrow: points left, its tip in the middle of the left edge.
    defs = wash("w", "#f2906a", "#d2522e", "#8a2a14", 0, 0, 0, 1)
    write("helparrow0.svg", 64, 32,
          f'<path d="M1.5,16 L22,2 L22,10 L61,9 L62,23 L22,22 L22,30 Z" fill="url(#w)" {o} stroke-width="2.2"/>'
          f'<path d="M26,13 L58,12.5" stroke="#ffd8c0" stroke-width="1.6" opacity="0.8"/>', defs)
    # Match light: a soft star for additive blending.
    defs = ('<radialGradient id="glow"><stop offset="0" stop-color="#ffffff" stop-opacity="1"/>'
            '<stop offset="0.25" stop-color="#fff2b0" stop-opacity="0.9"/><stop offset="0.6" stop-color="#ffb040" stop-opacity="0.3"/>'
            '<stop offset="1" stop-color="#ff8000" stop-opacity="0"/></radialGradient>'
            '<radialGradient id="ray"><stop offset="0" stop-color="#ffffff"/><stop offset="1" stop-color="#ffd060" stop-opacity="0"/></radialGradient>'
            '<filter id="soft"><feGaussianBlur stdDeviation="1.2"/></filter>')
    rays = "".join(f'<path d="M32,1 L35,29 L32,32 L29,29 Z" transform="rotate({a} 32 32)" fill="url(#ray)" opacity="{0.95 if a % 90 == 0 else 0.6}"/>'
                   for a in range(0, 360, 45))
    write("matchlight1.svg", 64, 64,
          f'<circle cx="32" cy="32" r="30" fill="url(#glow)"/><g filter="url(#soft)">{rays}</g>'
          f'<circle cx="32" cy="32" r="5" fill="#ffffff"/>', defs)
    # Envy icon: a white bust over a disc in the envied person's colour.
    write("haterankicon1.svg", 22, 22,
          f'<circle cx="11" cy="8" r="4.2" fill="#ffffff" {o} stroke-width="1.3"/>'
          f'<path d="M3.8,19 C4,13.5 7,12.5 11,12.5 C15,12.5 18,13.5 18.2,19 Z" fill="#ffffff" {o} stroke-width="1.3"/>')
    write("haterankicon1-wh.svg", 22, 22,
          f'<circle cx="11" cy="11" r="10" fill="#ffffff" stroke="{INK}" stroke-width="1.4"/>'
          f'<path d="M5,7 A7.5,7.5 0 0 1 11,3.5" fill="none" stroke="#ffffff" stroke-width="1.4"/>')
    # Market money: a stall with a striped awning.
    write("icono-market-1.svg", 28, 28,
          f'<rect x="4" y="12" width="20" height="13" fill="#c89a5e" {o} stroke-width="1.5"/>'
          f'<rect x="9" y="16" width="10" height="9" fill="#5e3a1c" {o} stroke-width="1.2"/>'
          f'<path d="M2,12 L5,4 L23,4 L26,12 Z" fill="#f3e6c4" {o} stroke-width="1.5"/>'
          f'<path d="M8,4 L7,12 M14,4 L14,12 M20,4 L21,12" stroke="#b8402e" stroke-width="3.2"/>'
          f'<path d="M2,12 L5,4 L23,4 L26,12 Z" fill="none" {o} stroke-width="1.5"/>'
          f'<path d="M2,12 Q5,15 8,12 Q11,15 14,12 Q17,15 20,12 Q23,15 26,12" fill="#f3e6c4" {o} stroke-width="1.2"/>')
    # Player's money: a leather purse with a coin.
    defs = wash("w", "#c89a66", "#8a5a2e", "#4e2c12")
    write("icono-playermoney-1.svg", 28, 28,
          f'<path d="M9,8 C4,13 3,25 14,25.5 C25,25 24,13 19,8 Z" fill="url(#w)" {o} stroke-width="1.6"/>'
          f'<path d="M8,8 Q14,4.5 20,8 Q14,10.5 8,8 Z" fill="#6a4020" {o} stroke-width="1.4"/>'
          f'<path d="M10,5 L8,2.5 M18,5 L20,2.5" {o} stroke-width="1.4"/>'
          f'<circle cx="20.5" cy="20" r="5.2" fill="#f2cf5c" {o} stroke-width="1.4"/>'
          f'<path d="M20.5,17.4 L20.5,22.6" stroke="{INK}" stroke-width="1.2"/>', defs)
    # Streak arrow: points up (the game turns it for a worse result).
    defs = wash("w", "#fbe7a4", BRASS, "#7a5410", 0, 0, 1, 0)
    write("racharrow0.svg", 28, 36,
          f'<path d="M14,2 L26,17 L18.5,17 L18.5,34 L9.5,34 L9.5,17 L2,17 Z" fill="url(#w)" {o} stroke-width="2"/>'
          f'<path d="M12,8 L7,14" stroke="#ffffff" stroke-opacity="0.7" stroke-width="1.4"/>', defs)
    # Key: brass, on the diagonal, bold enough to read at 40 px.
    defs = wash("w", "#fbe7a4", BRASS, "#7a5410")
    write("key0.svg", 40, 40,
          f'<g transform="translate(-0.5 0.5) rotate(-45 20 20)">'
          f'<path d="M17,16 L38.5,16 L38.5,26 L34.5,26 L34.5,22.5 L32,22.5 L32,27 L28,27 L28,22.5 L17,22.5 Z" fill="url(#w)" {o} stroke-width="2"/>'
          f'<circle cx="10" cy="19.2" r="9" fill="url(#w)" {o} stroke-width="2.2"/>'
          f'<circle cx="8.4" cy="19.2" r="3.2" fill="#5e3a1c" {o} stroke-width="1.6"/>'
          f'<path d="M20,18.2 L36.5,18.2" stroke="#ffffff" stroke-opacity="0.7" stroke-width="1.2"/>'
          f'<path d="M4.5,14 A7,7 0 0 1 9,11.2" fill="none" stroke="#ffffff" stroke-opacity="0.7" stroke-width="1.4"/></g>', defs)
    # Cups.
    for name, light, base, dark in (("bronzecup0.svg", "#f0b98a", "#b8733a", "#6a3a14"),
                                    ("silvercup0.svg", "#ffffff", "#c2c6cc", "#6e7680"),
                                    ("goldencup0.svg", "#fff2a8", "#e8b923", "#8a6208")):
        defs = wash("w", light, base, dark, 0, 0, 1, 0.3)
        write(name, 64, 72,
              f'<path d="M14,14 C2,12 2,32 20,34 M50,14 C62,12 62,32 44,34" fill="none" stroke="{INK}" stroke-width="6" stroke-linecap="round"/>'
              f'<path d="M14,14 C2,12 2,32 20,34 M50,14 C62,12 62,32 44,34" fill="none" stroke="{base}" stroke-width="3" stroke-linecap="round"/>'
              f'<path d="M12,6 L52,6 C52,30 44,42 32,44 C20,42 12,30 12,6 Z" fill="url(#w)" {o} stroke-width="2"/>'
              f'<path d="M28,44 L36,44 L37,54 L27,54 Z" fill="url(#w)" {o} stroke-width="1.8"/>'
              f'<path d="M18,54 L46,54 L48,66 L16,66 Z" fill="#5e3a1c" {o} stroke-width="2"/>'
              f'<path d="M22,58 L42,58 L42,62 L22,62 Z" fill="url(#w)" {o} stroke-width="1"/>'
              f'<path d="M18,10 C18,24 22,33 27,38" fill="none" stroke="#ffffff" stroke-opacity="0.75" stroke-width="2.2" stroke-linecap="round"/>'
              f'<path d="M32,14 l2.4,5 5.4,0.6 -4,3.6 1.2,5.3 -5,-2.8 -5,2.8 1.2,-5.3 -4,-3.6 5.4,-0.6 Z" fill="{light}" {o} stroke-width="1.1"/>',
              defs)
    # The window and desktop icon: a brass gear with a happy face in its hub.
    defs = (wash("w", "#fbe7a4", BRASS, "#6a4a0c")
            + '<radialGradient id="hub" cx="0.4" cy="0.35" r="0.7"><stop offset="0" stop-color="#fffaf0"/>'
              '<stop offset="1" stop-color="#e8d3a6"/></radialGradient>')
    write("brolm-icon.svg", 256, 256,
          f'<path d="{gear_path(128, 128, 12, 122, 100)}" fill="url(#w)" {o} stroke-width="7"/>'
          f'<circle cx="128" cy="128" r="80" fill="url(#hub)" {o} stroke-width="6"/>'
          f'<ellipse cx="100" cy="112" rx="13" ry="17" fill="#ffffff" {o} stroke-width="5"/>'
          f'<ellipse cx="156" cy="112" rx="13" ry="17" fill="#ffffff" {o} stroke-width="5"/>'
          f'<circle cx="104" cy="116" r="7" fill="{INK}"/><circle cx="160" cy="116" r="7" fill="{INK}"/>'
          f'<path d="M86,148 Q128,190 170,148 Q128,166 86,148 Z" fill="#4a1812" {o} stroke-width="6"/>'
          f'<path d="M80,88 Q98,78 114,86 M142,86 Q158,78 176,88" fill="none" {o} stroke-width="6"/>'
          f'<path d="M60,70 A85,85 0 0 1 110,44" fill="none" stroke="#ffffff" stroke-opacity="0.6" stroke-width="8" stroke-linecap="round"/>',
          defs)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    groups = sys.argv[1:] or ["faces", "pieces", "ui", "screens", "icons"]
    for g in groups:
        fn = globals().get(g)
        if fn:
            fn()
