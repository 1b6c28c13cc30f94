"""Small helpers to write SVG that nanosvg (SDL_image) draws: shapes, paths, gradients, groups.

Only presentation attributes are used (no CSS, text, filters, clip paths, masks or <use>).
Coordinates are rounded to one decimal so that the files stay small.
"""

OUTLINE = "#2f1d33"  # the one dark outline colour of the whole game


def n(v):
    """Format a number compactly (one decimal, no trailing zeros)."""
    if isinstance(v, str):
        return v
    r = round(float(v), 1)
    if r == int(r):
        return str(int(r))
    return ("%.1f" % r).rstrip("0").rstrip(".")


def attrs(kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        if isinstance(v, (int, float)):
            v = n(v)
        out.append('%s="%s"' % (k, v))
    return (" " + " ".join(out)) if out else ""


def style(fill=None, stroke=None, sw=None, op=None, fop=None, sop=None, cap=None, join="round", rule=None):
    """Paint attributes as a dict; stroke joins are round by default."""
    d = {"fill": fill if fill is not None else "none"}
    if stroke:
        d["stroke"] = stroke
        d["stroke-width"] = sw if sw is not None else 3
        if join:
            d["stroke-linejoin"] = join
        if cap:
            d["stroke-linecap"] = cap
        if sop is not None:
            d["stroke-opacity"] = sop
    if op is not None:
        d["opacity"] = op
    if fop is not None:
        d["fill-opacity"] = fop
    if rule:
        d["fill-rule"] = rule
    return d


def _el(tag, geo, fill=None, stroke=None, sw=None, **kw):
    st = style(fill, stroke, sw, kw.pop("op", None), kw.pop("fop", None), kw.pop("sop", None),
               kw.pop("cap", None), kw.pop("join", "round"), kw.pop("rule", None))
    geo.update(kw)
    geo.update(st)
    return "<%s%s/>" % (tag, attrs(geo))


def path(d, fill=None, stroke=None, sw=None, **kw):
    return _el("path", {"d": d}, fill, stroke, sw, **kw)


def rect(x, y, w, h, fill=None, stroke=None, sw=None, rx=None, **kw):
    g = {"x": x, "y": y, "width": w, "height": h}
    if rx:
        g["rx"] = rx
    return _el("rect", g, fill, stroke, sw, **kw)


def circle(cx, cy, r, fill=None, stroke=None, sw=None, **kw):
    kw.setdefault("join", None)
    return _el("circle", {"cx": cx, "cy": cy, "r": r}, fill, stroke, sw, **kw)


def ellipse(cx, cy, rx, ry, fill=None, stroke=None, sw=None, **kw):
    kw.setdefault("join", None)
    return _el("ellipse", {"cx": cx, "cy": cy, "rx": rx, "ry": ry}, fill, stroke, sw, **kw)


def line(x1, y1, x2, y2, stroke=OUTLINE, sw=3, cap="round", **kw):
    return _el("line", {"x1": x1, "y1": y1, "x2": x2, "y2": y2}, None, stroke, sw, cap=cap, **kw)


def poly(points, fill=None, stroke=None, sw=None, closed=True, **kw):
    d = "M" + " L".join("%s,%s" % (n(x), n(y)) for x, y in points) + (" Z" if closed else "")
    return path(d, fill, stroke, sw, **kw)


def group(items, transform=None, **kw):
    a = {}
    if transform:
        a["transform"] = transform
    a.update(kw)
    body = "".join(items) if isinstance(items, (list, tuple)) else items
    return "<g%s>%s</g>" % (attrs(a), body)


def mirror(items, cx):
    """The same items mirrored about the vertical line x = cx."""
    return group(items, "matrix(-1,0,0,1,%s,0)" % n(2 * cx))


def move(items, dx, dy, s=1.0):
    if s == 1.0:
        return group(items, "translate(%s,%s)" % (n(dx), n(dy)))
    return group(items, "matrix(%s,0,0,%s,%s,%s)" % (fmt3(s), fmt3(s), n(dx), n(dy)))


def fmt3(v):
    return ("%.4f" % v).rstrip("0").rstrip(".")


def pct(v):
    """A fraction of the shape's box as a percentage (nanosvg reads bare numbers as pixels)."""
    return n(v * 100) + "%"


def pts(*p):
    """'x,y x,y' helper for path strings: pts((1,2),(3,4)) -> '1,2 3,4'."""
    return " ".join("%s,%s" % (n(x), n(y)) for x, y in p)


class Svg:
    """One SVG document of w x h px with a matching viewBox."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self.ids = {}

    def _stops(self, stops):
        out = []
        for s in stops:
            off, col = s[0], s[1]
            op = s[2] if len(s) > 2 else None
            a = {"offset": fmt3(off), "stop-color": col}
            if op is not None:
                a["stop-opacity"] = fmt3(op)
            out.append("<stop%s/>" % attrs(a))
        return "".join(out)

    def _key(self, kind, args):
        key = (kind, repr(args))
        if key in self.ids:
            return self.ids[key], True
        gid = "g%d" % (len(self.ids) + 1)
        self.ids[key] = gid
        return gid, False

    def lin(self, x1, y1, x2, y2, stops, user=False):
        """A linear gradient; fractions of the shape's box unless user=True (pixels)."""
        gid, seen = self._key("l", (x1, y1, x2, y2, stops, user))
        if not seen:
            f = n if user else pct
            a = {"id": gid, "x1": f(x1), "y1": f(y1), "x2": f(x2), "y2": f(y2)}
            if user:
                a["gradientUnits"] = "userSpaceOnUse"
            self.defs.append("<linearGradient%s>%s</linearGradient>" % (attrs(a), self._stops(stops)))
        return "url(#%s)" % gid

    def rad(self, cx, cy, r, stops, fx=None, fy=None, user=False):
        gid, seen = self._key("r", (cx, cy, r, stops, fx, fy, user))
        if not seen:
            f = n if user else pct
            a = {"id": gid, "cx": f(cx), "cy": f(cy), "r": f(r)}
            if fx is not None:
                a["fx"] = f(fx)
                a["fy"] = f(fy)
            if user:
                a["gradientUnits"] = "userSpaceOnUse"
            self.defs.append("<radialGradient%s>%s</radialGradient>" % (attrs(a), self._stops(stops)))
        return "url(#%s)" % gid

    def vgrad(self, top, bottom, *mid):
        """Top-to-bottom gradient from colour top to colour bottom (mid: (offset, colour) pairs)."""
        stops = [(0, top)] + list(mid) + [(1, bottom)]
        return self.lin(0, 0, 0, 1, tuple(stops))

    def add(self, *items):
        for it in items:
            if isinstance(it, (list, tuple)):
                self.add(*it)
            elif it:
                self.body.append(it)
        return self

    def render(self):
        head = '<svg xmlns="http://www.w3.org/2000/svg" width="%dpx" height="%dpx" viewBox="0 0 %d %d">' % (
            self.w, self.h, self.w, self.h)
        defs = ("<defs>" + "".join(self.defs) + "</defs>") if self.defs else ""
        return head + "\n" + defs + "\n" + "\n".join(self.body) + "\n</svg>\n"
