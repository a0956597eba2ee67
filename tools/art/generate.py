#!/usr/bin/env python3
"""Draws every picture of the game from the vector source in this folder and writes them under
data/ by resource path (data/Hud/Weapons/Gun.png for "Hud/Weapons/Gun"), the manifest
data/pictures.json (size, nine-slice border and digest of each), the contact sheet
docs/art/contact-sheet.png and the home-screen icons of the phone build. The same source always
gives the same bytes, so a run on a fresh machine reproduces the checked-in files."""
import argparse
import hashlib
import json
import math
import os
import sys
import time

import cairo

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import catalogue  # noqa: E402
import glyphs as g  # noqa: E402
from style import AMBER, CYAN, INK, NIGHT, PANEL, WHITE  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


def render(w, h, paint):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    ctx = cairo.Context(surface)
    ctx.set_antialias(cairo.ANTIALIAS_GOOD)
    border = paint(ctx, w, h)
    surface.flush()
    return surface, int(border or 0)


def png_bytes(surface):
    import io
    buf = io.BytesIO()
    surface.write_to_png(buf)
    return buf.getvalue()


def write_if_changed(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if os.path.isfile(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return False
    with open(path, "wb") as f:
        f.write(data)
    return True


def home_icon(ctx, w, h):
    """The phone's home-screen icon: the sight's ring and cross over the dark field, the barrier's
    amber blocks below."""
    ctx.scale(w / 100, h / 100)
    ctx.set_source_rgb(*NIGHT)
    ctx.paint()
    ctx.set_source_rgb(*CYAN)
    ctx.set_line_width(6)
    ctx.arc(50, 42, 24, 0, 2 * math.pi)
    ctx.stroke()
    for a, b in (((50, 10), (50, 32)), ((50, 52), (50, 74)), ((18, 42), (40, 42)), ((60, 42), (82, 42))):
        g.line(ctx, [a, b], CYAN, width=4.5)
    ctx.arc(50, 42, 3, 0, 2 * math.pi)
    ctx.fill()
    for k in range(3):
        g.rounded_rect(ctx, 20 + k * 21, 78, 18, 9, 2)
        ctx.set_source_rgb(*AMBER)
        ctx.fill()


def contact_sheet(items, out):
    """Every picture on a grid with its resource path under it."""
    cell, label_h, cols = 132, 30, 10
    rows = math.ceil(len(items) / cols)
    sheet = cairo.ImageSurface(cairo.FORMAT_ARGB32, cols * cell, rows * (cell + label_h))
    ctx = cairo.Context(sheet)
    ctx.set_source_rgb(*PANEL)
    ctx.paint()
    ctx.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(8.5)
    for i, (path, surface) in enumerate(items):
        x = (i % cols) * cell
        y = (i // cols) * (cell + label_h)
        # A checker behind each picture shows its transparency.
        for cy in range(0, cell - 8, 12):
            for cx in range(0, cell - 8, 12):
                ctx.set_source_rgb(*((0.20, 0.23, 0.29) if (cx + cy) // 12 % 2 else (0.16, 0.19, 0.25)))
                ctx.rectangle(x + 4 + cx, y + 4 + cy, 12, 12)
                ctx.fill()
        w, h = surface.get_width(), surface.get_height()
        k = min((cell - 12) / w, (cell - 12) / h)
        ctx.save()
        ctx.translate(x + (cell - w * k) / 2, y + (cell - h * k) / 2)
        ctx.scale(k, k)
        ctx.set_source_surface(surface, 0, 0)
        ctx.get_source().set_filter(cairo.FILTER_GOOD)
        ctx.paint()
        ctx.restore()
        ctx.set_source_rgb(*WHITE)
        parts = path.split("/")
        lines = ["/".join(parts[:-1]) + "/", parts[-1]]
        for n, text in enumerate(lines):
            ctx.move_to(x + 4, y + cell + 10 + n * 11)
            ctx.show_text(text[:26])
    ctx.set_source_rgb(*INK)
    sheet.flush()
    write_if_changed(out, png_bytes(sheet))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--data", default=os.path.join(ROOT, "data"))
    parser.add_argument("--sheet", default=os.path.join(ROOT, "docs", "art", "contact-sheet.png"))
    parser.add_argument("--web", default=os.path.join(ROOT, "frontend", "web"))
    args = parser.parse_args()
    started = time.monotonic()
    pictures = catalogue.build(args.data)
    manifest = {}
    items = []
    written = total = 0
    for path in sorted(pictures):
        w, h, paint = pictures[path]
        surface, border = render(w, h, paint)
        data = png_bytes(surface)
        written += write_if_changed(os.path.join(args.data, path + ".png"), data)
        total += len(data)
        entry = {"size": [w, h], "sha256": hashlib.sha256(data).hexdigest()}
        if border:
            entry["slice"] = border
        manifest[path] = entry
        items.append((path, surface))
    # Pictures of an earlier catalogue that no handle names any more go, so data/ holds only what is drawn.
    manifest_path = os.path.join(args.data, "pictures.json")
    if os.path.isfile(manifest_path):
        with open(manifest_path, encoding="utf-8") as f:
            old = json.load(f).get("pictures", {})
        for path in old:
            if path not in manifest and os.path.isfile(os.path.join(args.data, path + ".png")):
                os.remove(os.path.join(args.data, path + ".png"))
    text = json.dumps({"format": 1, "pictures": manifest}, indent=1, sort_keys=True) + "\n"
    write_if_changed(manifest_path, text.encode())
    contact_sheet(items, args.sheet)
    for size in (192, 512):
        surface, _ = render(size, size, home_icon)
        write_if_changed(os.path.join(args.web, f"icon-{size}.png"), png_bytes(surface))
    print(f"gen-art: {len(manifest)} pictures, {total / 1024:.0f} KiB, {written} changed, "
          f"{time.monotonic() - started:.1f} s")


if __name__ == "__main__":
    main()
