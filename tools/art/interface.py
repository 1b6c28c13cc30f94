"""Interface pieces: bars, plates, buttons, panels, flags, overlay slats, icons and particles.

One look for all of them: deep plum panels with a pink rim and a thin gold line, white icons.
No letters anywhere: the game writes every label with its font.
"""
import math
import random

from svgkit import Svg, path, rect, circle, ellipse, line, group, mirror, move, n, pts, poly
from palette import INK, WHITE
import heroine

PLUM = "#3b2250"
PLUM_D = "#24132f"
PINK = "#ff8cc6"
PINK_L = "#ffd0e6"
GOLD = "#ffd36e"
CREAM = "#fff6fb"


def star_d(x, y, r, k=5, inner=0.45, rot=-90):
    p = []
    for i in range(2 * k):
        a = math.radians(rot + i * 180 / k)
        rr = r if i % 2 == 0 else r * inner
        p.append((x + rr * math.cos(a), y + rr * math.sin(a)))
    return "M" + " L".join(pts(q) for q in p) + " Z"


def heart_d(x, y, r):
    return "M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % (
        n(x), n(y + r), n(x - r * 1.6), n(y), n(x - r * 0.6), n(y - r * 1.2), n(x), n(y - r * 0.35),
        n(x + r * 0.6), n(y - r * 1.2), n(x + r * 1.6), n(y), n(x), n(y + r))


def label_area(x0, y0, x1, y1):
    """Where the game may set a label on the picture: an invisible box, clear of every ornament,
    that the layout test reads back. Keep it in step with the ornaments drawn beside it."""
    return rect(x0, y0, x1 - x0, y1 - y0, id="label-area")


def panel(s, w, h, rx, alpha=0.88, rim=PINK, inset=8):
    """A rounded plum panel with a pink rim and an inner gold line."""
    fill = s.lin(0, 0, 0, 1, ((0, "#4a2a63", alpha), (1, PLUM_D, alpha)))
    out = [rect(4, 4, w - 8, h - 8, fill, rim, 6, rx=rx),
           rect(4 + inset, 4 + inset, w - 8 - 2 * inset, h - 8 - 2 * inset, None, GOLD, 2, rx=max(2, rx - inset), sop=0.7)]
    # a soft sheen across the top
    out.append(rect(14, 12, w - 28, min(h * 0.3, 60), s.lin(0, 0, 0, 1, ((0, WHITE, 0.16), (1, WHITE, 0))), rx=max(2, rx - 10)))
    return out


def corner_stars(w, h, m=26, r=12):
    return [path(star_d(m, m, r), GOLD, INK, 2), path(star_d(w - m, m, r), GOLD, INK, 2),
            path(star_d(m, h - m, r), GOLD, INK, 2), path(star_d(w - m, h - m, r), GOLD, INK, 2)]


def doc(w, h, fn):
    s = Svg(w, h)
    s.add(fn(s))
    return s.render()


# ------------------------------------------------------------------ bars and plates

def textbar(s):
    w, h = 1778, 300
    fill = s.lin(0, 0, 0, 1, ((0, "#2a1538", 0.70), (1, "#170a22", 0.86)))
    out = [rect(0, 14, w, h - 14, fill),
           rect(0, 14, w, 5, PINK, op=0.9), rect(0, 22, w, 2, GOLD, op=0.6)]
    # a row of faint hearts and stars along the top edge
    for i, x in enumerate(range(60, w, 140)):
        d = heart_d(x, 40, 7) if i % 2 else star_d(x, 40, 8)
        out.append(path(d, PINK_L, op=0.25))
    out.append(rect(0, h - 6, w, 6, PINK, op=0.35))
    return out


def nameplate(s):
    w, h = 420, 90
    fill = s.lin(0, 0, 0, 1, ((0, "#ff9ccd"), (1, "#e0559a")))
    return [rect(4, 4, w - 8, h - 8, fill, INK, 4, rx=40),
            rect(14, 12, w - 28, 30, s.lin(0, 0, 0, 1, ((0, WHITE, 0.45), (1, WHITE, 0))), rx=15),
            rect(12, 12, w - 24, h - 24, None, WHITE, 2.5, rx=32, sop=0.8),
            path(heart_d(40, 45, 10), WHITE, INK, 2), path(heart_d(w - 40, 45, 10), WHITE, INK, 2)]


def marker(s):
    fill = s.rad(0.4, 0.35, 0.7, ((0, "#fffbe0"), (0.5, GOLD), (1, "#f0a020")))
    return [path(star_d(30, 32, 26, inner=0.48), fill, INK, 3), circle(24, 24, 3.5, WHITE, op=0.9)]


def button_base(s, w, h, top="#7a4aa0", bottom="#3b2250"):
    fill = s.lin(0, 0, 0, 1, ((0, top), (1, bottom)))
    return [rect(4, 4, w - 8, h - 8, fill, PINK, 5, rx=min(h / 2 - 4, 40)),
            rect(16, 10, w - 32, h * 0.32, s.lin(0, 0, 0, 1, ((0, WHITE, 0.35), (1, WHITE, 0))), rx=h * 0.15)]


# The bottom-row buttons keep their icon on the right, so that the label fits on the left.
def button_skip(s):
    out = button_base(s, 200, 90)
    for x in (118, 144):
        out.append(path("M%s,32 L%s,45 L%s,58 Z" % (n(x), n(x + 24), n(x)), WHITE, INK, 2.5))
    out.append(rect(170, 32, 7, 26, WHITE, INK, 2.5, rx=2))
    return out


def button_menu(s):
    out = button_base(s, 200, 90)
    for y in (31, 42, 53):
        out.append(rect(124, y, 50, 7, WHITE, INK, 2.5, rx=3.5))
    return out


# The rewind arrow sits high, so that its small label fits under it inside the rim.
def button_rewind(s):
    out = button_base(s, 200, 90)
    arrow = path("M68,45 L96,22 L96,36 C122,34 140,44 140,66 C132,56 120,52 96,54 L96,68 Z", WHITE, INK, 3.75)
    out.append(move(arrow, 20.8, -3.6, 0.8))  # now 14 to 52 high
    out.append(label_area(16, 58, 184, 84))
    return out


def pill(s, w, h):
    """The pink pill every wide button is made of, without its ornaments."""
    fill = s.lin(0, 0, 0, 1, ((0, "#fff2f8"), (1, "#ffc2de")))
    return [rect(4, 4, w - 8, h - 8, fill, "#c2457f", 5, rx=48),
            rect(14, 12, w - 28, h - 24, None, WHITE, 3, rx=40, sop=0.9),
            rect(24, 14, w - 48, 30, s.lin(0, 0, 0, 1, ((0, WHITE, 0.8), (1, WHITE, 0))), rx=15)]


def button_wide(s):
    w = 420
    return pill(s, w, 110) + [path(heart_d(38, 56, 8), "#ff7ab0", op=0.8), path(heart_d(w - 38, 56, 8), "#ff7ab0", op=0.8),
                              label_area(52, 11, w - 52, 99)]


# A gallery entry: a soft well on the left holds the tick or the lock, so the label has the rest.
def button_entry(s):
    w = 460
    return pill(s, w, 110) + [circle(58, 55, 40, "#ffe4f1", "#e88ab8", 2.5, sop=0.8),
                              path(heart_d(w - 30, 56, 7), "#ff7ab0", op=0.8), label_area(100, 11, w - 42, 99)]


# A jukebox song: long titles, so the hearts stay small and close to the rim.
def button_song(s):
    w = 500
    return pill(s, w, 100) + [path(heart_d(27, 51, 6), "#ff7ab0", op=0.8), path(heart_d(w - 27, 51, 6), "#ff7ab0", op=0.8),
                              label_area(38, 12, w - 38, 88)]


def choice_button(s):
    w, h = 800, 110
    fill = s.lin(0, 0, 0, 1, ((0, "#fff4fa"), (1, "#ffcfe6")))
    return [rect(4, 4, w - 8, h - 8, fill, "#b23d78", 5, rx=30),
            rect(14, 12, w - 28, h - 24, None, WHITE, 3, rx=24, sop=0.9),
            rect(24, 14, w - 48, 28, s.lin(0, 0, 0, 1, ((0, WHITE, 0.8), (1, WHITE, 0))), rx=12),
            path(star_d(44, 55, 14), GOLD, INK, 2), path(star_d(w - 44, 55, 14), GOLD, INK, 2),
            label_area(60, 11, w - 60, 99)]


# Panels that carry text are opaque: what lies behind them must not show through the lines.
def menu_panel(s):
    return panel(s, 800, 600, 40, 1) + corner_stars(800, 600, 34, 14) + [label_area(32, 24, 768, 576)]


def choice_panel(s):
    return panel(s, 1200, 700, 48, 0.62) + corner_stars(1200, 700, 38, 14)


def language_panel(s):
    out = panel(s, 900, 600, 44, 1) + corner_stars(900, 600, 34, 14)
    # a little globe emblem at the top, no letters
    out += [circle(450, 80, 36, s.rad(0.4, 0.35, 0.7, ((0, "#bff0ff"), (1, "#3ea0d8"))), INK, 3),
            ellipse(450, 80, 16, 36, None, INK, 2), line(414, 80, 486, 80, INK, 2),
            path("M420,62 Q450,70 480,62 M420,98 Q450,90 480,98", None, INK, 2), label_area(36, 24, 864, 576)]
    return out


# ------------------------------------------------------------------ flags (200 x 130)

def flag_frame(items):
    return [rect(0, 0, 200, 130, "#ffffff")] + items + [rect(2, 2, 196, 126, None, INK, 4, rx=6)]


def flag_en(s):
    # the Union flag, drawn with polygons
    out = [rect(0, 0, 200, 130, "#1f3f8f")]
    t = 26  # white saltire width
    out.append(poly([(0, 0), (t * 0.7, 0), (200, 130 - t * 0.55), (200, 130), (200 - t * 0.7, 130), (0, t * 0.55)], WHITE))
    out.append(poly([(200, 0), (200, t * 0.55), (t * 0.7, 130), (0, 130), (0, 130 - t * 0.55), (200 - t * 0.7, 0)], WHITE))
    r = 9
    out.append(poly([(0, 0), (r, 0), (100, 58), (100 - r, 58)], "#cf142b"))
    out.append(poly([(200, 130), (200 - r, 130), (100, 72), (100 + r, 72)], "#cf142b"))
    out.append(poly([(200, 0), (200, r * 0.65), (108, 65), (108 - r, 65)], "#cf142b"))
    out.append(poly([(0, 130), (0, 130 - r * 0.65), (92, 65), (92 + r, 65)], "#cf142b"))
    out.append(rect(80, 0, 40, 130, WHITE))
    out.append(rect(0, 44, 200, 42, WHITE))
    out.append(rect(88, 0, 24, 130, "#cf142b"))
    out.append(rect(0, 52, 200, 26, "#cf142b"))
    return flag_frame(out)


def flag_fr(s):
    return flag_frame([rect(0, 0, 67, 130, "#1f3f9f"), rect(67, 0, 66, 130, WHITE), rect(133, 0, 67, 130, "#e0243a")])


def flag_es(s):
    return flag_frame([rect(0, 0, 200, 130, "#c60b1e"), rect(0, 33, 200, 64, "#ffc400")])


# ------------------------------------------------------------------ overlay slats (8 x 223 x 1000, opaque)

def overlay(k):
    def fn(s):
        w, h = 223, 1000
        a, b = (("#ff8cc6", "#c94a92") if k % 2 else ("#9a6ee8", "#5a3aa8"))
        out = [rect(0, 0, w, h, s.lin(0, 0, 0, 1, ((0, a), (1, b))))]
        # soft diagonal ribbons that run on across the neighbouring slats (phase by slat number)
        for i in range(-2, 9):
            y0 = i * 140 - (k * 40) % 140
            out.append(path("M0,%s L%s,%s L%s,%s L0,%s Z" % (n(y0), n(w), n(y0 - 40), n(w), n(y0 - 10), n(y0 + 30)),
                            WHITE, op=0.10))
        # a column of hearts and stars down the middle
        for j, y in enumerate(range(70, h, 125)):
            if (j + k) % 2:
                out.append(path(heart_d(w / 2, y, 20), PINK_L if k % 2 == 0 else WHITE, INK, 3, op=0.95))
            else:
                out.append(path(star_d(w / 2, y + 4, 26), GOLD, INK, 3))
            out.append(circle(34, y + 62, 5, WHITE, op=0.5))
            out.append(circle(w - 34, y + 62, 5, WHITE, op=0.5))
        # dark edge lines so that the slats read as pieces
        out.append(rect(0, 0, 5, h, INK, op=0.55))
        out.append(rect(w - 5, 0, 5, h, INK, op=0.55))
        out.append(rect(8, 0, 3, h, GOLD, op=0.8))
        out.append(rect(w - 11, 0, 3, h, GOLD, op=0.8))
        return out
    return fn


def flash(s):
    return [rect(0, 0, 1778, 1000, WHITE)]


# ------------------------------------------------------------------ icons

def speaker(s, waves):
    out = [path("M20,48 L40,48 L64,26 L64,94 L40,72 L20,72 Z", WHITE, INK, 4)]
    for i in range(waves):
        r = 14 + i * 12
        out.append(path("M%s,%s A%s,%s 0 0 1 %s,%s" % (n(70 + r * 0.55), n(60 - r * 0.83), n(r), n(r),
                                                       n(70 + r * 0.55), n(60 + r * 0.83)), None, INK, 10, cap="round"))
        out.append(path("M%s,%s A%s,%s 0 0 1 %s,%s" % (n(70 + r * 0.55), n(60 - r * 0.83), n(r), n(r),
                                                       n(70 + r * 0.55), n(60 + r * 0.83)), None, WHITE, 5, cap="round"))
    if waves == 0:
        out.append(path("M80,44 L104,76 M104,44 L80,76", None, INK, 10, cap="round"))
        out.append(path("M80,44 L104,76 M104,44 L80,76", None, "#ff6a8a", 5, cap="round"))
    return [circle(60, 60, 56, s.rad(0.5, 0.4, 0.6, ((0, "#8a5ab0"), (1, PLUM))), PINK, 4)] + out


def tick(s):
    return [circle(40, 40, 34, s.rad(0.4, 0.35, 0.7, ((0, "#c8ffb0"), (1, "#3cbf5a"))), INK, 4),
            path("M22,41 L35,54 L59,26", None, INK, 11, cap="round"),
            path("M22,41 L35,54 L59,26", None, WHITE, 6, cap="round")]


def lock(s):
    body = s.lin(0, 0, 0, 1, ((0, "#ffe08a"), (1, "#e0a030")))
    return [path("M26,38 L26,26 C26,10 54,10 54,26 L54,38", None, INK, 11, cap="round"),
            path("M26,38 L26,26 C26,10 54,10 54,26 L54,38", None, "#c8c0d8", 5, cap="round"),
            rect(14, 34, 52, 38, body, INK, 4, rx=8),
            circle(40, 50, 6, INK), rect(37, 52, 6, 12, INK, rx=2)]


def item_tile(s):
    fill = s.rad(0.5, 0.4, 0.7, ((0, "#ffffff"), (1, "#ffd6ea")))
    return [rect(6, 6, 148, 148, fill, "#b23d78", 6, rx=26),
            rect(16, 16, 128, 128, None, GOLD, 3, rx=18),
            path("M80,52 C80,44 92,44 92,52 C92,58 84,60 80,64 L80,70", None, "#9a6aa8", 4, cap="round", op=0.5),
            path("M44,104 L80,72 L116,104 Z", None, "#9a6aa8", 4, op=0.5),
            path(star_d(132, 28, 10), GOLD, INK, 2)]


def jukebox_label(lit):
    def fn(s):
        if lit:
            fill = s.lin(0, 0, 0, 1, ((0, "#ffe9a0"), (1, "#ff9a3c")))
            rim, glow = "#fff6d0", [rect(0, 0, 160, 70, s.rad(0.5, 0.5, 0.6, ((0, "#fff0a0", 0.9), (1, "#ff9a3c", 0))), rx=30)]
        else:
            fill = s.lin(0, 0, 0, 1, ((0, "#6a4a88"), (1, "#38204e")))
            rim, glow = PINK, []
        return glow + [rect(6, 6, 148, 58, fill, INK, 4, rx=20), rect(12, 11, 136, 48, None, rim, 2.5, rx=15),
                       circle(24, 35, 5, GOLD if lit else "#9a7ab8", INK, 1.5),
                       circle(136, 35, 5, GOLD if lit else "#9a7ab8", INK, 1.5), label_area(30, 10.5, 130, 59.5)]
    return fn


def title_logo(s):
    w, h = 800, 300
    out = []
    # wings of ribbon on both sides
    rib = s.lin(0, 0, 0, 1, ((0, "#ff9ccd"), (1, "#d04a8c")))
    wing = "M400,150 C330,60 200,40 90,90 C150,110 170,140 120,190 C220,170 300,200 400,170 Z"
    wing2 = "M390,160 C320,120 230,110 150,140 C190,150 200,170 180,200 C250,180 320,190 390,175 Z"
    for items in ([path(wing, rib, INK, 4), path(wing2, "#ffd0e6", INK, 3)],):
        out.append(group(items))
        out.append(mirror(items, 400))
    # a big heart with a star inside and a microphone grille highlight
    out.append(path(heart_d(400, 150, 84), s.rad(0.4, 0.3, 0.8, ((0, "#ff7a9a"), (0.6, "#e8324f"), (1, "#a81b3a"))), INK, 5))
    out.append(path(heart_d(380, 110, 22), WHITE, op=0.35))
    out.append(path(star_d(400, 150, 48), s.rad(0.5, 0.4, 0.6, ((0, "#fffbe0"), (1, GOLD))), INK, 4))
    for x, y, r in ((120, 60, 16), (690, 70, 18), (200, 240, 10), (610, 240, 12), (60, 170, 9), (744, 170, 10)):
        out.append(path(star_d(x, y, r), GOLD, INK, 2.5))
    for x, y in ((300, 44), (520, 40), (350, 262), (460, 268)):
        out.append(circle(x, y, 5, WHITE, INK, 2))
    return out


def app_icon(s):
    """The title logo's heart and star alone, on a square: the desktop's and the window's icon."""
    r = 104  # the heart spans about 0.93 r either side and 0.95 r above and 1 r below its centre
    cx, cy = 128, 119
    k = r / 84.0  # the logo's heart is r = 84
    fill = s.rad(0.4, 0.3, 0.8, ((0, "#ff7a9a"), (0.6, "#e8324f"), (1, "#a81b3a")))
    return [path(heart_d(cx, cy, r), fill, INK, 9),
            path(heart_d(cx - 20 * k, cy - 40 * k, 22 * k), WHITE, op=0.35),
            path(star_d(cx, cy, 48 * k), s.rad(0.5, 0.4, 0.6, ((0, "#fffbe0"), (1, GOLD))), INK, 6)]


def petal(s):
    fill = s.lin(0, 0, 1, 1, ((0, "#fff0f6"), (1, "#ff9ec8")))
    return [path("M20,4 C30,8 36,18 32,28 C28,36 20,37 14,34 C6,30 4,20 8,12 Q12,14 16,10 Q16,6 20,4 Z", fill, "#d0588e", 1.5),
            path("M12,30 Q20,22 26,12", None, "#ff8ab8", 1.2, cap="round", op=0.8)]


def touch_burst(s):
    glow = s.rad(0.5, 0.5, 0.5, ((0, WHITE, 1), (0.25, WHITE, 0.8), (0.6, WHITE, 0.25), (1, WHITE, 0)))
    out = [circle(64, 64, 64, glow)]
    out.append(path(star_d(64, 64, 60, k=4, inner=0.14, rot=-90), WHITE, op=0.9))
    out.append(path(star_d(64, 64, 40, k=4, inner=0.16, rot=-45), WHITE, op=0.6))
    return out


def heart_pic(s):
    fill = s.rad(0.4, 0.3, 0.8, ((0, "#ff9ab8"), (1, "#e0305a")))
    return [path(heart_d(30, 30, 22), fill, INK, 3.5), ellipse(20, 20, 5, 4, WHITE, op=0.7)]


def star_particle(s):
    return [path(star_d(16, 17, 14, inner=0.45), s.rad(0.5, 0.45, 0.6, ((0, "#fffbe0"), (1, GOLD))), INK, 2)]


def option_dot(s):
    """A plain white disc for the secret options' size and colour buttons (tinted by the scene)."""
    return [circle(60, 60, 54, WHITE, INK, 5), circle(44, 42, 12, WHITE, op=0.8)]


def select_ring(s):
    """The selection marker of the secret options screen."""
    return [circle(80, 80, 70, None, INK, 12), circle(80, 80, 70, None, GOLD, 7),
            path(star_d(80, 8, 10), GOLD, INK, 2), path(star_d(80, 152, 10), GOLD, INK, 2)]


# ------------------------------------------------------------------ intro card (1000 x 1600)

def intro_card(s):
    w, h = 1000, 1600
    out = [rect(0, 0, w, h, s.lin(0, 0, 0, 1, ((0, "#1b0d3a"), (0.55, "#5a1f78"), (1, "#ff6fae"))))]
    # spotlight beams from the top
    for x0, x1, x2, op in ((120, -200, 420, 0.16), (500, 240, 760, 0.2), (880, 580, 1200, 0.16)):
        out.append(path("M%s,0 L%s,1600 L%s,1600 Z" % (n(x0), n(x1), n(x2)),
                        s.lin(0, 0, 0, 1, ((0, "#fff6d8", 0.9), (1, "#fff6d8", 0))), op=op * 3))
    # a halo behind her
    out.append(circle(500, 700, 460, s.rad(0.5, 0.5, 0.5, ((0, "#ffe6f4", 0.9), (0.5, "#ff9ccd", 0.45), (1, "#ff9ccd", 0)))))
    rnd = random.Random(7)
    for i in range(60):
        x, y = rnd.uniform(20, 980), rnd.uniform(20, 1540)
        r = rnd.uniform(4, 14)
        if i % 3 == 0:
            out.append(path(star_d(x, y, r), GOLD, op=0.9))
        elif i % 3 == 1:
            out.append(circle(x, y, r * 0.5, WHITE, op=0.7))
        else:
            out.append(path(heart_d(x, y, r * 0.8), "#ffc0dc", op=0.7))
    # the stage edge at the bottom with lights
    out.append(path("M0,1430 Q500,1380 1000,1430 L1000,1600 L0,1600 Z", s.lin(0, 0, 0, 1, ((0, "#3a1a50"), (1, "#12061e"))), INK, 4))
    for x in range(40, 1000, 80):
        out.append(circle(x, 1450 - 30 * math.sin(math.pi * x / 1000), 10, s.rad(0.5, 0.5, 0.5, ((0, WHITE), (1, GOLD))), INK, 2))
    # the heroine in her idol costume, waving, 2 x the standing size
    fig = heroine.figure(s, "wink", "idol", "up")
    out.append(move(fig, 500 - 210 * 1.9, 40, 1.9))
    # a frame of gold lines (poster style)
    out.append(rect(18, 18, w - 36, h - 36, None, GOLD, 6, rx=24))
    out.append(rect(34, 34, w - 68, h - 68, None, "#ffd0e6", 2.5, rx=16))
    return out


PICTURES = {
    "textbar": lambda: doc(1778, 300, textbar),
    "nameplate": lambda: doc(420, 90, nameplate),
    "marker": lambda: doc(60, 60, marker),
    "button-skip": lambda: doc(200, 90, button_skip),
    "button-menu": lambda: doc(200, 90, button_menu),
    "button-rewind": lambda: doc(200, 90, button_rewind),
    "menu-panel": lambda: doc(800, 600, menu_panel),
    "button-wide": lambda: doc(420, 110, button_wide),
    "button-entry": lambda: doc(460, 110, button_entry),
    "button-song": lambda: doc(500, 100, button_song),
    "choice-panel": lambda: doc(1200, 700, choice_panel),
    "choice-button": lambda: doc(800, 110, choice_button),
    "language-panel": lambda: doc(900, 600, language_panel),
    "flag-en": lambda: doc(200, 130, flag_en),
    "flag-fr": lambda: doc(200, 130, flag_fr),
    "flag-es": lambda: doc(200, 130, flag_es),
    "flash": lambda: doc(1778, 1000, flash),
    "intro-card": lambda: doc(1000, 1600, intro_card),
    "volume-1": lambda: doc(120, 120, lambda s: speaker(s, 3)),
    "volume-07": lambda: doc(120, 120, lambda s: speaker(s, 2)),
    "volume-04": lambda: doc(120, 120, lambda s: speaker(s, 1)),
    "volume-0": lambda: doc(120, 120, lambda s: speaker(s, 0)),
    "title-logo": lambda: doc(800, 300, title_logo),
    "tick": lambda: doc(80, 80, tick),
    "lock": lambda: doc(80, 80, lock),
    "item-tile": lambda: doc(160, 160, item_tile),
    "jukebox-label": lambda: doc(160, 70, jukebox_label(False)),
    "jukebox-label-lit": lambda: doc(160, 70, jukebox_label(True)),
    "petal": lambda: doc(40, 40, petal),
    "touch-burst": lambda: doc(128, 128, touch_burst),
    "heart": lambda: doc(60, 60, heart_pic),
    "star-particle": lambda: doc(32, 32, star_particle),
    "option-dot": lambda: doc(120, 120, option_dot),
    "select-ring": lambda: doc(160, 160, select_ring),
}
for _k in range(1, 9):
    PICTURES["overlay-%d" % _k] = (lambda k: lambda: doc(223, 1000, overlay(k)))(_k)

# Pictures for the desktop rather than the game's content (see make_art.py).
ICONS = {
    "marisot": lambda: doc(256, 256, app_icon),
}
