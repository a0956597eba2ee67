#!/usr/bin/env python3
"""Shows a picture as a player with a red-green colour deficiency sees it: each pixel's linear RGB
goes through the full-severity deuteranopia or protanopia matrix of Machado, Oliveira and Fernandes
(2009). Used by scripts/screenshots to check that no state of the battle is told by colour alone."""
import argparse
import sys

import cairo

MATRICES = {
    "deuteranopia": ((0.367322, 0.860646, -0.227968), (0.280085, 0.672501, 0.047413),
                     (-0.011820, 0.042940, 0.968881)),
    "protanopia": ((0.152286, 1.052583, -0.204868), (0.114503, 0.786281, 0.099216),
                   (-0.003882, -0.048116, 1.051998)),
}


def to_linear(v):
    c = v / 255.0
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def to_srgb(c):
    c = min(1.0, max(0.0, c))
    v = c * 12.92 if c <= 0.0031308 else 1.055 * c ** (1 / 2.4) - 0.055
    return int(round(v * 255))


def simulate(source, target, kind):
    m = MATRICES[kind]
    image = cairo.ImageSurface.create_from_png(source)
    out = cairo.ImageSurface(cairo.FORMAT_RGB24, image.get_width(), image.get_height())
    ctx = cairo.Context(out)
    ctx.set_source_surface(image)
    ctx.paint()
    out.flush()
    data = out.get_data()
    linear = [to_linear(v) for v in range(256)]
    back = {}
    # Screenshots hold few distinct colours: each is worked out once.
    for i in range(0, len(data), 4):
        key = bytes(data[i:i + 3])
        mapped = back.get(key)
        if mapped is None:
            b, g, r = linear[key[0]], linear[key[1]], linear[key[2]]
            mapped = bytes((to_srgb(m[2][0] * r + m[2][1] * g + m[2][2] * b),
                            to_srgb(m[1][0] * r + m[1][1] * g + m[1][2] * b),
                            to_srgb(m[0][0] * r + m[0][1] * g + m[0][2] * b)))
            back[key] = mapped
        data[i:i + 3] = mapped
    out.mark_dirty()
    out.write_to_png(target)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("source")
    parser.add_argument("target")
    parser.add_argument("--kind", choices=sorted(MATRICES), required=True)
    args = parser.parse_args()
    try:
        simulate(args.source, args.target, args.kind)
    except (OSError, cairo.Error) as e:
        sys.exit(f"colour_blind: {e}")


if __name__ == "__main__":
    main()
