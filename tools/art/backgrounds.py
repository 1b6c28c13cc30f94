"""Backgrounds, 1778 x 1000 px (one world view), each with its own small palette.

The bottom 260 px sit behind the text bar and the heroine stands in the middle, so the details
gather at the sides and the top. Rooms share one one-point perspective (room()).
"""
import math
import random

from svgkit import Svg, path, rect, circle, ellipse, line, group, mirror, move, n, pts, poly
from interface import star_d, heart_d

W, H = 1778, 1000
VX, VY = 889, 470  # vanishing point of the rooms


def R(seed):
    return random.Random(seed)


def sky(s, *stops, h=H, w=W):
    st = tuple((i / (len(stops) - 1), c) for i, c in enumerate(stops))
    return rect(0, 0, w, h, s.lin(0, 0, 0, 1, st))


def glow(s, x, y, r, col, a=0.8):
    return circle(x, y, r, s.rad(0.5, 0.5, 0.5, ((0, col, a), (0.4, col, a * 0.45), (1, col, 0))))


def stars(rng, k, x0, y0, x1, y1, col="#ffffff", rmax=2.6, op=0.9):
    """k small dots in two brightnesses, each brightness one group."""
    dim, bright = [], []
    for i in range(k):
        x, y = round(rng.uniform(x0, x1)), round(rng.uniform(y0, y1))
        r = rng.uniform(0.8, rmax)
        (bright if rng.random() < 0.5 else dim).append(circle(x, y, r, col))
    return [group(dim, opacity=fmt_op(op * 0.55)), group(bright, opacity=fmt_op(op))]


def fmt_op(v):
    return "%.2f" % v


def twinkles(rng, k, x0, y0, x1, y1, col="#fff6c8"):
    return [path(star_d(rng.uniform(x0, x1), rng.uniform(y0, y1), rng.uniform(5, 11), k=4, inner=0.3), col, op=0.9)
            for _ in range(k)]


def moon(s, x, y, r, ink):
    return [glow(s, x, y, r * 3, "#fff3c4", 0.5),
            circle(x, y, r, s.rad(0.4, 0.4, 0.7, ((0, "#fffbe8"), (1, "#f2dc9a"))), ink, 3),
            circle(x - r * 0.3, y + r * 0.2, r * 0.18, "#e8d08a", op=0.7),
            circle(x + r * 0.35, y - r * 0.25, r * 0.12, "#e8d08a", op=0.7)]


def room(s, back, wall_l, wall_r, floor, ceil, ink, box=(330, 110, 1448, 650)):
    """Back wall, side walls, floor and ceiling in one-point perspective; returns the items."""
    x0, y0, x1, y1 = box
    return [
        poly([(0, 0), (W, 0), (x1, y0), (x0, y0)], ceil, ink, 3),
        poly([(0, 0), (x0, y0), (x0, y1), (0, H)], wall_l, ink, 3),
        poly([(W, 0), (x1, y0), (x1, y1), (W, H)], wall_r, ink, 3),
        poly([(x0, y1), (x1, y1), (W, H), (0, H)], floor, ink, 3),
        rect(x0, y0, x1 - x0, y1 - y0, back, ink, 3),
    ]


def floor_lines(box, k, col, op=0.35, sw=2):
    x0, y0, x1, y1 = box
    out = []
    for i in range(1, k):
        t = i / k
        xb = x0 + (x1 - x0) * t
        xf = -200 + (W + 400) * t
        out.append(line(xb, y1, xf, H, col, sw, op=op))
    return out


def floor_rows(box, k, col, op=0.3, sw=2):
    x0, y0, x1, y1 = box
    out = []
    for i in range(1, k):
        t = (i / k) ** 1.8
        y = y1 + (H - y1) * t
        xl = x0 + (0 - x0) * t
        xr = x1 + (W - x1) * t
        out.append(line(xl, y, xr, y, col, sw, op=op))
    return out


def window(s, x, y, w, h, glass, frame, ink, cols=2, rows=2, sill=True):
    out = [rect(x - 10, y - 10, w + 20, h + 20, frame, ink, 3, rx=4), rect(x, y, w, h, glass, ink, 2.5)]
    for i in range(1, cols):
        out.append(rect(x + w * i / cols - 4, y, 8, h, frame, ink, 2))
    for j in range(1, rows):
        out.append(rect(x, y + h * j / rows - 4, w, 8, frame, ink, 2))
    out.append(path("M%s,%s L%s,%s L%s,%s L%s,%s Z" % (n(x + w * 0.12), n(y + h), n(x + w * 0.42), n(y),
                                                       n(x + w * 0.55), n(y), n(x + w * 0.25), n(y + h)), "#ffffff", op=0.18))
    if sill:
        out.append(rect(x - 22, y + h + 8, w + 44, 16, frame, ink, 3, rx=3))
    return out


def curtain(s, x, y, w, h, col, ink, side=1):
    """A gathered curtain hanging from (x, y); side 1 gathers to the left, -1 to the right."""
    g = s.lin(0, 0, 1, 0, ((0, col), (0.5, "#ffffff", 0.0), (1, col)))
    d = "M%s,%s L%s,%s C%s,%s %s,%s %s,%s L%s,%s C%s,%s %s,%s %s,%s Z" % (
        n(x), n(y), n(x + w), n(y), n(x + w - 10 * side), n(y + h * 0.4), n(x + w * 0.4), n(y + h * 0.6),
        n(x + w * 0.55), n(y + h), n(x), n(y + h), n(x - 4), n(y + h * 0.6), n(x + 4), n(y + h * 0.3), n(x), n(y))
    out = [path(d, col, ink, 3)]
    for i in range(1, 4):
        xx = x + w * i / 5
        out.append(path("M%s,%s Q%s,%s %s,%s" % (n(xx), n(y + 8), n(xx + 6), n(y + h * 0.5), n(x + w * 0.1 * i + w * 0.1),
                                                 n(y + h - 10)), None, ink, 2, op=0.3))
    return out


def tree_blossom(s, x, y, sc, rng, ink="#5a3040"):
    trunk = "M%s,%s C%s,%s %s,%s %s,%s L%s,%s C%s,%s %s,%s %s,%s Z" % (
        n(x - 18 * sc), n(y), n(x - 10 * sc), n(y - 120 * sc), n(x - 30 * sc), n(y - 200 * sc), n(x - 60 * sc),
        n(y - 260 * sc), n(x - 30 * sc), n(y - 270 * sc), n(x - 4 * sc), n(y - 200 * sc), n(x + 14 * sc),
        n(y - 120 * sc), n(x + 18 * sc), n(y))
    out = [path(trunk, "#7a4a52", ink, 3),
           path("M%s,%s Q%s,%s %s,%s" % (n(x), n(y - 150 * sc), n(x + 50 * sc), n(y - 220 * sc), n(x + 90 * sc),
                                          n(y - 250 * sc)), None, "#7a4a52", 12 * sc, cap="round")]
    blobs = [(-80, -280, 90), (20, -300, 100), (110, -260, 80), (-140, -220, 70), (60, -220, 90), (-30, -360, 80),
             (120, -340, 70), (-120, -330, 60)]
    for dx, dy, r in blobs:
        out.append(circle(x + dx * sc, y + dy * sc, r * sc, s.rad(0.4, 0.35, 0.7, ((0, "#ffe4ef"), (1, "#f59cc0"))),
                          ink, 3))
    for dx, dy, r in blobs:
        out.append(circle(x + dx * sc - r * sc * 0.2, y + dy * sc - r * sc * 0.3, r * sc * 0.45, "#fff4f8", op=0.5))
    for _ in range(18):
        out.append(ellipse(x + rng.uniform(-200, 200) * sc, y + rng.uniform(-420, -160) * sc, 5 * sc, 3.5 * sc,
                           "#ffc4dc", op=0.9))
    return out


def tree_green(s, x, y, sc, ink, dark="#3f8a4a", light="#8fd37a"):
    out = [path("M%s,%s L%s,%s L%s,%s L%s,%s Z" % (n(x - 16 * sc), n(y), n(x - 10 * sc), n(y - 170 * sc),
                                                  n(x + 10 * sc), n(y - 170 * sc), n(x + 16 * sc), n(y)), "#7a5238", ink, 3)]
    for dx, dy, r in ((-70, -200, 80), (60, -210, 85), (0, -280, 95), (-40, -330, 60), (50, -320, 60)):
        out.append(circle(x + dx * sc, y + dy * sc, r * sc, s.rad(0.4, 0.3, 0.7, ((0, light), (1, dark))), ink, 3))
    return out


def bush(s, x, y, w, ink, dark="#3f8a4a", light="#86cc74"):
    out = []
    k = max(2, int(w / 60))
    for i in range(k):
        cx = x + w * (i + 0.5) / k
        out.append(circle(cx, y - 18, w / k * 0.7, s.rad(0.4, 0.3, 0.7, ((0, light), (1, dark))), ink, 3))
    return out


def lamp(s, x, y, h, ink, col="#ffe08a", pole="#3a3450"):
    return [glow(s, x, y - h, 150, col, 0.55), rect(x - 6, y - h, 12, h, pole, ink, 3),
            rect(x - 16, y - 8, 32, 10, pole, ink, 3),
            path("M%s,%s L%s,%s L%s,%s L%s,%s Z" % (n(x - 26), n(y - h), n(x + 26), n(y - h), n(x + 14), n(y - h - 30),
                                                   n(x - 14), n(y - h - 30)), pole, ink, 3),
            ellipse(x, y - h + 6, 18, 10, col, ink, 2)]


def building(s, x, y, w, h, col, ink, rng, lit=0.35, win=("#ffe7a0", "#41395e"), rows=None, roof=None, cell=(34, 44)):
    out = [rect(x, y - h, w, h, col, ink, 3)]
    if roof:
        out.append(rect(x - 8, y - h - 14, w + 16, 16, roof, ink, 3))
    cw, ch = cell
    gap = max(8, cw // 2)
    nx = max(1, int((w - 20) / (cw + gap)))
    ny = rows or max(1, int((h - 40) / (ch + gap + 4)))
    gx = (w - nx * cw) / (nx + 1)
    lit_d, dark_d = "", ""
    for i in range(nx):
        for j in range(ny):
            wx = x + gx + i * (cw + gx)
            wy = y - h + 26 + j * (ch + gap + 4)
            cell_d = "M%s,%sh%sv%sh-%sz" % (n(wx), n(wy), n(cw), n(ch), n(cw))
            if rng.random() < lit:
                lit_d += cell_d
            else:
                dark_d += cell_d
    for d, col in ((dark_d, win[1]), (lit_d, win[0])):
        if d:
            out.append(path(d, col, ink, 2))
    return out


def bench(x, y, col, ink, w=220):
    return [rect(x, y - 70, w, 14, col, ink, 3, rx=3), rect(x, y - 46, w, 14, col, ink, 3, rx=3),
            rect(x + 14, y - 32, 12, 32, "#4a4058", ink, 2.5), rect(x + w - 26, y - 32, 12, 32, "#4a4058", ink, 2.5),
            rect(x - 6, y - 38, w + 12, 10, col, ink, 3, rx=3)]


def table_round(s, x, y, r, top, ink, leg="#5a3a2a"):
    return [rect(x - 7, y, 14, 120, leg, ink, 3), ellipse(x, y + 120, 40, 10, leg, ink, 3),
            ellipse(x, y, r, r * 0.28, top, ink, 3)]


def chair(x, y, col, ink, flip=1):
    back = "M%s,%s L%s,%s L%s,%s L%s,%s Z" % (n(x), n(y), n(x), n(y - 110), n(x + 14 * flip), n(y - 110), n(x + 14 * flip), n(y))
    return [path(back, col, ink, 3), rect(min(x, x + 70 * flip), y - 10, 70, 14, col, ink, 3, rx=3),
            rect(min(x, x + 62 * flip), y + 4, 8, 70, col, ink, 2.5), rect(x - (0 if flip > 0 else 8), y + 4, 8, 70, col, ink, 2.5)]


def doc(fn, h=H):
    s = Svg(W, h)
    s.add(rect(0, 0, W, h, "#1a1020"))  # an opaque base under everything
    s.add(fn(s))
    return s.render()


def vignette(s, col="#000000", a=0.45, h=H):
    return rect(0, 0, W, h, s.rad(0.5, 0.45, 0.75, ((0, col, 0), (0.7, col, 0), (1, col, a))))


# ================================================================== menu screens

def bg_title(s):
    ink = "#1c0f2e"
    rng = R(1)
    out = [sky(s, "#12082e", "#3c1a66", "#b04a9a", "#ff9ec4")]
    out += stars(rng, 120, 0, 0, W, 560)
    out += twinkles(rng, 14, 40, 20, W - 40, 480)
    # spotlight beams fanning from below
    for x, a in ((260, -0.35), (700, -0.12), (1078, 0.12), (1518, 0.35)):
        top = x + a * -2400
        out.append(path("M%s,1000 L%s,-100 L%s,-100 Z" % (n(x), n(top - 160), n(top + 160)),
                        s.lin(0, 1, 0, 0, ((0, "#fff0c0", 0.45), (1, "#fff0c0", 0))), op=0.7))
    # a city skyline with lit windows
    for i, x in enumerate(range(-20, W, 120)):
        h = 180 + rng.randint(0, 200) + (120 if i % 5 == 2 else 0)
        out += building(s, x, 1000, 110, h, "#2a1648", ink, rng, lit=0.4, win=("#ffd98a", "#3c2660"), cell=(18, 24))
    out.append(rect(0, 900, W, 100, s.lin(0, 0, 0, 1, ((0, "#ff9ec4", 0), (1, "#ff9ec4", 0.6)))))
    # floating hearts
    for _ in range(10):
        x, y = rng.uniform(60, W - 60), rng.uniform(540, 860)
        out.append(path(heart_d(x, y, rng.uniform(10, 22)), "#ffc8e0", ink, 2.5, op=0.85))
    return out


def bg_menu(s):
    ink = "#5a2a5a"
    out = [rect(0, 0, W, H, s.lin(0, 0, 1, 1, ((0, "#ffe0ef"), (1, "#e6d4ff"))))]
    for i in range(-10, 30):
        x = i * 110
        out.append(path("M%s,0 L%s,0 L%s,1000 L%s,1000 Z" % (n(x), n(x + 50), n(x - 450), n(x - 500)), "#ffffff", op=0.35))
    rng = R(2)
    for j, y in enumerate(range(60, H, 130)):
        for i, x in enumerate(range(60 + (j % 2) * 80, W, 160)):
            if (i + j) % 3 == 0:
                out.append(path(heart_d(x, y, 14), "#ff9ccd", op=0.55))
            elif (i + j) % 3 == 1:
                out.append(path(star_d(x, y, 14), "#ffd36e", op=0.6))
            else:
                out.append(circle(x, y, 7, "#b79af0", op=0.5))
    out.append(rect(0, 0, W, 40, "#ff8cc6", op=0.7))
    out.append(rect(0, 960, W, 40, "#ff8cc6", op=0.7))
    for x in range(0, W + 60, 60):
        out.append(circle(x, 40, 30, "#ff8cc6", op=0.7))
        out.append(circle(x + 30, 960, 30, "#ff8cc6", op=0.7))
    return out


def frame_pic(s, x, y, w, h, ink, inner, rng):
    out = [rect(x - 18, y - 18, w + 36, h + 36, s.lin(0, 0, 1, 1, ((0, "#ffe08a"), (1, "#c08a2a"))), ink, 3, rx=6),
           rect(x, y, w, h, inner, ink, 3)]
    # a simple picture inside: a hill and a heart or a star
    out.append(path("M%s,%s Q%s,%s %s,%s L%s,%s Z" % (n(x), n(y + h * 0.75), n(x + w / 2), n(y + h * 0.45), n(x + w),
                                                     n(y + h * 0.75), n(x + w), n(y + h)), "#ffffff", op=0.25))
    out.append(path(heart_d(x + w / 2, y + h * 0.4, min(w, h) * 0.14), "#ffffff", op=0.45))
    return out


def bg_gallery(s):
    ink = "#1e1030"
    rng = R(3)
    out = [rect(0, 0, W, 720, s.lin(0, 0, 0, 1, ((0, "#4a1f5c"), (1, "#2c1240"))))]
    for x in range(0, W, 60):
        out.append(rect(x, 0, 30, 720, "#ffffff", op=0.04))
    out.append(rect(0, 700, W, 40, "#c08a2a", ink, 3))
    out.append(rect(0, 740, W, 260, s.lin(0, 0, 0, 1, ((0, "#6a3a2a"), (1, "#3a1e18")))))
    for x in range(0, W, 140):
        out.append(line(x, 740, x - 60, 1000, "#2a140e", 2, op=0.5))
    cols = ["#ff9ccd", "#9ad0ff", "#ffd36e", "#b79af0", "#8fe0b0"]
    for i, (x, y, w, h) in enumerate(((90, 120, 240, 180), (420, 90, 200, 260), (1158, 90, 200, 260),
                                      (1448, 120, 240, 180), (150, 420, 170, 140), (1458, 420, 170, 140))):
        out.append(glow(s, x + w / 2, y - 40, 200, "#fff0c0", 0.3))
        out += frame_pic(s, x, y, w, h, ink, s.lin(0, 0, 0, 1, ((0, cols[i % 5]), (1, "#5a3a7a"))), rng)
    # a velvet rope
    for x in (60, 600, 1178, 1718):
        out += [rect(x - 8, 560, 16, 180, "#c08a2a", ink, 3), circle(x, 556, 14, "#ffd36e", ink, 3)]
    out.append(path("M60,600 Q330,680 600,600 M1178,600 Q1448,680 1718,600", None, "#b0203a", 12, cap="round"))
    return out


def bg_closet(s):
    ink = "#4a2040"
    box = (330, 110, 1448, 650)
    out = room(s, s.lin(0, 0, 0, 1, ((0, "#ffe0ee"), (1, "#ffc4dc"))), "#ffb4d2", "#ffb4d2",
               s.lin(0, 0, 0, 1, ((0, "#d89ab8"), (1, "#b06a92"))), "#ffd4e6", ink, box)
    out += floor_lines(box, 12, ink, 0.2)
    # wallpaper dots
    rng = R(4)
    for y in range(140, 640, 60):
        for x in range(360, 1440, 70):
            out.append(circle(x + (y // 60 % 2) * 35, y, 5, "#ffffff", op=0.5))
    # wardrobe on the left with hanging clothes
    out += [rect(360, 150, 380, 490, "#fff6fa", ink, 3, rx=8), rect(376, 170, 348, 450, "#f6dcea", ink, 3, rx=4),
            line(380, 200, 720, 200, "#c08a2a", 6)]
    for i, c in enumerate(("#b79af0", "#ffd86b", "#3a3550", "#3c4f92", "#5fc4ff", "#5ee0e0")):
        x = 400 + i * 54
        out += [path("M%s,200 L%s,214" % (n(x + 20), n(x + 20)), None, ink, 2),
                path("M%s,214 L%s,222 L%s,380 L%s,380 L%s,222 Z" % (n(x + 20), n(x + 44), n(x + 48), n(x - 8), n(x - 4)), c, ink, 3)]
    out += [rect(360, 600, 380, 40, "#f0c8dc", ink, 3)]
    # vanity mirror with bulbs on the right
    out += [rect(1070, 170, 320, 380, "#ffe9a8", ink, 3, rx=20),
            rect(1100, 200, 260, 320, s.lin(0, 0, 1, 1, ((0, "#e8f6ff"), (1, "#9ac8e8"))), ink, 3, rx=12),
            path("M1140,200 L1200,200 L1120,520 L1100,520 Z", "#ffffff", op=0.35)]
    for y in range(190, 540, 55):
        out += [glow(s, 1078, y, 30, "#fff0a0", 0.8), glow(s, 1382, y, 30, "#fff0a0", 0.8),
                circle(1078, y, 9, "#fffbe0", ink, 2), circle(1382, y, 9, "#fffbe0", ink, 2)]
    out += [rect(1040, 560, 380, 30, "#fff6fa", ink, 3, rx=6)]
    # a soft rug
    out.append(ellipse(889, 860, 520, 90, "#ffffff", ink, 3, op=0.6))
    return out


def bg_credits(s):
    ink = "#0e0a24"
    rng = R(5)
    out = [sky(s, "#0b0a2a", "#241a5a", "#4a2a80")]
    out += stars(rng, 160, 0, 0, W, 1000)
    # a big vinyl record and music notes (shapes only)
    out += [circle(1420, 420, 300, "#17132e", ink, 4)]
    for r in range(120, 300, 22):
        out.append(circle(1420, 420, r, None, "#3a3470", 2, op=0.8))
    out += [circle(1420, 420, 100, s.rad(0.5, 0.5, 0.5, ((0, "#ffd0e6"), (1, "#ff6fae"))), ink, 3), circle(1420, 420, 10, ink),
            path("M1230,260 A260,260 0 0 1 1380,170", None, "#ffffff", 8, cap="round", op=0.2)]
    for x, y, sc in ((260, 300, 1.2), (480, 180, 0.9), (380, 560, 1.0), (700, 320, 0.8)):
        out += note(x, y, sc, "#ffd36e", ink)
    out += twinkles(rng, 20, 0, 0, W, 1000)
    return out


def note(x, y, sc, col, ink):
    return [ellipse(x, y, 24 * sc, 18 * sc, col, ink, 3), rect(x + 16 * sc, y - 100 * sc, 9 * sc, 100 * sc, col, ink, 3),
            path("M%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s Z" % (
                n(x + 20 * sc), n(y - 100 * sc), n(x + 70 * sc), n(y - 80 * sc), n(x + 60 * sc), n(y - 40 * sc),
                n(x + 52 * sc), n(y - 44 * sc), n(x + 58 * sc), n(y - 72 * sc), n(x + 25 * sc), n(y - 80 * sc)), col, ink, 3)]


def bg_live(s):
    rng = R(6)
    out = [rect(0, 0, W, H, s.rad(0.5, 0.45, 0.8, ((0, "#fff4fa"), (0.6, "#ffd2e8"), (1, "#c9a6ff"))))]
    for _ in range(40):
        x, y, r = rng.uniform(0, W), rng.uniform(0, H), rng.uniform(20, 90)
        col = rng.choice(("#ffffff", "#ffb4d6", "#d6c4ff", "#fff0b0"))
        out.append(circle(x, y, r, s.rad(0.5, 0.5, 0.5, ((0, col, 0.7), (0.8, col, 0.35), (1, col, 0)))))
    out += twinkles(rng, 16, 0, 0, W, H, "#ffffff")
    return out


def bg_secret(s):
    ink = "#0a0418"
    rng = R(7)
    out = [rect(0, 0, W, H, s.rad(0.5, 0.45, 0.75, ((0, "#5a2a9a"), (0.5, "#2a1050"), (1, "#0a0418"))))]
    out += stars(rng, 140, 0, 0, W, H, "#e8d8ff")
    # rings of light around a glowing keyhole
    for r, op in ((420, 0.25), (320, 0.35), (230, 0.45)):
        out.append(circle(889, 420, r, None, "#ffd36e", 4, op=op))
    for i in range(12):
        a = i * math.pi / 6
        out.append(path(star_d(889 + 320 * math.cos(a), 420 + 320 * math.sin(a), 12, k=4, inner=0.3), "#ffe9a8"))
    out += [glow(s, 889, 420, 220, "#ffb0e0", 0.8),
            path("M889,330 A50,50 0 1 1 888.9,330 Z", "#ffe9f6", ink, 4),
            path("M869,420 L909,420 L925,520 L853,520 Z", "#ffe9f6", ink, 4),
            circle(889, 380, 50, "#ffe9f6"), circle(889, 380, 22, "#2a1050"), path("M880,395 L898,395 L906,480 L872,480 Z", "#2a1050")]
    return out


# ================================================================== prologue and first arc

def street_base(s, ink, rng, night=True):
    out = []
    # road in perspective
    out.append(poly([(0, 640), (W, 640), (W, H), (0, H)], s.lin(0, 0, 0, 1, ((0, "#2a2840"), (1, "#161428"))), ink, 3))
    out.append(poly([(0, 600), (W, 600), (W, 660), (0, 660)], "#4a4660", ink, 3))  # far pavement
    for x in range(-100, W + 200, 220):
        out.append(poly([(x, 800), (x + 120, 800), (x + 100, 815), (x - 20, 815)], "#e8e0b0", op=0.6))
    out.append(poly([(0, 900), (W, 900), (W, H), (0, H)], "#3e3a56", ink, 3))  # near kerb
    out.append(rect(0, 900, W, 10, "#6a6488"))
    return out


def bg_street_night(s):
    ink = "#0c0a1a"
    rng = R(8)
    out = [sky(s, "#070818", "#16183a", "#2a2a5a", h=640)]
    out += stars(rng, 90, 0, 0, W, 300)
    out += moon(s, 1500, 120, 48, ink)
    # shop fronts, shutters down, one glowing vending machine
    x = -20
    for i, w in enumerate((300, 260, 340, 280, 320, 300)):
        h = rng.randint(330, 460)
        out += building(s, x, 610, w, h, rng.choice(("#262542", "#2c2848", "#23233c")), ink, rng, lit=0.15,
                        win=("#ffd98a", "#34325a"), rows=2)
        out.append(rect(x + 20, 470, w - 40, 140, "#3a3858", ink, 3))
        for yy in range(480, 610, 16):
            out.append(line(x + 22, yy, x + w - 22, yy, "#2a2846", 3))
        out.append(rect(x + 10, 446, w - 20, 24, rng.choice(("#6a3a5a", "#3a5a6a", "#5a4a3a")), ink, 3))
        x += w
    out += [glow(s, 1250, 520, 180, "#9af0ff", 0.6), rect(1200, 410, 100, 200, "#e8f8ff", ink, 3, rx=6),
            rect(1212, 424, 76, 100, "#9ad8f0", ink, 2)]
    for j in range(3):
        out.append(rect(1216 + j * 24, 430, 18, 26, ("#ff6a8a", "#ffd36e", "#6ad08a")[j], ink, 1.5))
    out += street_base(s, ink, rng)
    for x in (160, 720, 1620):
        out += lamp(s, x, 640, 300, ink)
    # puddle reflections
    out.append(ellipse(420, 860, 160, 18, "#ffe08a", op=0.15))
    out.append(ellipse(1500, 840, 180, 16, "#9af0ff", op=0.12))
    return out


def bg_dungeon(s):
    ink = "#0e0a08"
    rng = R(9)
    box = (300, 120, 1478, 650)
    out = room(s, s.lin(0, 0, 0, 1, ((0, "#3a3438"), (1, "#2a2428"))), "#2e2a2e", "#2e2a2e",
               s.lin(0, 0, 0, 1, ((0, "#2a2422"), (1, "#171210"))), "#1a1618", ink, box)
    # stone blocks on the back wall
    for j, y in enumerate(range(120, 650, 55)):
        off = (j % 2) * 60
        for x in range(300 - off, 1478, 120):
            xa, xb = max(300, x), min(1478, x + 118)
            if xb > xa:
                out.append(rect(xa + 2, y + 2, xb - xa - 4, 51, rng.choice(("#4a4246", "#443c40", "#52484c")), ink, 2, rx=4))
    # stone lines on the side walls
    for y in range(60, 1000, 80):
        out.append(line(0, y, 300, 120 + (y - 0) * 530 / 1000, ink, 2, op=0.5))
        out.append(line(W, y, 1478, 120 + (y - 0) * 530 / 1000, ink, 2, op=0.5))
    # a barred door in the middle
    out += [path("M760,650 L760,330 Q889,230 1018,330 L1018,650 Z", "#1a1412", ink, 4)]
    for x in range(790, 1000, 38):
        out.append(rect(x, 300 if 850 < x < 930 else 320, 12, 330, "#5a5660", ink, 2))
    out += [rect(760, 420, 258, 14, "#5a5660", ink, 2)]
    # torches with warm light
    for x in (520, 1258):
        out += [glow(s, x, 300, 220, "#ffa040", 0.55), rect(x - 10, 320, 20, 70, "#5a3a22", ink, 3),
                path("M%s,320 Q%s,280 %s,250 Q%s,282 %s,320 Z" % (n(x - 18), n(x - 20), n(x), n(x + 20), n(x + 18)), "#ffb040", ink, 2),
                path("M%s,318 Q%s,296 %s,276 Q%s,298 %s,318 Z" % (n(x - 8), n(x - 8), n(x), n(x + 8), n(x + 8)), "#fff0a0")]
    # chains hanging from the ceiling (empty)
    for x in (420, 1360):
        for k in range(9):
            out.append(ellipse(x, 150 + k * 26, 8, 14, None, "#6a6670", 5))
    out += floor_rows(box, 8, ink, 0.5)
    out.append(vignette(s, "#000000", 0.6))
    return out


def bg_cafe(s):
    ink = "#3a2014"
    rng = R(10)
    box = (330, 120, 1448, 640)
    out = room(s, s.lin(0, 0, 0, 1, ((0, "#f6d8b0"), (1, "#e8b888"))), "#e0a878", "#e0a878",
               s.lin(0, 0, 0, 1, ((0, "#a86a3e"), (1, "#7a4628"))), "#c88a5a", ink, box)
    out += floor_lines(box, 14, ink, 0.3)
    # wainscot
    out.append(rect(330, 470, 1118, 170, "#9a5a34", ink, 3))
    for x in range(350, 1440, 80):
        out.append(rect(x, 490, 60, 130, "#8a4e2c", ink, 2, rx=3))
    # window with evening sky
    out += window(s, 420, 170, 360, 240, s.lin(0, 0, 0, 1, ((0, "#ff9a6a"), (1, "#ffd6a0"))), "#6a3a22", ink, 3, 2)
    out += curtain(s, 380, 150, 90, 300, "#c0443c", ink, 1)
    out += curtain(s, 730, 150, 90, 300, "#c0443c", ink, -1)
    # shelves with cups and a chalk board (blank)
    out += [rect(980, 170, 400, 220, "#2e3a32", "#6a3a22", 10), rect(980, 410, 400, 18, "#6a3a22", ink, 3)]
    for i, x in enumerate(range(1000, 1370, 50)):
        out += [rect(x, 384, 30, 26, ("#ffffff", "#ffd36e", "#9ad0ff", "#ff9ccd")[i % 4], ink, 2, rx=4)]
    out += [path("M1020,220 Q1080,200 1120,240", None, "#f0f0e0", 3, cap="round", op=0.5),
            path(heart_d(1300, 260, 18), None, "#f0f0e0", 3, op=0.5), path(star_d(1180, 320, 18), None, "#f0f0e0", 3, op=0.5)]
    # pendant lamps
    for x in (560, 889, 1218):
        out += [line(x, 0 if x != 889 else 0, x, 120 + (60 if x == 889 else 20), ink, 3),
                glow(s, x, 180 + (40 if x == 889 else 0), 220, "#ffd890", 0.5),
                path("M%s,%s L%s,%s L%s,%s L%s,%s Z" % (n(x - 40), n(180 + (40 if x == 889 else 0)), n(x + 40),
                                                       n(180 + (40 if x == 889 else 0)), n(x + 18),
                                                       n(140 + (40 if x == 889 else 0)), n(x - 18), n(140 + (40 if x == 889 else 0))),
                     "#2e5a44", ink, 3)]
    # a table for two in front with a cake
    out += table_round(s, 280, 720, 170, "#f6e8d8", ink) + chair(60, 760, "#7a3a22", ink)
    out += [ellipse(260, 700, 40, 12, "#ffffff", ink, 2), rect(236, 668, 48, 32, "#ffe0ea", ink, 2.5, rx=4),
            rect(236, 664, 48, 10, "#ffffff", ink, 2, rx=4), circle(260, 660, 7, "#e8324f", ink, 2),
            rect(320, 676, 26, 30, "#ffffff", ink, 2.5, rx=4)]
    out += table_round(s, 1500, 720, 170, "#f6e8d8", ink) + chair(1690, 760, "#7a3a22", ink, -1)
    out += [rect(1480, 672, 28, 32, "#ffffff", ink, 2.5, rx=4), path("M1500,664 Q1494,650 1502,640", None, "#ffffff", 2, op=0.7)]
    # plants
    for x in (360, 1420):
        out += [rect(x - 22, 560, 44, 70, "#c86a3e", ink, 3, rx=4)] + bush(s, x - 50, 560, 100, ink)
    return out


def bg_institution(s):
    ink = "#2a3438"
    box = (360, 130, 1418, 640)
    out = room(s, s.lin(0, 0, 0, 1, ((0, "#eef4f0"), (1, "#d6e4de"))), "#cddcd6", "#cddcd6",
               s.lin(0, 0, 0, 1, ((0, "#b8c8c4"), (1, "#98aaa6"))), "#e8f0ec", ink, box)
    out += floor_lines(box, 10, ink, 0.15) + floor_rows(box, 8, ink, 0.15)
    # padded wall panels
    for x in range(380, 1400, 90):
        for y in range(150, 620, 90):
            out.append(rect(x, y, 80, 80, "#f4f8f6", ink, 1.5, rx=14, op=0.9))
            out.append(circle(x + 80, y + 80, 3, "#a8b8b4"))
    # a small high window with bars
    out += [rect(780, 160, 218, 110, s.lin(0, 0, 0, 1, ((0, "#a8d8f0"), (1, "#e0f4ff"))), ink, 4)]
    for x in range(800, 990, 30):
        out.append(rect(x, 160, 8, 110, "#6a7478", ink, 1.5))
    out.append(glow(s, 889, 400, 300, "#ffffff", 0.3))
    # the psychiatrist's desk and chair, and a couch
    out += [rect(1150, 560, 300, 24, "#b89a78", ink, 3), rect(1165, 584, 18, 110, "#8a6a4a", ink, 3),
            rect(1418, 584, 18, 110, "#8a6a4a", ink, 3), rect(1200, 520, 80, 40, "#ffffff", ink, 2.5),
            rect(1300, 470, 40, 90, "#6a8a9a", ink, 2.5, rx=4)]
    out += [rect(120, 640, 420, 90, "#8aa8a0", ink, 3, rx=20), rect(100, 590, 80, 150, "#8aa8a0", ink, 3, rx=24),
            rect(150, 620, 360, 40, "#a8c4bc", ink, 3, rx=16)]
    out.append(vignette(s, "#2a3438", 0.3))
    return out


def bg_rooftop_night(s):
    ink = "#08081a"
    rng = R(12)
    out = [sky(s, "#05061a", "#1a1a44", "#4a2a5a", h=1000)]
    out += stars(rng, 120, 0, 0, W, 420)
    out += moon(s, 300, 150, 60, ink)
    # the city far below
    for x in range(-30, W, 70):
        h = rng.randint(120, 360)
        out += building(s, x, 760, 66, h, rng.choice(("#1a1a36", "#20203e", "#161630")), ink, rng, lit=0.45,
                        win=("#ffd98a", "#262648"), cell=(12, 16))
    out.append(rect(0, 600, W, 160, s.lin(0, 0, 0, 1, ((0, "#ff9ec4", 0), (1, "#ff9ec4", 0.25)))))
    # the roof edge, a railing and a water tank
    out += [rect(0, 760, W, 240, s.lin(0, 0, 0, 1, ((0, "#3a3a52"), (1, "#1e1e30"))), ink, 3), rect(0, 740, W, 24, "#4a4a66", ink, 3)]
    for x in range(0, W, 60):
        out.append(rect(x, 640, 8, 100, "#5a5a78", ink, 1.5))
    out.append(rect(0, 632, W, 14, "#6a6a88", ink, 2))
    out += [rect(1380, 380, 260, 260, "#4a4a66", ink, 3, rx=30), rect(1370, 370, 280, 30, "#5a5a78", ink, 3, rx=10)]
    for x in (1400, 1480, 1560, 1620):
        out.append(rect(x, 640, 12, 110, "#3a3a52", ink, 2))
    return out


def bg_alley_night(s):
    ink = "#0a0a14"
    rng = R(13)
    out = [sky(s, "#0a0c22", "#1e2046", h=400)]
    out += stars(rng, 40, 600, 0, 1180, 200)
    # two walls converging
    out += [poly([(0, 0), (620, 180), (620, 640), (0, 1000)], s.lin(0, 0, 1, 0, ((0, "#2a2436"), (1, "#3a3048"))), ink, 3),
            poly([(W, 0), (1158, 180), (1158, 640), (W, 1000)], s.lin(1, 0, 0, 0, ((0, "#2a2436"), (1, "#3a3048"))), ink, 3),
            rect(620, 180, 538, 460, "#2e2a44", ink, 3),
            poly([(620, 640), (1158, 640), (W, 1000), (0, 1000)], s.lin(0, 0, 0, 1, ((0, "#242030"), (1, "#121018"))), ink, 3)]
    # bricks on the side walls
    for y in range(40, 1000, 50):
        out.append(line(0, y, 620, 180 + y * 0.46, ink, 2, op=0.35))
        out.append(line(W, y, 1158, 180 + y * 0.46, ink, 2, op=0.35))
    # pipes, a fire escape, bins, and a lone light over a door
    out += [rect(200, 0, 18, 860, "#4a4458", ink, 2), rect(1540, 0, 18, 860, "#4a4458", ink, 2)]
    for y in (250, 420):
        out += [poly([(660, y), (1118, y), (1118, y + 12), (660, y + 12)], "#4a4458", ink, 2)]
        for x in range(670, 1118, 30):
            out.append(line(x, y - 60, x, y, "#4a4458", 3))
        out.append(line(660, y - 60, 1118, y - 60, "#4a4458", 4))
    out += [rect(840, 480, 100, 160, "#1a1626", ink, 3), glow(s, 890, 450, 200, "#ffd07a", 0.5),
            rect(870, 440, 40, 16, "#ffe6a0", ink, 2, rx=4)]
    out += [rect(300, 700, 160, 150, "#3a5a4a", ink, 3, rx=6), rect(290, 690, 180, 24, "#2a4a3a", ink, 3, rx=6),
            rect(1330, 700, 140, 140, "#4a4a5a", ink, 3, rx=6)]
    out.append(vignette(s, "#000000", 0.55))
    return out


def bg_mansion(s):
    ink = "#2a1020"
    box = (330, 110, 1448, 650)
    out = room(s, s.lin(0, 0, 0, 1, ((0, "#7a2a48"), (1, "#5a1a34"))), "#6a2040", "#6a2040",
               s.lin(0, 0, 0, 1, ((0, "#8a5a3a"), (1, "#5a3420"))), "#4a1428", ink, box)
    out += floor_lines(box, 10, ink, 0.3)
    # wallpaper stripes with gold
    for x in range(350, 1440, 60):
        out.append(rect(x, 110, 20, 540, "#ffd36e", op=0.12))
    # tall arched windows with night sky and drapes
    for x in (430, 1148):
        out += [path("M%s,560 L%s,230 Q%s,150 %s,230 L%s,560 Z" % (n(x), n(x), n(x + 100), n(x + 200), n(x + 200)),
                     s.lin(0, 0, 0, 1, ((0, "#1a1a4a"), (1, "#4a3a7a"))), "#c89a3a", 8)]
        out += curtain(s, x - 40, 130, 80, 460, "#b01838", ink, 1) + curtain(s, x + 160, 130, 80, 460, "#b01838", ink, -1)
    # chandelier
    out += [line(889, 0, 889, 110, "#c89a3a", 4), glow(s, 889, 170, 300, "#ffe0a0", 0.5),
            path("M789,150 Q889,230 989,150", None, "#c89a3a", 6), ellipse(889, 150, 100, 16, None, "#c89a3a", 5)]
    for x in range(799, 1000, 45):
        out += [rect(x - 4, 120, 8, 26, "#fff8e0", ink, 1.5), ellipse(x, 114, 5, 8, "#ffd070")]
    # an armchair fit for a queen
    out += [path("M700,640 L700,400 Q889,320 1078,400 L1078,640 Z", "#b01838", "#c89a3a", 8),
            rect(680, 560, 418, 100, "#c02040", "#c89a3a", 6, rx=20)]
    return out


# ================================================================== second arc

def bg_street_day(s):
    ink = "#2a2a3a"
    rng = R(14)
    out = [sky(s, "#7ec8ff", "#cdeeff", h=640)]
    for x, y, sc in ((240, 110, 1), (900, 70, 1.3), (1500, 140, 0.9)):
        out += cloud(x, y, sc, ink)
    x = -30
    for w in (320, 280, 360, 300, 300, 330):
        h = rng.randint(300, 480)
        out += building(s, x, 610, w, h, rng.choice(("#f6d8c0", "#e8e0f0", "#d8ecf0", "#f0e0c8")), ink, rng, lit=0,
                        win=("#ffffff", "#9ac8e8"), rows=3)
        out.append(path("M%s,470 L%s,470 L%s,510 L%s,510 Z" % (n(x + 20), n(x + w - 20), n(x + w - 6), n(x + 6)),
                        rng.choice(("#ff8a8a", "#8ad0a8", "#ffd36e", "#9ab8ff")), ink, 3))
        out.append(rect(x + 30, 510, w - 60, 100, "#c8e4f0", ink, 3))
        x += w
    out += street_base(s, ink, rng, night=False)
    for x in (300, 1480):
        out += tree_green(s, x, 640, 0.9, ink)
    return out


def cloud(x, y, sc, ink):
    return [path("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % (
        n(x - 100 * sc), n(y + 30 * sc), n(x - 110 * sc), n(y - 20 * sc), n(x - 50 * sc), n(y - 10 * sc),
        n(x - 30 * sc), n(y - 60 * sc), n(x + 30 * sc), n(y - 30 * sc), n(x + 80 * sc), n(y - 50 * sc),
        n(x + 100 * sc), n(y), n(x + 130 * sc), n(y + 30 * sc), n(x + 90 * sc), n(y + 30 * sc)), "#ffffff", ink, 3, op=0.95)]


def bg_hospital_garden(s):
    ink = "#4a3040"
    rng = R(15)
    out = [sky(s, "#8ccfff", "#e0f4ff", h=700)]
    for x, y, sc in ((300, 90, 0.9), (1300, 70, 1.2)):
        out += cloud(x, y, sc, ink)
    # the hospital building behind
    out += [rect(540, 180, 700, 420, "#f4f4f8", ink, 3), rect(520, 160, 740, 30, "#d8dce8", ink, 3)]
    for i in range(8):
        for j in range(5):
            out.append(rect(570 + i * 84, 210 + j * 76, 50, 50, "#a8d4ee", ink, 2))
    out += [rect(850, 90, 80, 80, "#ffffff", ink, 3), rect(880, 100, 20, 60, "#e8324f"), rect(860, 120, 60, 20, "#e8324f")]
    # lawn, path and benches
    out += [rect(0, 560, W, 440, s.lin(0, 0, 0, 1, ((0, "#9ad88a"), (1, "#5aa85a"))), ink, 3),
            poly([(830, 560), (948, 560), (1300, 1000), (478, 1000)], "#e8dcc8", ink, 3)]
    out += bench(180, 700, "#b07a4a", ink) + bench(1380, 700, "#b07a4a", ink)
    for x, y, sc in ((170, 640, 1.2), (1600, 640, 1.25), (480, 570, 0.8), (1300, 570, 0.85)):
        out += tree_blossom(s, x, y, sc, rng)
    for _ in range(40):
        out.append(ellipse(rng.uniform(0, W), rng.uniform(560, 1000), 7, 4, "#ffc4dc", op=0.9))
    return out


def bg_hospital_garden_2(s):
    """1778 x 1400: looking up through the blossoming canopy, the garden path at the bottom."""
    ink = "#4a3040"
    rng = R(16)
    h = 1400
    out = [sky(s, "#5ab0ff", "#9ad4ff", "#e8f6ff", h=h)]
    # branches from both sides
    for side in (1, -1):
        items = [path("M-20,1100 C200,900 300,700 560,520 C700,420 760,300 820,160", None, "#7a4a52", 46, cap="round"),
                 path("M300,760 C420,720 520,700 640,720", None, "#7a4a52", 22, cap="round"),
                 path("M460,560 C440,440 470,340 520,240", None, "#7a4a52", 18, cap="round")]
        out.append(group(items) if side == 1 else mirror(items, W / 2))
    blossom = s.rad(0.4, 0.35, 0.7, ((0, "#ffeef5"), (1, "#f7a6c8")))
    centres = [(x, y) for x in range(-40, W + 80, 150) for y in range(-40, 420, 140)]
    centres += [(560, 520), (420, 640), (640, 700), (1218, 520), (1358, 640), (1138, 700), (160, 820), (1618, 820),
                (820, 200), (958, 200), (300, 560), (1478, 560)]
    puffs, shine = [], []
    for cx, cy in centres:
        cx += rng.uniform(-40, 40)
        cy += rng.uniform(-30, 30)
        for _ in range(4):
            r = rng.randint(38, 62)
            puffs.append(circle(round(cx + rng.uniform(-60, 60)), round(cy + rng.uniform(-40, 40)), r, blossom))
        for _ in range(2):
            shine.append(path(star_d(round(cx + rng.uniform(-70, 70)), round(cy + rng.uniform(-50, 50)), 9, k=5, inner=0.55),
                              "#fff6fa"))
    out.append(group(puffs, stroke=ink, stroke_width=2.5))
    out.append(group(shine, opacity=0.9))
    out.append(group([ellipse(round(rng.uniform(0, W)), round(rng.uniform(0, h)), 8, 5, "#ffc4dc") for _ in range(90)],
                     opacity=0.9))
    # the garden at the bottom
    out += [rect(0, 1000, W, 400, s.lin(0, 0, 0, 1, ((0, "#9ad88a"), (1, "#5aa85a"))), ink, 3),
            poly([(820, 1000), (958, 1000), (1320, 1400), (458, 1400)], "#e8dcc8", ink, 3)]
    out += bench(220, 1140, "#b07a4a", ink) + bench(1340, 1140, "#b07a4a", ink)
    return out


def bg_hospital_room(s):
    ink = "#3a4450"
    box = (340, 120, 1438, 650)
    out = room(s, s.lin(0, 0, 0, 1, ((0, "#f4f8fc"), (1, "#e0e8f0"))), "#dce6ee", "#dce6ee",
               s.lin(0, 0, 0, 1, ((0, "#c8d8e0"), (1, "#a8bcc8"))), "#f0f4f8", ink, box)
    out += floor_lines(box, 10, ink, 0.15) + floor_rows(box, 7, ink, 0.15)
    out += window(s, 980, 170, 360, 260, s.lin(0, 0, 0, 1, ((0, "#8ccfff"), (1, "#e0f4ff"))), "#ffffff", ink, 2, 1)
    for x, y, r in ((1060, 250, 50), (1120, 200, 46), (1190, 260, 56), (1270, 210, 50), (1320, 290, 44)):
        out.append(circle(x, y, r, s.rad(0.4, 0.35, 0.7, ((0, "#ffeef5"), (1, "#f7a6c8"))), ink, 2.5))
    out += curtain(s, 940, 150, 80, 380, "#a8d8e8", ink, 1) + curtain(s, 1300, 150, 80, 380, "#a8d8e8", ink, -1)
    # the bed
    out += [rect(420, 470, 40, 260, "#b8c4d0", ink, 3, rx=6), rect(420, 560, 520, 110, "#ffffff", ink, 3, rx=10),
            rect(460, 520, 160, 60, "#f4f8fc", ink, 3, rx=24), rect(560, 560, 380, 110, "#9ad0f0", ink, 3, rx=10),
            rect(900, 600, 40, 140, "#b8c4d0", ink, 3, rx=6)]
    # a heart monitor with a gentle line, and flowers on the table
    out += [rect(360, 300, 10, 340, "#a8b4c0", ink, 2), rect(300, 260, 140, 100, "#2a3a48", ink, 3, rx=8),
            path("M312,320 L340,320 L350,292 L362,340 L372,312 L428,312", None, "#6af0a0", 3, cap="round")]
    out += [rect(1000, 560, 180, 20, "#e0c8a8", ink, 3), rect(1080, 580, 20, 100, "#c8b090", ink, 3),
            rect(1070, 510, 40, 50, "#a8d8f0", ink, 2.5, rx=6)]
    for dx, c in ((-20, "#ff9ccd"), (0, "#ffd36e"), (22, "#ff7a8a")):
        out += [line(1090, 520, 1090 + dx, 480, "#5aa85a", 3), circle(1090 + dx, 476, 12, c, ink, 2)]
    return out


def bg_music_store(s):
    ink = "#1e1428"
    rng = R(18)
    box = (320, 110, 1458, 640)
    out = room(s, s.lin(0, 0, 0, 1, ((0, "#3a2a5a"), (1, "#2a1e44"))), "#30244c", "#30244c",
               s.lin(0, 0, 0, 1, ((0, "#4a3a4a"), (1, "#2a2030"))), "#221a36", ink, box)
    for i in range(0, 14):
        out.append(poly([(320 + i * 82, 640), (320 + i * 82 + 41, 640), (-200 + i * 170 + 85, 1000), (-200 + i * 170, 1000)],
                        "#ffffff", op=0.04))
    # shelves of albums (coloured spines)
    for sx in (360, 1000):
        out += [rect(sx, 160, 420, 380, "#5a3a2a", ink, 3)]
        for j in range(4):
            y = 176 + j * 90
            out.append(rect(sx + 10, y + 70, 400, 12, "#3a2418", ink, 2))
            x = sx + 14
            while x < sx + 400:
                w = rng.choice((10, 12, 14, 18))
                hh = rng.randint(50, 68)
                out.append(rect(x, y + 70 - hh, w, hh, rng.choice(("#ff7aa8", "#7ad0ff", "#ffd36e", "#b79af0", "#6ad08a", "#ff9a5a",
                                                                   "#ffffff")), ink, 1.5))
                x += w + 2
    # guitars on the side walls
    for x, y, c in ((140, 300, "#e8324f"), (1620, 300, "#ffd36e")):
        out += [rect(x - 6, y - 160, 12, 190, "#6a4a2a", ink, 2.5), rect(x - 14, y - 190, 28, 40, "#3a2418", ink, 2.5, rx=4),
                ellipse(x, y + 60, 60, 70, c, ink, 3), ellipse(x, y - 10, 44, 50, c, ink, 3),
                circle(x, y + 30, 16, ink), rect(x - 24, y + 80, 48, 10, "#3a2418", ink, 2)]
    # neon star and a record bin in front
    out += [path(star_d(889, 250, 70), None, "#ff7ad0", 8), path(star_d(889, 250, 70), None, "#ffe0f6", 3),
            glow(s, 889, 250, 200, "#ff7ad0", 0.35)]
    out += [rect(1240, 700, 420, 160, "#6a4a3a", ink, 3, rx=6)]
    for i in range(8):
        out.append(rect(1260 + i * 50, 660 + (i % 2) * 8, 44, 60, rng.choice(("#ff7aa8", "#7ad0ff", "#ffd36e", "#b79af0")), ink, 2))
    out += [rect(80, 700, 380, 40, "#6a4a3a", ink, 3), rect(100, 740, 340, 160, "#5a3a2a", ink, 3),
            rect(320, 650, 100, 50, "#2a2a3a", ink, 2.5, rx=4)]
    return out


def bg_agency(s):
    ink = "#2a1e30"
    rng = R(19)
    out = [sky(s, "#ff9a6a", "#ffc8a0", "#ffe8d0", h=700)]
    out.append(circle(360, 520, 90, "#fff0c0", op=0.9))
    # the agency tower in the middle with a giant screen (a heart and stars) and side buildings
    for x, w, h in ((-20, 300, 420), (1500, 300, 460), (260, 260, 320), (1240, 280, 360)):
        out += building(s, x, 700, w, h, rng.choice(("#b88aa0", "#a87a98", "#c89aa8")), ink, rng, lit=0.3,
                        win=("#fff0b0", "#7a5a7a"))
    out += [rect(560, 40, 660, 660, s.lin(0, 0, 1, 0, ((0, "#e8e0f0"), (1, "#c8c0dc"))), ink, 4)]
    for i in range(9):
        out.append(rect(580 + i * 70, 380, 50, 300, "#a8c8e8", ink, 2))
    out += [rect(620, 90, 540, 260, "#1a1030", ink, 4, rx=6), rect(636, 106, 508, 228, s.lin(0, 0, 1, 1, ((0, "#ff7ab0"), (1, "#7a5af0"))), ink, 2),
            path(heart_d(890, 210, 60), "#ffffff", ink, 3), path(star_d(740, 170, 30), "#ffd36e", ink, 2),
            path(star_d(1040, 260, 26), "#ffd36e", ink, 2)]
    out += [rect(780, 560, 220, 140, "#4a3a5a", ink, 3), rect(790, 570, 200, 130, "#a8d8f0", ink, 2),
            line(890, 570, 890, 700, ink, 2), rect(760, 540, 260, 24, "#f5c84a", ink, 3)]
    out += [rect(0, 700, W, 300, s.lin(0, 0, 0, 1, ((0, "#d8c8c0"), (1, "#a89890"))), ink, 3)]
    for x in range(-100, W + 100, 160):
        out.append(line(x, 700, x - 200, 1000, ink, 2, op=0.2))
    for x in (460, 1320):
        out += tree_green(s, x, 720, 0.75, ink)
    return out


# ================================================================== third arc

def bg_school(s):
    ink = "#2a3040"
    rng = R(20)
    out = [sky(s, "#5ab8ff", "#bfe8ff", h=640)]
    for x, y, sc in ((200, 100, 1), (1550, 80, 1.1), (1000, 50, 0.7)):
        out += cloud(x, y, sc, ink)
    # main building with a clock
    out += [rect(260, 200, 1258, 430, "#f6eee0", ink, 3), rect(240, 180, 1298, 30, "#c86a4a", ink, 3),
            rect(769, 90, 240, 130, "#f6eee0", ink, 3), path("M749,100 L889,30 L1029,100 Z", "#c86a4a", ink, 3),
            circle(889, 150, 44, "#ffffff", ink, 4), line(889, 150, 889, 122, ink, 4), line(889, 150, 910, 160, ink, 4)]
    for i in range(12):
        for j in range(3):
            x = 290 + i * 102
            if 800 < x < 980 and j == 2:
                continue
            out.append(rect(x, 240 + j * 120, 70, 80, "#a8d4ee", ink, 2.5))
            out.append(line(x + 35, 240 + j * 120, x + 35, 320 + j * 120, ink, 1.5))
    out += [rect(819, 500, 140, 130, "#7a5a3a", ink, 3), line(889, 500, 889, 630, ink, 2)]
    # yard, gate posts and trees
    out += [rect(0, 620, W, 380, s.lin(0, 0, 0, 1, ((0, "#e8d8b0"), (1, "#c8b088"))), ink, 3)]
    for x in (120, 1658):
        out += [rect(x - 40, 480, 80, 200, "#d8d0c0", ink, 3), rect(x - 50, 466, 100, 20, "#b8b0a0", ink, 3)]
    for x in range(160, 520, 40):
        out.append(rect(x, 560, 8, 100, "#5a6a7a", ink, 1.5))
    for x in range(1260, 1620, 40):
        out.append(rect(x, 560, 8, 100, "#5a6a7a", ink, 1.5))
    out += [rect(160, 556, 360, 10, "#5a6a7a", ink, 1.5), rect(1260, 556, 360, 10, "#5a6a7a", ink, 1.5)]
    for x in (60, 1720):
        out += tree_green(s, x, 700, 1.1, ink)
    return out


def bg_classroom(s):
    ink = "#2a2a30"
    rng = R(21)
    box = (300, 110, 1478, 640)
    out = room(s, s.lin(0, 0, 0, 1, ((0, "#f6f0e0"), (1, "#e8dcc4"))), "#eee4cc", "#eee4cc",
               s.lin(0, 0, 0, 1, ((0, "#c89a6a"), (1, "#a07446"))), "#f8f4ea", ink, box)
    out += floor_lines(box, 16, ink, 0.25)
    # blackboard with faint chalk doodles (no letters)
    out += [rect(500, 170, 780, 300, "#2e5a48", "#8a6a4a", 12), rect(500, 470, 780, 14, "#8a6a4a", ink, 2)]
    out += [path("M560,260 Q620,200 680,260 T800,260", None, "#f0f0e0", 3, op=0.4),
            circle(1100, 280, 50, None, "#f0f0e0", 3, op=0.4), path(star_d(1180, 380, 26), None, "#f0f0e0", 3, op=0.4),
            path(heart_d(700, 380, 20), None, "#ff9ccd", 3, op=0.5)]
    out += [rect(600, 476, 30, 8, "#ffffff"), rect(660, 476, 30, 8, "#ffd36e")]
    # windows on the left wall showing summer sky (drawn on the slanted wall as quads)
    for i in range(3):
        x0 = 30 + i * 95
        out.append(poly([(x0, 200 - i * 30 + 10), (x0 + 70, 210 - i * 25), (x0 + 70, 520 - i * 10), (x0, 540 - i * 10)],
                        s.lin(0, 0, 0, 1, ((0, "#7ac8ff"), (1, "#e0f4ff"))), ink, 3))
    # desks in rows
    for row, (y, sc) in enumerate(((690, 1.0), (800, 1.25))):
        for k in range(-2, 3):
            if k == 0:
                continue
            x = 889 + k * 330 * sc
            out += desk(x, y, sc, ink)
    out += [rect(1500, 300, 10, 300, "#d8ccb4"), rect(1560, 260, 150, 360, "#c8a070", ink, 3)]
    return out


def desk(x, y, sc, ink):
    w = 170 * sc
    return [rect(x - w / 2, y, w, 16 * sc, "#d8a870", ink, 3), rect(x - w / 2 + 10, y + 16 * sc, w - 20, 40 * sc, "#a8784a", ink, 2.5),
            rect(x - w / 2 + 14, y + 56 * sc, 10 * sc, 90 * sc, "#7a7a8a", ink, 2), rect(x + w / 2 - 24, y + 56 * sc, 10 * sc, 90 * sc, "#7a7a8a", ink, 2)]


def bg_window(s):
    ink = "#0a0a18"
    rng = R(22)
    out = [sky(s, "#060a20", "#141a40", "#2a2a5a")]
    out += stars(rng, 100, 0, 0, W, 400)
    out += moon(s, 1560, 110, 50, ink)
    # the house wall with a lit window (curtains drawn) and a dark one
    out += [rect(320, 120, 1140, 900, s.lin(0, 0, 0, 1, ((0, "#4a3e5e"), (1, "#2e2640"))), ink, 4),
            path("M280,130 L889,-60 L1500,130 Z", "#3a2a3a", ink, 4)]
    for y in range(160, 1000, 40):
        out.append(line(320, y, 1460, y, ink, 1.5, op=0.35))
    out += [glow(s, 700, 400, 330, "#ffd890", 0.45)]
    out += window(s, 560, 260, 300, 300, s.lin(0, 0, 0, 1, ((0, "#ffe6a8"), (1, "#ffb870"))), "#e8dcc8", ink, 2, 2)
    out += curtain(s, 566, 266, 110, 290, "#ff9ccd", ink, 1) + curtain(s, 744, 266, 110, 290, "#ff9ccd", ink, -1)
    out += window(s, 1040, 260, 260, 300, "#1e2444", "#b8ac98", ink, 2, 2)
    # a tree branch and bushes in the foreground
    out += [path("M1778,120 C1600,200 1500,260 1380,300", None, "#1e1620", 26, cap="round"),
            path("M1520,220 C1500,160 1520,120 1560,90", None, "#1e1620", 12, cap="round")]
    for x, y, r in ((1400, 290, 60), (1480, 240, 70), (1580, 200, 80), (1700, 160, 90), (1560, 110, 60)):
        out.append(circle(x, y, r, s.rad(0.4, 0.3, 0.7, ((0, "#2e4a3a"), (1, "#16261e"))), ink, 3))
    out += bush(s, 0, 1000, 600, ink, "#14241a", "#2a4a34") + bush(s, 1200, 1000, 578, ink, "#14241a", "#2a4a34")
    out += [rect(0, 940, W, 60, "#101818")]
    return out


def bg_bedroom(s):
    ink = "#141026"
    rng = R(23)
    box = (330, 120, 1448, 650)
    out = room(s, s.lin(0, 0, 0, 1, ((0, "#5a4a8a"), (1, "#3e3270"))), "#4a3c7a", "#4a3c7a",
               s.lin(0, 0, 0, 1, ((0, "#4a3a5a"), (1, "#2a2038"))), "#3a2e64", ink, box)
    out += floor_lines(box, 12, ink, 0.3)
    # moonlit window
    out += window(s, 1000, 180, 300, 260, s.lin(0, 0, 0, 1, ((0, "#1a2050"), (1, "#3a3a7a"))), "#d8cce8", ink, 2, 2)
    out += [circle(1220, 240, 26, "#fff6d0", ink, 2)]
    out += stars(rng, 14, 1010, 190, 1290, 430)
    out.append(path("M1000,450 L1300,450 L1420,900 L760,900 Z", "#c8d0ff", op=0.12))
    out += curtain(s, 960, 160, 90, 340, "#ff9ccd", ink, 1) + curtain(s, 1250, 160, 90, 340, "#ff9ccd", ink, -1)
    # posters (shapes only), a bed with a heart pillow and a plush bear
    out += [rect(420, 170, 160, 220, s.lin(0, 0, 0, 1, ((0, "#ff7ab0"), (1, "#7a5af0"))), ink, 3),
            path(star_d(500, 260, 40), "#ffd36e", ink, 2), rect(620, 200, 130, 170, "#9ad0ff", ink, 3),
            path(heart_d(685, 280, 30), "#ffffff", ink, 2)]
    out += [rect(360, 520, 560, 40, "#e8d8f8", ink, 3, rx=10), rect(340, 440, 40, 280, "#c8a8e8", ink, 3, rx=8),
            rect(380, 560, 560, 140, "#ffb4d6", ink, 3, rx=10), path(heart_d(440, 520, 34), "#ffffff", ink, 3),
            rect(900, 560, 40, 180, "#c8a8e8", ink, 3, rx=8)]
    out += [circle(1560, 650, 50, "#d8a070", ink, 3), circle(1560, 570, 40, "#d8a070", ink, 3),
            circle(1530, 540, 14, "#d8a070", ink, 3), circle(1590, 540, 14, "#d8a070", ink, 3),
            circle(1548, 566, 4, ink), circle(1572, 566, 4, ink), ellipse(1560, 582, 10, 7, "#f0c8a0", ink, 1.5)]
    out.append(vignette(s, "#0a0820", 0.5))
    return out


def bg_police_cell(s):
    ink = "#1a1e22"
    box = (380, 140, 1398, 640)
    out = room(s, s.lin(0, 0, 0, 1, ((0, "#8a9094"), (1, "#6a7074"))), "#7a8084", "#7a8084",
               s.lin(0, 0, 0, 1, ((0, "#5a6064"), (1, "#3a3e42"))), "#9aa0a4", ink, box)
    for y in range(160, 640, 50):
        out.append(line(380, y, 1398, y, ink, 1.5, op=0.25))
    # small barred window and a bench bolted to the wall
    out += [rect(820, 180, 140, 90, "#2a3450", ink, 3)]
    for x in range(836, 960, 22):
        out.append(rect(x, 180, 6, 90, "#4a5054"))
    out += [glow(s, 889, 220, 160, "#c8e0ff", 0.3), rect(480, 500, 500, 30, "#7a5a3a", ink, 3),
            rect(500, 530, 20, 110, "#4a4a4a", ink, 2), rect(940, 530, 20, 110, "#4a4a4a", ink, 2)]
    # the bars in front of everything
    out += [rect(0, 60, W, 30, "#3a4248", ink, 3), rect(0, 940, W, 30, "#3a4248", ink, 3)]
    for x in range(30, W, 118):
        out += [rect(x, 60, 22, 910, s.lin(0, 0, 1, 0, ((0, "#5a646a"), (0.4, "#a8b0b4"), (1, "#3a4248"))), ink, 3)]
    out.append(vignette(s, "#000000", 0.5))
    return out


def bg_town(s):
    ink = "#2a2030"
    rng = R(24)
    out = [sky(s, "#7ed0ff", "#d8f2ff", h=700)]
    for x, y, sc in ((300, 90, 1), (1400, 60, 1.2)):
        out += cloud(x, y, sc, ink)
    # a shopping street converging to the middle
    out += [poly([(0, 80), (700, 300), (700, 620), (0, 820)], s.lin(0, 0, 1, 0, ((0, "#f6c8a8"), (1, "#f8e0c8"))), ink, 3),
            poly([(W, 80), (1078, 300), (1078, 620), (W, 820)], s.lin(1, 0, 0, 0, ((0, "#c8d8f6"), (1, "#e0e8fa"))), ink, 3)]
    for i, c in enumerate(("#ff7a8a", "#ffd36e", "#7ad0a8", "#9ab8ff")):
        x0, x1 = i * 175, i * 175 + 160
        y0a, y0b = 80 + x0 * 0.314 + 180, 80 + x1 * 0.314 + 180
        out.append(poly([(x0, y0a), (x1, y0b), (x1, y0b + 50), (x0, y0a + 60)], c, ink, 3))
        out.append(poly([(W - x0, y0a), (W - x1, y0b), (W - x1, y0b + 50), (W - x0, y0a + 60)], ("#9ab8ff", "#ff9ccd", "#ffd36e", "#7ad0a8")[i], ink, 3))
        out.append(poly([(x0 + 10, y0a + 70), (x1 - 10, y0b + 60), (x1 - 10, y0b + 200), (x0 + 10, y0a + 230)], "#cfeaf6", ink, 2))
        out.append(poly([(W - x0 - 10, y0a + 70), (W - x1 + 10, y0b + 60), (W - x1 + 10, y0b + 200), (W - x0 - 10, y0a + 230)], "#cfeaf6", ink, 2))
    out += [rect(700, 300, 378, 320, "#f0e8f4", ink, 3)]
    for i in range(4):
        for j in range(3):
            out.append(rect(720 + i * 90, 320 + j * 90, 50, 60, "#a8d4ee", ink, 2))
    out += [poly([(700, 620), (1078, 620), (W, 820), (W, 1000), (0, 1000), (0, 820)], s.lin(0, 0, 0, 1, ((0, "#e8d8c8"), (1, "#c8b0a0"))), ink, 3)]
    for k in range(-6, 7):
        out.append(line(889 + k * 30, 620, 889 + k * 200, 1000, ink, 1.5, op=0.2))
    # bunting over the street
    for j, y in enumerate((150, 230)):
        pts_ = [(x, y + 60 * math.sin(math.pi * (x - 200) / 1378)) for x in range(200, 1580, 60)]
        out.append(path("M" + " L".join(pts(p) for p in pts_), None, ink, 2))
        for i, (x, yy) in enumerate(pts_[:-1]):
            out.append(poly([(x, yy), (x + 50, yy + 2), (x + 25, yy + 40)], ("#ff7a8a", "#ffd36e", "#7ad0a8", "#9ab8ff")[(i + j) % 4], ink, 2))
    return out


def bg_park(s):
    ink = "#203020"
    rng = R(25)
    out = [sky(s, "#6ec4ff", "#d4f0ff", h=620)]
    for x, y, sc in ((260, 110, 1), (1200, 80, 1.3)):
        out += cloud(x, y, sc, ink)
    out += [path("M0,560 Q400,470 900,540 T1778,520 L1778,1000 L0,1000 Z", s.lin(0, 0, 0, 1, ((0, "#8fd87a"), (1, "#4ea850"))), ink, 3),
            path("M700,1000 C760,820 860,700 900,560 C940,700 1060,820 1120,1000 Z", "#e8dcb8", ink, 3)]
    # a pond with a fountain
    out += [ellipse(1340, 640, 220, 50, s.lin(0, 0, 0, 1, ((0, "#7ad0ff"), (1, "#3a90d0"))), ink, 3),
            rect(1326, 560, 28, 70, "#c8c8d8", ink, 3), ellipse(1340, 560, 50, 14, "#e8e8f0", ink, 3),
            path("M1340,556 Q1320,500 1300,560 M1340,556 Q1360,500 1380,560 M1340,556 L1340,500", None, "#bfeaff", 5, cap="round")]
    for x, y, sc in ((120, 640, 1.2), (1660, 660, 1.1), (520, 560, 0.7), (1040, 540, 0.6)):
        out += tree_green(s, x, y, sc, ink)
    out += bench(300, 740, "#c0804a", ink) + bush(s, 1450, 760, 300, ink)
    for _ in range(30):
        x, y = rng.uniform(0, W), rng.uniform(700, 1000)
        out.append(circle(x, y, 5, rng.choice(("#ffffff", "#ffd36e", "#ff9ccd")), ink, 1))
    return out


def bg_park_sunset(s):
    ink = "#2a1020"
    rng = R(26)
    out = [sky(s, "#5a3a8a", "#ff7a8a", "#ffb86a", "#ffe0a0", h=640)]
    out.append(circle(889, 560, 120, s.rad(0.5, 0.5, 0.5, ((0, "#fff6d0"), (1, "#ffd070"))), op=0.95))
    out += [path("M0,560 Q400,500 900,560 T1778,540 L1778,1000 L0,1000 Z", s.lin(0, 0, 0, 1, ((0, "#6a7a4a"), (1, "#2e3a24"))), ink, 3),
            path("M0,640 Q889,600 1778,640 L1778,720 Q889,680 0,720 Z", s.lin(0, 0, 0, 1, ((0, "#ffb06a"), (1, "#c86a6a"))), ink, 3)]
    out.append(path("M700,660 L1078,660 L1040,700 L740,700 Z", "#ffe0a0", op=0.5))
    for x, y, sc in ((160, 700, 1.2), (1620, 700, 1.15)):
        out += tree_green(s, x, y, sc, ink, "#3a2a3a", "#7a4a5a")
    out += lamp(s, 520, 760, 280, ink, "#ffd890") + lamp(s, 1260, 760, 280, ink, "#ffd890")
    out += bench(650, 800, "#7a4a3a", ink, 480)
    for _ in range(12):
        x, y = rng.uniform(200, 1600), rng.uniform(60, 360)
        out.append(path(heart_d(x, y, rng.uniform(6, 12)), "#ffc8d8", op=0.5))
    return out


def bg_otaku_room(s):
    ink = "#0a0a16"
    rng = R(27)
    box = (330, 130, 1448, 650)
    out = room(s, s.lin(0, 0, 0, 1, ((0, "#2a2a44"), (1, "#1e1e34"))), "#24243c", "#24243c",
               s.lin(0, 0, 0, 1, ((0, "#2a2630"), (1, "#16141c"))), "#1a1a2c", ink, box)
    # closed curtains with a sliver of light
    out += [rect(400, 170, 300, 340, "#3a2a4a", ink, 3), rect(545, 170, 10, 340, "#ffe0a0", op=0.6)]
    # posters and a figure shelf
    out += [rect(760, 170, 150, 210, s.lin(0, 0, 0, 1, ((0, "#ff7ab0"), (1, "#5a3a9a"))), ink, 3),
            path(heart_d(835, 260, 30), "#ffffff", ink, 2, op=0.8)]
    out += [rect(1100, 170, 300, 330, "#3a2e28", ink, 3)]
    for j in range(3):
        out.append(rect(1100, 270 + j * 100, 300, 10, "#5a4638", ink, 2))
        for i in range(5):
            x = 1130 + i * 56
            c = rng.choice(("#ff9ccd", "#9ad0ff", "#ffd36e", "#b79af0"))
            out += [rect(x - 8, 240 + j * 100, 16, 30, c, ink, 1.5), circle(x, 232 + j * 100, 9, "#ffe0d0", ink, 1.5)]
    # the desk with glowing monitors (the only light), snack boxes and cables
    out += [glow(s, 889, 560, 420, "#6ad0ff", 0.45), rect(540, 640, 700, 30, "#3a3440", ink, 3),
            rect(560, 670, 20, 200, "#2a2430", ink, 2), rect(1200, 670, 20, 200, "#2a2430", ink, 2)]
    for x, w in ((600, 260), (900, 300)):
        out += [rect(x, 430, w, 180, "#101018", ink, 3, rx=6), rect(x + 12, 442, w - 24, 156, s.lin(0, 0, 1, 1, ((0, "#9af0ff"), (1, "#3a7ad0"))), ink, 2),
                rect(x + w / 2 - 10, 610, 20, 30, "#2a2430", ink, 2)]
    out += [rect(1300, 820, 120, 80, "#ff8a5a", ink, 2.5), rect(1330, 780, 90, 50, "#ffd36e", ink, 2.5),
            path("M600,870 C500,940 300,900 200,980", None, "#0a0a16", 5)]
    out.append(vignette(s, "#000000", 0.6))
    return out


def bg_player_home(s):
    ink = "#201810"
    box = (330, 120, 1448, 650)
    out = room(s, s.lin(0, 0, 0, 1, ((0, "#e8d8b8"), (1, "#d0b890"))), "#d8c4a0", "#d8c4a0",
               s.lin(0, 0, 0, 1, ((0, "#8a6a4a"), (1, "#5a4430"))), "#ece0c8", ink, box)
    out += floor_lines(box, 12, ink, 0.25)
    out += window(s, 420, 180, 320, 240, s.lin(0, 0, 0, 1, ((0, "#2a2a5a"), (1, "#ff9a6a"))), "#ffffff", ink, 2, 2)
    out += [rect(900, 200, 360, 220, "#2a2a30", ink, 4, rx=8), rect(916, 214, 328, 190, "#3a4a5a", ink, 2),
            rect(1000, 420, 160, 20, "#5a4430", ink, 3)]
    out += [glow(s, 1350, 360, 220, "#ffe0a0", 0.6), line(1350, 380, 1350, 640, "#5a4430", 5),
            path("M1310,380 L1390,380 L1370,320 L1330,320 Z", "#fff0d0", ink, 3)]
    # sofa and a low table with a plate of cookies
    out += [rect(360, 560, 520, 130, "#7a8a6a", ink, 3, rx=24), rect(340, 520, 80, 190, "#7a8a6a", ink, 3, rx=26),
            rect(820, 520, 80, 190, "#7a8a6a", ink, 3, rx=26), rect(400, 540, 420, 70, "#8a9a7a", ink, 3, rx=20)]
    out += [rect(700, 780, 380, 28, "#a87a4a", ink, 3, rx=6), rect(720, 808, 20, 80, "#7a5430", ink, 2),
            rect(1040, 808, 20, 80, "#7a5430", ink, 2), ellipse(890, 776, 80, 14, "#ffffff", ink, 2.5)]
    for dx in (-40, -12, 16, 42):
        out += [circle(890 + dx, 768, 13, "#d8a060", ink, 2), circle(886 + dx, 765, 2.5, "#5a3420"), circle(894 + dx, 771, 2, "#5a3420")]
    return out


def bg_lab(s):
    ink = "#081018"
    rng = R(28)
    box = (300, 110, 1478, 650)
    out = room(s, s.lin(0, 0, 0, 1, ((0, "#2a3a4a"), (1, "#1a2836"))), "#223240", "#223240",
               s.lin(0, 0, 0, 1, ((0, "#3a4a58"), (1, "#1e2834"))), "#1a2430", ink, box)
    # floor grid
    out += floor_lines(box, 14, "#6af0ff", 0.15) + floor_rows(box, 8, "#6af0ff", 0.15)
    # wall panels
    for x in range(320, 1470, 115):
        out.append(rect(x, 130, 100, 500, "#2e4052", ink, 2, rx=6))
    # the time machine: a big ring with a glowing swirl
    out += [glow(s, 889, 380, 420, "#7af0ff", 0.55),
            circle(889, 380, 250, None, "#5a6a7a", 46), circle(889, 380, 250, None, ink, 4),
            circle(889, 380, 228, None, ink, 3), circle(889, 380, 272, None, ink, 3),
            circle(889, 380, 206, s.rad(0.5, 0.5, 0.5, ((0, "#ffffff"), (0.3, "#bff8ff"), (0.7, "#5ad0ff"), (1, "#3a5aff"))))]
    for i in range(5):
        r = 40 + i * 34
        out.append(path("M%s,380 A%s,%s 0 0 1 %s,380" % (n(889 - r), n(r), n(r * 0.8), n(889 + r)), None, "#ffffff", 4, op=0.5, cap="round"))
    for i in range(12):
        a = i * math.pi / 6
        out.append(circle(889 + 250 * math.cos(a), 380 + 250 * math.sin(a), 12, "#ffd36e" if i % 2 else "#ff6a8a", ink, 2))
    out += [rect(700, 620, 378, 40, "#4a5a6a", ink, 3), rect(740, 660, 298, 30, "#3a4a58", ink, 3)]
    # consoles with buttons and screens on both sides
    for x in (80, 1420):
        out += [path("M%s,860 L%s,620 L%s,600 L%s,860 Z" % (n(x), n(x + 20), n(x + 260), n(x + 280)), "#3a4a58", ink, 3),
                rect(x + 40, 470, 200, 130, "#0a1420", ink, 3, rx=6),
                path("M%s,540 L%s,540 L%s,500 L%s,570 L%s,530 L%s,530" % (n(x + 52), n(x + 90), n(x + 110), n(x + 140),
                                                                        n(x + 160), n(x + 228)), None, "#6af0a0", 3)]
        for i in range(6):
            out.append(circle(x + 60 + i * 34, 650, 9, ("#ff6a8a", "#ffd36e", "#6af0a0")[i % 3], ink, 2))
    # cables
    out += [path("M640,640 C500,700 420,760 300,900", None, ink, 12), path("M1138,640 C1280,700 1360,760 1480,900", None, ink, 12),
            path("M640,640 C500,700 420,760 300,900", None, "#c8324a", 6), path("M1138,640 C1280,700 1360,760 1480,900", None, "#3a8ad0", 6)]
    return out


def bg_cafe_2(s):
    """The fourth arc's cafe: bright, modern, big windows on the street at lunchtime."""
    ink = "#1e3030"
    rng = R(29)
    box = (300, 110, 1478, 640)
    out = room(s, "#f4fbf8", "#dff2ec", "#dff2ec", s.lin(0, 0, 0, 1, ((0, "#e8e0d8"), (1, "#c8bcb0"))), "#ffffff", ink, box)
    # checker floor
    for i in range(10):
        for j in range(5):
            if (i + j) % 2:
                continue
            t0, t1 = (j / 5) ** 1.5, ((j + 1) / 5) ** 1.5
            def P(u, t):
                xb = 300 + 1178 * u
                xf = -200 + 2178 * u
                return (xb + (xf - xb) * t, 640 + 360 * t)
            out.append(poly([P(i / 10, t0), P((i + 1) / 10, t0), P((i + 1) / 10, t1), P(i / 10, t1)], "#5ab8a0", op=0.35))
    # a wall of windows onto a sunny street
    out += [rect(330, 140, 1118, 330, s.lin(0, 0, 0, 1, ((0, "#9ad8ff"), (1, "#e8f8ff"))), ink, 3)]
    for x in range(360, 1440, 180):
        out.append(rect(x, 330, 140, 140, rng.choice(("#f6d8c0", "#e8e0f0", "#ffe8b0")), ink, 2))
    for x in range(330, 1449, 186):
        out.append(rect(x - 5, 140, 10, 330, "#ffffff", ink, 2))
    out.append(rect(330, 460, 1118, 16, "#ffffff", ink, 2))
    # striped awning edge and mint counter
    for i, x in enumerate(range(330, 1448, 70)):
        out.append(path("M%s,110 L%s,110 L%s,150 Q%s,166 %s,150 Z" % (n(x), n(x + 70), n(x + 70), n(x + 35), n(x)),
                        "#5ab8a0" if i % 2 else "#ffffff", ink, 2))
    out += [rect(330, 520, 1118, 120, "#8ad8c0", ink, 3), rect(320, 500, 1138, 24, "#ffffff", ink, 3)]
    for x in range(420, 1400, 240):
        out += [rect(x, 460, 50, 40, "#ffffff", ink, 2, rx=6), rect(x + 70, 470, 40, 30, "#ffd36e", ink, 2, rx=4)]
    # round tables and stools in front
    for x in (200, 1578):
        out += table_round(s, x, 740, 150, "#ffffff", ink, "#7a8a8a")
        out += [rect(x - 30, 700, 60, 36, "#ffffff", ink, 2.5, rx=6), path(heart_d(x, 716, 8), "#ff9ccd")]
    for x in range(620, 1200, 180):
        out += [line(x, 560, x, 460, ink, 2), glow(s, x, 440, 120, "#fff6c0", 0.5)]
    return out


def bg_stage(s):
    ink = "#0a0616"
    rng = R(30)
    out = [sky(s, "#0a0620", "#2a0e4a", "#5a1a6a")]
    # LED wall with a big heart
    out += [rect(340, 80, 1098, 420, "#120a26", ink, 4)]
    cells = {"#ff6ab0": "", "#7a5af0": "", "#3a2a7a": ""}
    for x in range(354, 1420, 30):
        for y in range(94, 480, 30):
            d = math.hypot((x + 11 - 889) / 1.6, y + 11 - 290)
            col = "#ff6ab0" if d < 130 else ("#7a5af0" if (x + y) % 60 < 30 else "#3a2a7a")
            cells[col] += "M%d,%dh22v22h-22z" % (x, y)
    for col, d in cells.items():
        out.append(path(d, col, op=0.95 if col == "#ff6ab0" else 0.55))
    # beams from the rig
    for x, tx, col in ((200, 600, "#ff9ad8"), (560, 820, "#9ae0ff"), (1218, 960, "#9ae0ff"), (1578, 1180, "#ff9ad8")):
        out.append(path("M%s,40 L%s,760 L%s,760 Z" % (n(x), n(tx - 180), n(tx + 180)),
                        s.lin(0, 0, 0, 1, ((0, col, 0.7), (1, col, 0))), op=0.55))
    out += [rect(0, 20, W, 36, "#2a2a3a", ink, 3)]
    for x in range(100, W, 180):
        out += [rect(x - 24, 50, 48, 40, "#3a3a4a", ink, 3, rx=6), ellipse(x, 90, 20, 8, "#fff6d0", ink, 2)]
    # the stage floor and speakers
    out += [path("M0,620 L1778,620 L1778,760 L0,760 Z", s.lin(0, 0, 0, 1, ((0, "#3a2a4a"), (1, "#1a1026"))), ink, 3),
            rect(0, 612, W, 16, "#ffd36e", ink, 2)]
    for x in (40, 1560):
        out += [rect(x, 380, 178, 240, "#1a1422", ink, 3, rx=8), circle(x + 89, 460, 50, "#2a2432", ink, 3),
                circle(x + 89, 460, 18, "#0a0616"), circle(x + 89, 570, 28, "#2a2432", ink, 3)]
    # crowd silhouettes with glow sticks
    for i in range(26):
        x = i * 72 + rng.uniform(-10, 10)
        y = 830 + rng.uniform(-20, 20)
        out += [circle(x, y, 30, "#140a22", ink, 2), rect(x - 40, y + 24, 80, 200, "#140a22", ink, 2, rx=30)]
        if i % 2:
            c = rng.choice(("#ff6ab0", "#6af0ff", "#ffe06a", "#b08aff"))
            out += [glow(s, x + 30, y - 60, 40, c, 0.8), line(x + 20, y, x + 36, y - 80, c, 8)]
    return out


PICTURES = {}


def _reg(name, fn, h=H):
    PICTURES[name] = lambda: doc(fn, h)


for _name, _fn in (("bg-title", bg_title), ("bg-menu", bg_menu), ("bg-gallery", bg_gallery), ("bg-closet", bg_closet),
                   ("bg-credits", bg_credits), ("bg-live", bg_live), ("bg-secret", bg_secret),
                   ("bg-street-night", bg_street_night), ("bg-dungeon", bg_dungeon), ("bg-cafe", bg_cafe),
                   ("bg-institution", bg_institution), ("bg-rooftop-night", bg_rooftop_night),
                   ("bg-alley-night", bg_alley_night), ("bg-mansion", bg_mansion),
                   ("bg-street-day", bg_street_day), ("bg-hospital-garden", bg_hospital_garden),
                   ("bg-hospital-room", bg_hospital_room), ("bg-music-store", bg_music_store), ("bg-agency", bg_agency),
                   ("bg-stage", bg_stage), ("bg-school", bg_school), ("bg-classroom", bg_classroom),
                   ("bg-window", bg_window), ("bg-bedroom", bg_bedroom), ("bg-police-cell", bg_police_cell),
                   ("bg-town", bg_town), ("bg-park", bg_park), ("bg-park-sunset", bg_park_sunset),
                   ("bg-otaku-room", bg_otaku_room), ("bg-player-home", bg_player_home), ("bg-lab", bg_lab),
                   ("bg-cafe-2", bg_cafe_2)):
    _reg(_name, _fn)
_reg("bg-hospital-garden-2", bg_hospital_garden_2, 1400)
