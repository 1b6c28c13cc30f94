"""Marisot: one figure (420 x 760 px) with shared head, faces, outfits and poses.

Every picture of her is made from the same parts: the back hair, the body of an outfit, the head with
one face, the front hair and the bow. The live screen's parts are the same head drawn bigger.
"""

from svgkit import Svg, path, rect, circle, ellipse, line, group, mirror, move, n, pts
from palette import *

CX = 210  # the figure's vertical axis
W, H = 420, 760


def sym(start, segs):
    """A closed path symmetric about x = CX, from the left half given as cubic segments.

    start: the top point on the axis; segs: list of (c1, c2, p) or (p,) for a line, ending on the axis.
    """
    def m(p):
        return (2 * CX - p[0], p[1])

    d = "M" + pts(start)
    prev = start
    chain = []
    for s in segs:
        if len(s) == 3:
            d += " C" + pts(*s)
        else:
            d += " L" + pts(s[0])
        chain.append((prev, s))
        prev = s[-1]
    for p0, s in reversed(chain):
        if len(s) == 3:
            d += " C" + pts(m(s[1]), m(s[0]), m(p0))
        else:
            d += " L" + pts(m(p0))
    return d + " Z"


class Ctx:
    """Gradients of one document, made once and shared by the parts."""

    def __init__(self, svg):
        self.svg = svg
        self.skin = svg.rad(205, 175, 110, ((0, SKIN), (0.75, SKIN), (1, SKIN_SH)), fx=200, fy=150, user=True)
        self.skin_flat = svg.vgrad(SKIN, SKIN_SH)
        self.hair = svg.lin(0, 0, 0, 1, ((0, HAIR), (0.6, HAIR), (1, HAIR_SH)))
        self.hair_back = svg.lin(0, 0, 0, 1, ((0, HAIR_SH), (0.5, HAIR), (1, HAIR_SH)))
        self.iris = svg.lin(0, 0, 0, 1, ((0, IRIS_TOP), (0.55, "#1c8a9c"), (1, IRIS_BOT)))
        self.iris_dull = svg.lin(0, 0, 0, 1, ((0, "#1f1830"), (1, "#5a4a70")))
        self.bow = svg.lin(0, 0, 0, 1, ((0, BOW_LIGHT), (0.5, BOW), (1, BOW_SH)))
        self.tear = svg.lin(0, 0, 0, 1, ((0, "#d8f4ff"), (1, TEAR)))


# ------------------------------------------------------------------ hair and bow

def hair_back(c):
    d = sym((210, 38), [
        ((160, 38), (110, 70), (100, 140)),
        ((92, 200), (100, 250), (94, 320)),
        ((88, 400), (80, 470), (70, 560)),
        ((66, 590), (62, 600), (58, 612)),
        ((78, 610), (92, 600), (100, 590)),
        ((104, 606), (112, 616), (124, 626)),
        ((128, 608), (134, 598), (144, 590)),
        ((150, 604), (160, 612), (172, 618)),
        ((180, 590), (196, 580), (210, 578)),
    ])
    out = [path(d, c.hair_back, INK, 3)]
    # darker inner layer behind the neck
    out.append(path(sym((210, 150), [((170, 160), (150, 240), (146, 330)), ((144, 430), (150, 520), (160, 580)),
                                     ((180, 570), (198, 570), (210, 572))]), HAIR_DEEP, op=0.35))
    # strand lines
    for s in (1, -1):
        x = lambda v: 210 + s * (v - 210)
        out.append(path("M%s,300 C%s,400 %s,480 %s,580" % (n(x(112)), n(x(108)), n(x(100)), n(x(96))),
                        None, HAIR_DEEP, 2, cap="round", op=0.6))
        out.append(path("M%s,330 C%s,420 %s,500 %s,600" % (n(x(126)), n(x(126)), n(x(122)), n(x(126))),
                        None, HAIR_DEEP, 2, cap="round", op=0.5))
    return out


def hair_front(c):
    # outer dome from the left temple over the top to the right temple, then the bangs back to the left
    d = "M134,212 C122,130 150,50 210,46 C270,50 298,130 286,212 C284,186 280,162 272,142 "
    seq = [(262, 158), (250, 118), (236, 154), (222, 112), (207, 150), (194, 114), (181, 154), (168, 120),
           (157, 160), (149, 136)]
    prev = (272, 142)
    for i, p in enumerate(seq):
        if i % 2 == 0:  # down to a tip: the strand's right edge
            d += "C%s %s %s " % (pts((prev[0] + 1, prev[1] + 16)), pts((p[0] + 6, p[1] - 6)), pts(p))
        else:           # back up to a notch: the left edge
            d += "C%s %s %s " % (pts((prev[0] - 5, prev[1] - 8)), pts((p[0] + 3, p[1] + 18)), pts(p))
        prev = p
    d += "C140,160 138,186 134,212 Z"
    out = [path(d, c.hair, INK, 3)]
    # side locks over the shoulders
    lock = "M140,150 C128,204 126,262 114,336 Q124,340 134,350 C142,300 152,252 158,214 C154,190 148,168 146,150 Z"
    for items in ([path(lock, c.hair, INK, 3)],):
        out += items
        out.append(mirror(items, CX))
    lockline = "M142,200 C138,250 132,292 126,330"
    out.append(path(lockline, None, HAIR_DEEP, 2, cap="round", op=0.7))
    out.append(mirror([path(lockline, None, HAIR_DEEP, 2, cap="round", op=0.7)], CX))
    # shine ring and strand lines
    out.append(path("M156,96 C176,78 244,78 264,96 C246,88 176,88 156,96 Z", HAIR_LIGHT, op=0.9))
    out.append(path("M168,104 C180,96 192,94 200,94 C190,98 180,102 168,104 Z", WHITE, op=0.8))
    for a, b in (((196, 60), (186, 112)), ((226, 60), (228, 110)), ((170, 74), (160, 120)), ((252, 74), (258, 118))):
        out.append(path("M%s Q%s,%s %s" % (pts(a), n((a[0] + b[0]) / 2 - 4), n((a[1] + b[1]) / 2), pts(b)),
                        None, HAIR_DEEP, 1.8, cap="round", op=0.55))
    return out


def bow(c, y=0):
    loop = "M204,46 C184,8 132,0 118,32 C108,58 136,82 202,58 Z"
    fold = "M198,50 C176,34 150,28 136,36 C150,38 170,44 190,56 Z"
    tail = "M202,54 C194,78 180,96 168,114 L184,112 L188,126 C200,104 208,80 212,58 Z"
    out = []
    for s in (1, -1):
        items = [path(loop, c.bow, INK, 3), path(fold, BOW_SH, op=0.55),
                 path("M130,30 C136,18 152,14 166,16 C150,20 140,24 130,30 Z", WHITE, op=0.55)]
        out.append(group(items) if s == 1 else mirror(items, CX))
    out.append(rect(196, 34, 28, 28, c.bow, INK, 3, rx=9))
    out.append(rect(201, 38, 10, 6, WHITE, rx=3, op=0.5))
    if y:
        return [move(out, 0, y)]
    return out


# ------------------------------------------------------------------ head

FACE_D = "M140,150 C140,206 168,240 210,254 C252,240 280,206 280,150 C280,96 250,70 210,70 C170,70 140,96 140,150 Z"


def head_base(c):
    out = [path(FACE_D, c.skin, INK, 3)]
    # little ears peeking out beside the locks
    out.append(path("M142,188 C132,184 128,196 134,206 C138,212 144,212 146,206 Z", c.skin, INK, 2.5))
    out.append(mirror([path("M142,188 C132,184 128,196 134,206 C138,212 144,212 146,206 Z", c.skin, INK, 2.5)], CX))
    out.append(path("M207,214 Q210,217 213,214", None, SKIN_DEEP, 2, cap="round"))  # nose
    return out


def neck(c):
    return [path("M195,232 L195,288 C203,294 217,294 225,288 L225,232 Z", c.skin, INK, 3),
            path("M195,244 C204,260 216,260 225,244 L225,236 L195,236 Z", SKIN_SH)]


# eyes: every function draws the viewer's left eye at (178, 192); the right one is its mirror

EX, EY = 178, 192


def _white(rx=17, ry=19, dy=0):
    return ellipse(EX, EY + dy, rx, ry, WHITE)


def _lash(c, heavy=True):
    return path("M157,190 C158,174 174,167 186,169 C193,170 198,174 201,180 L205,176 L202,187 "
                "C198,179 190,175 180,175 C170,175 163,181 161,191 Z", INK)


def _lower(w=1.8):
    return path("M166,209 Q178,214 190,209", None, INK, w, cap="round")


def _iris(c, dx=0, dy=0, rx=13, ry=17, dull=False, shine=True, pupil=True):
    x, y = EX + 1 + dx, EY + 2 + dy
    out = [ellipse(x, y, rx, ry, c.iris_dull if dull else c.iris, INK, 1.5)]
    if pupil:
        out.append(ellipse(x, y + 1, rx * 0.45, ry * 0.47, PUPIL))
    if shine:
        out.append(circle(x - rx * 0.38, y - ry * 0.42, rx * 0.36, WHITE))
        out.append(circle(x + rx * 0.38, y + ry * 0.45, rx * 0.18, WHITE, op=0.9))
    return out


def _lid(c, d):
    """A skin-coloured lid shape (same user-space gradient as the face) and nothing else."""
    return path(d, c.skin)


def eye(c, kind, side):
    """One eye; side is 'L' or 'R' (drawn in left coordinates, the caller mirrors R)."""
    k = kind
    if k in ("open", "wide_round"):
        return [_white(), *_iris(c), _lash(c), _lower()]
    if k == "aside":  # looking to the viewer's right (away from embarrassment)
        dx = 3 if side == "L" else -3
        return [_white(), *_iris(c, dx=dx, dy=2, rx=12, ry=16), _lash(c), _lower()]
    if k == "up":
        dx = -3 if side == "L" else 3
        return [_white(), *_iris(c, dx=dx, dy=-3, rx=12, ry=15), _lash(c), _lower()]
    if k == "teary":
        return [_white(), *_iris(c, rx=13, ry=17, shine=False),
                circle(EX - 4, EY - 5, 6, WHITE), circle(EX + 6, EY + 3, 4, WHITE), circle(EX - 2, EY + 10, 2.5, WHITE),
                _lash(c), _lower(), path("M160,204 Q178,216 196,204 L196,210 Q178,220 160,210 Z", TEAR, op=0.8)]
    if k == "sparkle":
        star = ("M%s L%s L%s L%s L%s L%s L%s L%s Z" % (
            pts((EX - 5, EY - 13)), pts((EX - 3, EY - 8)), pts((EX + 2, EY - 6)), pts((EX - 3, EY - 4)),
            pts((EX - 5, EY + 1)), pts((EX - 7, EY - 4)), pts((EX - 12, EY - 6)), pts((EX - 7, EY - 8))))
        return [_white(18, 20), *_iris(c, rx=14, ry=18, shine=False), path(star, WHITE),
                circle(EX + 6, EY + 8, 3, WHITE), _lash(c), _lower()]
    if k == "white":  # shocked: round white eyes with a dot
        return [ellipse(EX, EY - 1, 17, 20, WHITE, INK, 2.5), circle(EX + 1, EY, 3.5, INK)]
    if k == "tiny":  # freaked: small trembling irises
        return [_white(17, 20), ellipse(EX + 1, EY + 1, 6, 8, c.iris, INK, 1.5), circle(EX + 1, EY + 1, 2.5, PUPIL),
                circle(EX - 1, EY - 2, 1.6, WHITE), _lash(c), _lower(),
                path("M153,180 L149,176 M153,196 L148,198 M203,180 L207,176", None, INK, 1.5, cap="round")]
    if k == "happy_closed":
        return [path("M161,198 Q178,174 195,198", None, INK, 4.5, cap="round"),
                path("M158,193 L154,190 M198,193 L202,190", None, INK, 2, cap="round")]
    if k == "down_closed":
        return [path("M161,192 Q178,206 195,192", None, INK, 4.5, cap="round"),
                path("M166,201 L163,207 M178,205 L178,211 M190,201 L193,207", None, INK, 1.8, cap="round")]
    if k == "angry":
        # inner corner (toward the nose, x = 200) pulled down
        lid = "M150,160 L208,160 L208,190 L156,176 Z"
        return [_white(), *_iris(c, dy=3, rx=12, ry=16), _lid(c, lid),
                path("M155,178 L205,190 L204,195 L157,184 Z", INK), _lower(2.2)]
    if k == "half":  # evil: heavy lids, small irises looking sideways
        lid = "M150,160 L208,160 L208,191 L154,183 Z"
        dx = 3 if side == "L" else -3
        return [_white(), *_iris(c, dx=dx, dy=4, rx=10, ry=13), _lid(c, lid),
                path("M154,182 L206,190 L205,196 L156,188 Z", INK), _lower(2.2)]
    if k == "empty":  # blank, unshining eyes under a level lid
        lid = "M150,160 L208,160 L208,184 L150,184 Z"
        return [_white(), *_iris(c, dy=2, dull=True, shine=False, pupil=False), _lid(c, lid),
                path("M157,180 L203,180 L203,186 L157,186 Z", INK), _lower(2.0),
                path("M166,200 Q178,206 190,200", None, "#5a4a70", 1.5, cap="round", op=0.6)]
    if k == "wink":
        if side == "R":
            return [path("M161,196 Q178,180 195,196", None, INK, 4.5, cap="round")]
        return [_white(), *_iris(c), _lash(c), _lower()]
    raise ValueError(kind)


def eyes(c, kind):
    return [group(eye(c, kind, "L")), mirror(eye(c, kind, "R"), CX)]


def brows(c, kind):
    L = {
        "soft": "M162,160 Q176,150 194,156",
        "flat": "M162,158 L194,158",
        "angry": "M160,150 L197,164",
        "angry_mild": "M161,153 L196,161",
        "worried": "M160,160 Q178,158 196,148",
        "worried_high": "M160,152 Q178,150 196,138",
        "raised": "M160,150 Q176,136 195,144",
        "raised_small": "M161,154 Q176,144 195,150",
    }
    if kind == "asym":  # thinking: one brow up, one level
        return [path("M161,148 Q176,138 195,144", None, BROW, 4.5, cap="round"),
                mirror([path("M162,160 L195,157", None, BROW, 4.5, cap="round")], CX)]
    d = L[kind]
    b = path(d, None, BROW, 4.5, cap="round")
    return [b, mirror([b], CX)]


def mouth(c, kind):
    if kind == "smile_closed":
        return [path("M199,226 Q210,235 221,226", None, INK, 2.6, cap="round")]
    if kind == "smile_open":
        return [path("M197,223 Q210,225 223,223 Q221,240 210,241 Q199,240 197,223 Z", MOUTH, INK, 2.5),
                path("M202,235 Q210,230 218,235 Q214,240 210,240 Q206,240 202,235 Z", TONGUE)]
    if kind == "smile_big":
        return [path("M193,221 Q210,224 227,221 Q225,246 210,247 Q195,246 193,221 Z", MOUTH, INK, 2.5),
                path("M200,239 Q210,232 220,239 Q216,246 210,246 Q204,246 200,239 Z", TONGUE),
                path("M195,222 Q210,225 225,222 L224,227 Q210,230 196,227 Z", WHITE)]
    if kind == "line":
        return [path("M201,230 L219,230", None, INK, 2.5, cap="round")]
    if kind == "frown":
        return [path("M199,233 Q210,224 221,233", None, INK, 2.8, cap="round")]
    if kind == "shout":
        return [path("M192,220 Q210,215 228,220 Q226,246 210,248 Q194,246 192,220 Z", MOUTH, INK, 2.5),
                path("M194,221 Q210,217 226,221 L225,227 Q210,224 195,227 Z", WHITE),
                path("M200,242 Q210,235 220,242 Q215,247 210,247 Q205,247 200,242 Z", TONGUE)]
    if kind == "o_small":
        return [ellipse(210, 230, 5, 6, MOUTH, INK, 2.3)]
    if kind == "o_big":
        return [ellipse(210, 232, 9, 13, MOUTH, INK, 2.5), ellipse(210, 239, 5, 4, TONGUE)]
    if kind == "cat":
        return [path("M197,225 Q203,233 210,226 Q217,233 223,225", None, INK, 2.6, cap="round")]
    if kind == "triangle":
        return [path("M200,223 L220,223 L210,238 Z", MOUTH, INK, 2.4),
                path("M205,231 L215,231 L210,238 Z", TONGUE)]
    if kind == "wavy":
        return [path("M194,231 Q198,224 202,231 Q206,238 210,231 Q214,224 218,231 Q222,238 226,231",
                     None, INK, 2.6, cap="round")]
    if kind == "wavy_small":
        return [path("M201,230 Q204,226 207,230 Q210,234 213,230 Q216,226 219,230", None, INK, 2.3, cap="round")]
    if kind == "grin":
        return [path("M190,220 Q210,247 233,216 Q212,232 190,220 Z", WHITE, INK, 2.5),
                path("M200,229 L201,235 M210,231 L210,238 M220,228 L219,234", None, INK, 1.5, cap="round")]
    if kind == "wail":
        return [path("M195,224 Q210,218 225,224 Q223,243 210,244 Q197,243 195,224 Z", MOUTH, INK, 2.5),
                path("M201,238 Q210,232 219,238 Q215,243 210,243 Q205,243 201,238 Z", TONGUE)]
    if kind == "wobble":
        return [path("M199,233 Q203,228 207,231 Q211,234 215,229 Q219,227 221,232", None, INK, 2.5, cap="round")]
    if kind == "side":
        return [path("M208,231 Q216,227 223,230", None, INK, 2.5, cap="round"),
                path("M222,228 L225,231", None, INK, 2, cap="round")]
    raise ValueError(kind)


def extras(c, names):
    out = []
    for e in names:
        if e in ("blush", "blush_strong"):
            op = 0.45 if e == "blush" else 0.75
            for x in (160, 260):
                out.append(ellipse(x, 214, 15, 7, BLUSH, op=op))
            if e == "blush_strong":
                for x in (152, 252):
                    out.append(path("M%s,218 L%s,210 M%s,218 L%s,210 M%s,218 L%s,210" % (
                        n(x), n(x + 4), n(x + 7), n(x + 11), n(x + 14), n(x + 18)), None, "#e2486e", 1.8, cap="round"))
        elif e == "tears":
            for s in (1, -1):
                st = path("M163,204 C160,222 162,238 158,256 Q166,258 172,254 C170,238 172,222 175,207 Z",
                          c.tear, "#3f8fc4", 1.5)
                hl = path("M165,214 C164,226 164,236 162,246", None, WHITE, 1.5, cap="round", op=0.8)
                out.append(group([st, hl]) if s == 1 else mirror([st, hl], CX))
        elif e == "drops":
            for x, y, r in ((160, 226, 4.5), (166, 244, 3.5), (262, 230, 4.5)):
                out.append(path("M%s,%s Q%s,%s %s,%s A%s,%s 0 1 1 %s,%s Q%s,%s %s,%s Z" % (
                    n(x), n(y - 2.2 * r), n(x + r), n(y - r), n(x + r), n(y), n(r), n(r), n(x - r), n(y),
                    n(x - r), n(y - r), n(x), n(y - 2.2 * r)), c.tear, "#3f8fc4", 1.4))
        elif e == "sweat":
            out.append(path("M268,128 Q276,140 276,148 A8,8 0 1 1 260,148 Q260,140 268,128 Z", c.tear, "#3f8fc4", 2))
            out.append(path("M264,146 Q264,142 266,139", None, WHITE, 1.6, cap="round"))
        elif e == "sweat2":
            out.append(path("M146,118 Q152,128 152,134 A6,6 0 1 1 140,134 Q140,128 146,118 Z", c.tear, "#3f8fc4", 2))
        elif e == "vein":
            cx, cy = 262, 100
            for a in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                x1, y1 = cx + a[0] * 4, cy + a[1] * 12
                x2, y2 = cx + a[0] * 12, cy + a[1] * 4
                out.append(path("M%s,%s Q%s,%s %s,%s" % (n(x1), n(y1), n(cx + a[0] * 4), n(cy + a[1] * 4), n(x2), n(y2)),
                                None, "#e0203c", 4, cap="round"))
        elif e == "gloom":
            for i, x in enumerate(range(166, 258, 10)):
                out.append(line(x, 120 + (i % 2) * 6, x, 160 + (i % 3) * 4, "#6a4f9a", 2.2, op=0.55))
            out.append(path(FACE_D, "#6a4f9a", op=0.0))
        elif e == "shade":  # evil: shadow over the upper face
            out.append(path("M142,150 C142,170 146,186 152,198 L268,198 C274,186 278,170 278,150 Z", "#4b2a5a", op=0.22))
        elif e == "shock":
            for s in (1, -1):
                ls = path("M106,120 L90,110 M102,142 L84,140 M108,98 L96,82", None, INK, 3, cap="round")
                out.append(ls if s == 1 else mirror([ls], CX))
        elif e == "sparks":
            out += sparkle(96, 110, 12) + sparkle(326, 96, 9) + sparkle(318, 150, 6)
        elif e == "dots":  # thinking
            for x, y, r in ((300, 128, 5), (316, 110, 7), (336, 86, 9)):
                out.append(circle(x, y, r, WHITE, INK, 2.5))
    return out


def sparkle(x, y, r, fill="#fff6a8", stroke=INK):
    d = "M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % (
        n(x), n(y - r), n(x + r * 0.2), n(y - r * 0.2), n(x + r), n(y), n(x + r * 0.2), n(y + r * 0.2),
        n(x), n(y + r), n(x - r * 0.2), n(y + r * 0.2), n(x - r), n(y), n(x - r * 0.2), n(y - r * 0.2), n(x), n(y - r))
    return [path(d, fill, stroke, 2)]


FACES = {
    # name: (eyes, brows, mouth, extras)
    "marisotSmile": ("open", "soft", "smile_open", ("blush",)),
    "marisotAngry": ("angry", "angry", "frown", ("vein",)),
    "marisotAngryMouthOpen": ("angry", "angry", "shout", ("vein", "blush")),
    "marisotBlank": ("open", "flat", "line", ()),
    "marisotBlankEyes": ("empty", "flat", "line", ("gloom",)),
    "marisotCatMouth": ("happy_closed", "soft", "cat", ("blush",)),
    "marisotCrying": ("teary", "worried", "wail", ("tears",)),
    "marisotCryingDown": ("down_closed", "worried", "wobble", ("drops",)),
    "marisotEmbarrassed": ("aside", "worried", "wavy_small", ("blush_strong", "sweat")),
    "marisotEvilSmile": ("half", "angry_mild", "grin", ()),
    "marisotFreaked": ("tiny", "worried_high", "wavy", ("gloom", "sweat", "sweat2")),
    "marisotShocked": ("white", "raised", "o_big", ("shock",)),
    "marisotThinking": ("up", "asym", "side", ("dots",)),
    "marisotTriangleMouth": ("open", "raised_small", "triangle", ("sweat",)),
    "marisotSurprised": ("sparkle", "raised", "o_small", ("blush", "sparks")),
    # not scene faces: used by the closet, the tapped closet pose and the poster
    "neutral": ("open", "soft", "smile_closed", ("blush",)),
    "new": ("sparkle", "raised", "smile_big", ("blush",)),
    "wink": ("wink", "soft", "smile_open", ("blush",)),
}


def face(c, name):
    e, b, m, x = FACES[name]
    parts = eyes(c, e) + brows(c, b) + mouth(c, m)
    under = [it for it in extras(c, [k for k in x if k in ("blush", "blush_strong", "shade")])]
    over = extras(c, [k for k in x if k not in ("blush", "blush_strong", "shade")])
    return under + parts, over


def head(c, face_name):
    """The whole head (without the back hair): skin, face, front hair, bow."""
    under, over = face(c, face_name)
    return head_base(c) + under + hair_front(c) + over + bow(c)


# ------------------------------------------------------------------ bodies

ARM_L = ("M158,300 C146,322 140,352 138,386 L132,448 C131,458 148,462 152,450 "
         "L160,390 C164,362 170,338 178,318 Z")
HAND_L = "M134,446 C124,452 124,470 132,478 C140,484 150,478 152,468 C154,458 150,448 144,446 Z"
LEG_L = "M172,440 C170,520 174,620 180,716 L202,716 C203,620 207,520 209,440 Z"


def arms_down(c, sleeve=None, glove=None):
    """Both arms hanging; sleeve(c) gives items drawn over the upper arm (left side)."""
    one = [path(ARM_L, c.skin_flat, INK, 3)]
    one.append(path(HAND_L, glove or c.skin_flat, INK, 3))
    one.append(path("M140,458 Q146,462 150,458", None, INK, 1.5, cap="round", op=0.6))
    if sleeve:
        one += sleeve
    return [group(one), mirror(one, CX)]


def limb(d, fill, w=21):
    """A limb drawn as a thick stroke over a slightly thicker dark stroke (an outlined tube)."""
    return [path(d, None, INK, w + 6, cap="round"), path(d, None, fill, w, cap="round")]


ARM_UP_D = "M162,306 L112,352 L98,286"


def open_hand(c, x, y, glove=None):
    fill = glove or SKIN
    out = []
    for dx, dy in ((-13, -16), (-5, -22), (4, -22), (12, -16)):
        out += limb("M%s,%s L%s,%s" % (n(x), n(y - 4), n(x + dx), n(y + dy)), fill, 6)
    out += limb("M%s,%s L%s,%s" % (n(x + 4), n(y + 4), n(x + 16), n(y - 2)), fill, 6)
    out.append(ellipse(x, y, 11, 12, fill, INK, 3))
    out.append(ellipse(x, y, 8, 9, fill))
    return out


def arms_up(c, sleeve=None, glove=None):
    """Both arms raised beside the head, hands open (the happy surprised pose)."""
    one = limb(ARM_UP_D, SKIN) + open_hand(c, 98, 272, glove)
    if sleeve:
        one += sleeve
    return [group(one), mirror(one, CX)]


def legs(c, fill=None):
    one = [path(LEG_L, fill or c.skin_flat, INK, 3)]
    return [group(one), mirror(one, CX)]


def socks(fill, top, stroke=INK, frill=None):
    d = "M%s,%s C172,600 176,660 180,716 L202,716 C203,660 205,600 %s,%s Z" % (
        n(173 if top < 600 else 174), n(top), n(207 if top < 600 else 206), n(top))
    one = [path(d, fill, stroke, 3)]
    if frill:
        one.append(path("M170,%s Q176,%s 182,%s Q188,%s 194,%s Q200,%s 206,%s Q210,%s 212,%s L210,%s L170,%s Z" % (
            n(top + 2), n(top - 8), n(top + 2), n(top - 8), n(top + 2), n(top - 8), n(top + 2), n(top - 6),
            n(top + 2), n(top + 6), n(top + 6)), frill, INK, 2))
    return [group(one), mirror(one, CX)]


def shoes(fill, strap=True, kind="mary"):
    if kind == "sneaker":
        d = "M174,706 C166,716 164,738 172,748 L208,748 C214,738 212,716 206,706 Z"
        one = [path(d, fill, INK, 3), path("M168,738 L212,738 L210,748 L170,748 Z", "#ffffff", INK, 2),
               path("M180,716 L198,716 M180,724 L198,724", None, INK, 2, cap="round")]
    elif kind == "boot":
        d = "M172,600 C172,650 176,690 174,716 C166,724 166,744 174,750 L208,750 C214,740 210,720 206,712 C206,680 208,640 208,600 Z"
        one = [path(d, fill, INK, 3), path("M172,600 L208,600 L208,612 L172,612 Z", "#f5d36b", INK, 2)]
    elif kind == "sandal":
        one = [path("M172,738 L210,738 L210,748 L172,748 Z", fill, INK, 2.5),
               path("M178,722 L204,730 M204,722 L178,730", None, fill, 4, cap="round"),
               path("M178,722 L204,730 M204,722 L178,730", None, INK, 1.2, cap="round", op=0.5)]
    elif kind == "loafer":
        d = "M176,708 C168,716 166,738 174,746 L208,746 C214,738 212,716 204,708 Z"
        one = [path(d, fill, INK, 3), path("M178,720 L202,720", None, INK, 2, cap="round")]
    else:
        d = "M176,708 C168,716 166,738 174,746 L208,746 C214,738 212,716 204,708 Z"
        one = [path(d, fill, INK, 3)]
        if strap:
            one.append(path("M172,718 L208,718", None, INK, 3, cap="round"))
        one.append(path("M180,726 Q186,722 192,724", None, "#ffffff", 2, cap="round", op=0.6))
    return [group(one), mirror(one, CX)]


TORSO = sym((210, 282), [((196, 282), (170, 284), (158, 300)), ((156, 330), (170, 362), (180, 394)),
                         ((174, 412), (166, 432), (166, 454)), ((190, 458), (200, 458), (210, 458))])
BODICE = sym((210, 290), [((204, 290), (196, 284), (190, 282)), ((176, 284), (164, 290), (156, 300)),
                          ((156, 330), (170, 364), (180, 398)), ((192, 400), (202, 400), (210, 400))])


def skirt(fill, hem_y, flare, stroke=INK, scallop=True, top=388):
    """A flared skirt from the waist (y = top) to hem_y; flare = the hem's half width."""
    lx, rx = 210 - flare, 210 + flare
    d = "M182,%s C174,%s %s,%s %s,%s " % (n(top), n(top + 50), n(lx + 20), n(hem_y - 60), n(lx), n(hem_y))
    k = 7
    step = (rx - lx) / k
    for i in range(k):
        x0 = lx + i * step
        if scallop:
            d += "Q%s,%s %s,%s " % (n(x0 + step / 2), n(hem_y + 14), n(x0 + step), n(hem_y))
        else:
            d += "L%s,%s " % (n(x0 + step), n(hem_y))
    d += "C%s,%s 246,%s 238,%s Z" % (n(rx - 20), n(hem_y - 60), n(top + 50), n(top))
    return path(d, fill, stroke, 3)


def petticoat(fill, hem_y, flare):
    lx, rx = 210 - flare - 4, 210 + flare + 4
    d = "M%s,%s " % (n(lx + 6), n(hem_y - 10))
    k = 10
    step = (rx - lx) / k
    d += "L%s,%s " % (n(lx), n(hem_y + 4))
    for i in range(k):
        x0 = lx + i * step
        d += "Q%s,%s %s,%s " % (n(x0 + step / 2), n(hem_y + 16), n(x0 + step), n(hem_y + 4))
    d += "L%s,%s Z" % (n(rx - 6), n(hem_y - 10))
    return path(d, fill, INK, 2.5)


def folds(hem_y, flare, col, xs=(-0.55, -0.2, 0.2, 0.55), top=400):
    out = []
    for f in xs:
        x0 = 210 + f * 26
        x1 = 210 + f * flare
        out.append(path("M%s,%s Q%s,%s %s,%s" % (n(x0), n(top + 14), n((x0 + x1) / 2), n((top + hem_y) / 2),
                                                 n(x1), n(hem_y - 6)), None, col, 2, cap="round", op=0.7))
    return out


def puff(c, fill, trim):
    d = "M146,312 C138,290 156,276 178,284 C190,290 190,306 182,318 C170,326 152,326 146,312 Z"
    return [path(d, fill, INK, 3), path("M148,318 Q164,326 182,318", None, trim, 3, cap="round")]


def heart(x, y, r, fill, stroke=INK, sw=2):
    d = "M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % (
        n(x), n(y + r), n(x - r * 1.6), n(y), n(x - r * 0.6), n(y - r * 1.2), n(x), n(y - r * 0.35),
        n(x + r * 0.6), n(y - r * 1.2), n(x + r * 1.6), n(y), n(x), n(y + r))
    return path(d, fill, stroke, sw)


# each outfit: function(c, svg, pose) -> (behind_arms, arms, over) lists; the head is drawn after

def outfit_starter(c, svg, pose="down"):
    dress = svg.vgrad("#c9a6ff", "#9a70e6")
    out = legs(c) + socks("#ffffff", 590, frill="#ffffff") + shoes("#e8507a")
    out += [petticoat("#ffffff", 536, 88), skirt(dress, 530, 84)]
    out += folds(530, 84, "#7d53c9")
    out += [path(BODICE, dress, INK, 3)]
    # white collar and front lace
    out += [path("M186,284 C182,300 196,312 210,304 C224,312 238,300 234,284 C226,290 216,292 210,292 C204,292 194,290 186,284 Z",
                 "#ffffff", INK, 2.5),
            path("M210,306 L210,396", None, "#ffffff", 6, cap="round"),
            path("M210,306 L210,396", None, INK, 1, op=0.4),
            rect(176, 384, 68, 14, "#e8324f", INK, 2.5, rx=5)]
    out += [heart(210, 316, 9, "#e8324f")]
    # a little bow at the waist
    out += [path("M210,391 L196,380 L194,400 Z", "#ff6f88", INK, 2), path("M210,391 L224,380 L226,400 Z", "#ff6f88", INK, 2),
            circle(210, 391, 4, "#e8324f", INK, 2)]
    sl = puff(c, "#ffffff", "#9a70e6")
    arms = arms_down(c, sl) if pose == "down" else arms_up(c, sl)
    return out, arms


def outfit_casual(c, svg, pose="down"):
    hood = svg.vgrad("#ffd86b", "#f3b23a")
    out = legs(c) + socks("#ffffff", 660) + shoes("#5fb8e8", kind="sneaker")
    # denim shorts
    out += [path("M172,420 L248,420 L256,494 L214,498 L210,470 L206,498 L164,494 Z", svg.vgrad("#6f93d9", "#4a6cb6"), INK, 3),
            path("M210,470 L210,440", None, INK, 2, cap="round")]
    # hoodie body, long and loose
    body = sym((210, 284), [((196, 284), (168, 284), (154, 302)), ((150, 340), (156, 400), (160, 478)),
                            ((180, 484), (196, 484), (210, 484))])
    out += [path(body, hood, INK, 3),
            path("M178,472 L242,472", None, "#d8951e", 3, cap="round"),
            path("M182,420 L238,420 L244,458 L176,458 Z", "#f7c04e", INK, 2.5),  # pocket
            path("M186,286 C188,304 200,314 210,314 C220,314 232,304 234,286", None, INK, 3),
            path("M200,312 L198,344 M220,312 L222,344", None, "#ffffff", 2.5, cap="round"),
            circle(198, 346, 3, "#ffffff", INK, 1.5), circle(222, 346, 3, "#ffffff", INK, 1.5),
            path("M190,372 L206,356 L222,372 L212,372 L212,392 L200,392 L200,372 Z", "#ff7aa8", INK, 2)]  # arrow motif
    sleeve_d = ("M156,300 C140,322 132,356 130,392 L128,438 L152,442 L158,394 C162,364 168,340 178,318 Z")
    sl = [path(sleeve_d, hood, INK, 3), path("M127,432 L153,436 L152,446 L126,442 Z", "#f3b23a", INK, 2.5)]
    if pose != "down":
        sl = limb("M160,304 L130,332", "#f3b23a", 26)
    return out, (arms_down(c, sl) if pose == "down" else arms_up(c, sl))


def outfit_maid(c, svg, pose="down"):
    black = svg.vgrad("#3a3550", "#1f1b2e")
    out = legs(c) + socks("#ffffff", 560, frill="#ffffff") + shoes("#2a2438")
    out += [petticoat("#ffffff", 532, 86), skirt(black, 526, 82, scallop=False)]
    out += [path(BODICE, black, INK, 3)]
    # apron
    out += [path("M184,396 L236,396 C248,440 256,480 262,516 Q236,530 210,528 Q184,530 158,516 C164,480 172,440 184,396 Z",
                 "#ffffff", INK, 2.5),
            path("M160,514 Q172,526 184,518 Q196,530 210,520 Q224,530 236,518 Q248,526 260,514", None, INK, 2),
            path("M190,300 L196,396 L224,396 L230,300 C222,308 198,308 190,300 Z", "#ffffff", INK, 2.5),
            rect(174, 388, 72, 12, "#ffffff", INK, 2.5, rx=4),
            path("M186,284 C184,296 196,304 210,300 C224,304 236,296 234,284 C226,290 216,292 210,292 C204,292 194,290 186,284 Z",
                 "#ffffff", INK, 2.5),
            path("M210,300 L200,294 L200,308 Z", "#e8324f", INK, 1.8), path("M210,300 L220,294 L220,308 Z", "#e8324f", INK, 1.8)]
    out += folds(526, 82, "#5a5275")
    sl = puff(c, black, "#ffffff")
    if pose == "down":
        sl.append(path("M134,440 L152,444 L150,452 L132,448 Z", "#ffffff", INK, 2))
    return out, (arms_down(c, sl) if pose == "down" else arms_up(c, sl))


def maid_headdress():
    d = "M150,96 Q160,80 172,86 Q182,70 196,78 Q210,64 224,78 Q238,70 248,86 Q260,80 270,96 Q240,86 210,86 Q180,86 150,96 Z"
    return [path(d, "#ffffff", INK, 2.5)]


def outfit_school(c, svg, pose="down"):
    navy = svg.vgrad("#3c4f92", "#27366e")
    out = legs(c) + socks(navy, 610) + shoes("#7a4a2e", kind="loafer")
    # pleated skirt
    d = "M180,392 L240,392 L262,506 L158,506 Z"
    out += [path(d, navy, INK, 3)]
    for x0, x1 in ((192, 178), (204, 198), (216, 222), (228, 242)):
        out.append(path("M%s,396 L%s,504" % (n(x0), n(x1)), None, "#1a2554", 2, cap="round"))
    top = svg.vgrad("#ffffff", "#e4e8f4")
    out += [path(BODICE, top, INK, 3), path("M178,388 L242,388 L244,404 L176,404 Z", top, INK, 2.5)]
    # sailor collar
    out += [path("M186,284 L164,298 C172,316 184,324 196,330 L210,352 L224,330 C236,324 248,316 256,298 L234,284 "
                 "C228,300 220,316 210,330 C200,316 192,300 186,284 Z", navy, INK, 2.5),
            path("M170,302 C178,314 188,320 198,326 M250,302 C242,314 232,320 222,326", None, "#ffffff", 2, cap="round"),
            path("M210,338 L190,330 L186,350 L202,346 Z", "#e8324f", INK, 2),
            path("M210,338 L230,330 L234,350 L218,346 Z", "#e8324f", INK, 2),
            path("M204,342 L196,372 L206,368 L210,378 L214,368 L224,372 L216,342 Z", "#e8324f", INK, 2),
            circle(210, 340, 5, "#c21f3d", INK, 2)]
    sl = [path("M156,300 C144,318 140,336 140,346 L166,350 C168,336 172,326 178,318 Z", top, INK, 3),
          path("M140,340 L166,344 L165,350 L139,346 Z", navy, INK, 1.8)]
    if pose != "down":
        sl = limb("M160,304 L138,324", "#ffffff", 26)
    return out, (arms_down(c, sl) if pose == "down" else arms_up(c, sl))


def outfit_swimsuit(c, svg, pose="down"):
    blue = svg.vgrad("#5fc4ff", "#2d8fe0")
    out = legs(c) + shoes("#ff7aa8", kind="sandal")
    # torso skin, then a one-piece with wide straps and a little skirt
    out += [path(TORSO, c.skin_flat, INK, 3)]
    suit = sym((210, 318), [((204, 318), (194, 306), (190, 290)), ((182, 290), (178, 292), (176, 296)),
                            ((176, 312), (172, 318), (168, 326)), ((168, 350), (176, 374), (180, 396)),
                            ((174, 414), (168, 432), (168, 452)), ((186, 462), (200, 466), (210, 468))])
    out += [path(suit, blue, INK, 3)]
    out += [path("M166,436 C160,452 154,466 150,478 Q168,488 186,480 Q198,488 210,482 Q222,488 234,480 Q252,488 270,478 "
                 "C266,466 260,452 254,436 C230,444 190,444 166,436 Z", blue, INK, 3),
            path("M170,440 C190,448 230,448 250,440", None, "#ffffff", 3, cap="round")]
    for x, y in ((190, 352), (226, 366), (202, 404), (236, 420), (184, 420), (214, 460), (178, 468), (246, 466)):
        out.append(circle(x, y, 4, "#ffffff", op=0.85))
    out += [path("M190,322 Q210,336 230,322", None, "#ffffff", 3, cap="round")]
    return out, (arms_down(c) if pose == "down" else arms_up(c))


def outfit_idol(c, svg, pose="down"):
    teal = svg.vgrad("#5ee0e0", "#1f9fb2")
    gold = "#f5c84a"
    out = legs(c) + shoes("#ffffff", kind="boot")
    # tiered skirt with sparkles
    out += [petticoat("#ffffff", 520, 94), skirt(svg.vgrad("#ffffff", "#dff6f8"), 514, 90, scallop=True)]
    out += [skirt(teal, 478, 74, top=388)]
    for x, y in ((176, 446), (224, 438), (250, 462), (196, 466), (160, 500), (210, 500), (258, 500)):
        out += sparkle(x, y, 5, "#fff6a8", None)
    out += [path(BODICE, svg.vgrad("#ffffff", "#e6f4f6"), INK, 3),
            path("M186,290 L210,352 L234,290 C226,296 216,298 210,298 C204,298 194,296 186,290 Z", teal, INK, 2.5),
            rect(176, 384, 68, 14, gold, INK, 2.5, rx=5),
            circle(210, 364, 4, gold, INK, 1.8), circle(210, 378, 4, gold, INK, 1.8)]
    out += sparkle(210, 318, 12, gold)
    # epaulettes
    ep = [path("M144,300 C146,284 170,278 184,288 L180,306 C166,302 154,304 144,312 Z", gold, INK, 2.5),
          path("M146,312 L144,326 M154,308 L153,324 M162,305 L162,322", None, gold, 3, cap="round")]
    glove = "#ffffff"
    if pose == "down":
        ep.append(path("M136,420 L158,424 L152,452 C150,462 132,460 132,448 Z", glove, INK, 2.5))
    return out, (arms_down(c, ep, glove=glove) if pose == "down" else arms_up(c, ep, glove=glove))


OUTFITS = {"starter": outfit_starter, "casual": outfit_casual, "maid": outfit_maid,
           "school": outfit_school, "swimsuit": outfit_swimsuit, "idol": outfit_idol}


def figure(svg, face_name="neutral", outfit="starter", pose="down"):
    """All the items of one standing picture."""
    c = Ctx(svg)
    body, arms = OUTFITS[outfit](c, svg, pose)
    items = hair_back(c) + neck(c) + body + arms
    h = head(c, face_name)
    if outfit == "maid":
        # the headdress sits on the hair, under the bow
        h = h[:-len(bow(c))] + maid_headdress() + bow(c)
    items += h
    return items


def standing(face_name="neutral", outfit="starter", pose="down"):
    s = Svg(W, H)
    s.add(figure(s, face_name, outfit, pose))
    if face_name == "new":
        s.add(sparkle(60, 200, 16), sparkle(360, 190, 14), sparkle(80, 300, 8), sparkle(346, 290, 10),
              heart(372, 120, 12, "#ff7aa8"), heart(48, 110, 9, "#ff7aa8"))
    return s.render()


# ------------------------------------------------------------------ live screen parts (600 x 700)

LW, LH = 600, 700
LS = 2.0                      # scale of the head on the live screen
LTX, LTY = 300 - CX * LS, 330 - 160 * LS


def live_parts():
    """name -> svg text for each separately moving part, all on one 600 x 700 canvas."""
    parts = {}

    def doc(fn):
        s = Svg(LW, LH)
        c = Ctx(s)
        s.add(move(fn(c, s), LTX, LTY, LS))
        return s.render()

    def body(c, s):
        dress = s.vgrad("#c9a6ff", "#9a70e6")
        collar = ("M186,284 C182,300 196,312 210,304 C224,312 238,300 234,284 C226,290 216,292 210,292 "
                  "C204,292 194,290 186,284 Z")
        pf = puff(c, "#ffffff", "#9a70e6")
        return (neck(c) + [path(BODICE, dress, INK, 3), path(collar, "#ffffff", INK, 2.5),
                           path("M210,306 L210,396", None, "#ffffff", 6, cap="round"), heart(210, 316, 9, "#e8324f"),
                           group(pf), mirror(pf, CX)] + head_base(c)[:3])

    parts["live-hair-back"] = doc(lambda c, s: hair_back(c))
    parts["live-body"] = doc(body)
    parts["live-face"] = doc(lambda c, s: [path("M150,150 C150,200 174,232 210,244 C246,232 270,200 270,150 Z",
                                                c.skin, op=0.0)] + extras(c, ["blush"]) + head_base(c)[3:])
    parts["live-eyes"] = doc(lambda c, s: [_white(), mirror([_white()], CX)])
    parts["live-eye-left"] = doc(lambda c, s: [_white()])
    parts["live-eye-right"] = doc(lambda c, s: [mirror([_white()], CX)])
    parts["live-pupils"] = doc(lambda c, s: [group(_iris(c)), mirror(_iris(c), CX)])
    parts["live-pupil-left"] = doc(lambda c, s: _iris(c))
    parts["live-pupil-right"] = doc(lambda c, s: [mirror(_iris(c), CX)])
    parts["live-lashes"] = doc(lambda c, s: [_lash(c), _lower(), mirror([_lash(c), _lower()], CX)])
    parts["live-brows"] = doc(lambda c, s: brows(c, "soft"))
    parts["live-mouth"] = doc(lambda c, s: mouth(c, "smile_open"))
    parts["live-blush"] = doc(lambda c, s: extras(c, ["blush"]))
    parts["live-hair-front"] = doc(lambda c, s: hair_front(c))
    parts["live-bow"] = doc(lambda c, s: bow(c))
    # the whole face assembled, for reference and as a fallback still picture
    parts["live-preview"] = doc(lambda c, s: hair_back(c) + body(c, s) + extras(c, ["blush"]) + head_base(c)[3:] +
                                eyes(c, "open") + brows(c, "soft") + mouth(c, "smile_open") + hair_front(c) + bow(c))
    return parts
