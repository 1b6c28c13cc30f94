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


def main(argv):
    os.makedirs(OUT, exist_ok=True)
    pics = pictures()
    wanted = argv[1:]
    count = 0
    for name in sorted(pics):
        if wanted and not any(name.startswith(w) for w in wanted):
            continue
        text = pics[name]()
        with open(os.path.join(OUT, name + ".svg"), "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
        count += 1
    print("wrote %d pictures to %s" % (count, OUT))


if __name__ == "__main__":
    main(sys.argv)
