#!/usr/bin/env python3
"""Writes every picture of the game as SVG into content/art/ (see README.md).

    python3 tools/art/make_art.py            # all pictures
    python3 tools/art/make_art.py bg-cafe    # only the named ones (prefix match)
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import heroine  # noqa: E402

OUT = os.path.normpath(os.path.join(HERE, "..", "..", "content", "art"))
# The desktop icon lives with the desktop entry; the build draws its PNG sizes and the window icon from it.
ICON_OUT = os.path.normpath(os.path.join(HERE, "..", "..", "packaging"))


def pictures():
    """name -> a function giving the SVG text."""
    pics = {}
    for face in heroine.FACES:
        if face.startswith("marisot"):
            pics[face] = (lambda f: lambda: heroine.standing(f, "starter"))(face)
    for outfit in heroine.OUTFITS:
        pics["outfit-" + outfit] = (lambda o: lambda: heroine.standing("neutral", o))(outfit)
    pics["marisotNew"] = lambda: heroine.standing("new", "starter", "up")
    for name, text in heroine.live_parts().items():
        pics[name] = (lambda t: lambda: t)(text)
    try:
        import backgrounds
        pics.update(backgrounds.PICTURES)
    except ImportError:
        pass
    try:
        import interface
        pics.update(interface.PICTURES)
    except ImportError:
        pass
    return pics


def write(out, pics, wanted):
    os.makedirs(out, exist_ok=True)
    count = 0
    for name in sorted(pics):
        if wanted and not any(name.startswith(w) for w in wanted):
            continue
        text = pics[name]()
        with open(os.path.join(out, name + ".svg"), "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
        count += 1
    print("wrote %d pictures to %s" % (count, out))


def main(argv):
    import interface
    write(OUT, pictures(), argv[1:])
    write(ICON_OUT, interface.ICONS, argv[1:])


if __name__ == "__main__":
    main(sys.argv)
