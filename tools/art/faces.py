"""Faces of the interface: buttons, tabs, tiles, plates, fields, bars and popups. They are drawn
in light greys so that the tint the screen gives them (accent, panel, tile) sets their colour, and
are stretched by nine-slicing: the corners keep their shape, only the middle grows. Each face
answers its slice border in pixels for the manifest."""
import math

import cairo

from glyphs import rounded_rect
from style import INK, SHADOW_ALPHA


def _grey(v, a=1.0):
    return (v, v, v, a)


def face(ctx, size, radius, style="raised", rim=1.0, stripes=False, notch=None):
    """One face in a size x size box. Styles: raised (bevelled, for what is pressed), flat (a
    plate or tile), sunk (a field or a track), outline (a secondary button: a rim and a dim body)."""
    s = size
    inset = 3
    drop = 4 if style == "raised" else 0
    # The shadow rule: the shape again, straight below, in ink.
    if drop:
        rounded_rect(ctx, inset, inset + drop, s - 2 * inset, s - 2 * inset - drop, radius)
        ctx.set_source_rgba(*INK, SHADOW_ALPHA)
        ctx.fill()
    h = s - 2 * inset - drop
    rounded_rect(ctx, inset, inset, s - 2 * inset, h, radius)
    if style == "raised":
        g = cairo.LinearGradient(0, inset, 0, inset + h)
        g.add_color_stop_rgba(0, *_grey(1.0))
        g.add_color_stop_rgba(0.5, *_grey(0.93))
        g.add_color_stop_rgba(1, *_grey(0.78))
        ctx.set_source(g)
    elif style == "sunk":
        g = cairo.LinearGradient(0, inset, 0, inset + h)
        g.add_color_stop_rgba(0, *_grey(0.72))
        g.add_color_stop_rgba(1, *_grey(0.95))
        ctx.set_source(g)
    elif style == "outline":
        ctx.set_source_rgba(*_grey(0.55, 0.85))
    else:
        ctx.set_source_rgba(*_grey(0.92))
    ctx.fill_preserve()
    ctx.set_line_width(3 * rim)
    ctx.set_source_rgba(*_grey(0.35 if style != "outline" else 1.0))
    ctx.stroke()
    if style == "raised":
        # The bevel's top light.
        rounded_rect(ctx, inset + 5, inset + 4, s - 2 * inset - 10, h * 0.38, max(2, radius - 5))
        ctx.set_source_rgba(1, 1, 1, 0.35)
        ctx.fill()
    if stripes:
        # Hazard stripes: the mark of something locked, told by pattern, not by colour alone.
        ctx.save()
        rounded_rect(ctx, inset + 2, inset + 2, s - 2 * inset - 4, h - 4, max(1, radius - 2))
        ctx.clip()
        ctx.set_source_rgba(0, 0, 0, 0.22)
        for x in range(-s, 2 * s, 16):
            ctx.move_to(x, 0)
            ctx.line_to(x + 8, 0)
            ctx.line_to(x + 8 + s, s)
            ctx.line_to(x + s, s)
            ctx.close_path()
        ctx.fill()
        ctx.restore()
    if notch == "selected":
        # A bright inner rim: the selection reads by its frame as well as by its tint.
        rounded_rect(ctx, inset + 6, inset + 6, s - 2 * inset - 12, h - 12, max(1, radius - 6))
        ctx.set_line_width(4)
        ctx.set_source_rgba(1, 1, 1, 1)
        ctx.stroke()
    elif notch == "pressed":
        rounded_rect(ctx, inset + 2, inset + 2, s - 2 * inset - 4, h - 4, max(1, radius - 2))
        ctx.set_source_rgba(0, 0, 0, 0.18)
        ctx.fill()
    elif notch == "maxed":
        # A small star in the top-right corner: the top level reached.
        cx, cy, r = s - 22, 20, 9
        pts = []
        for k in range(10):
            rr = r if k % 2 == 0 else r * 0.45
            a = -math.pi / 2 + k * math.pi / 5
            pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
        ctx.move_to(*pts[0])
        for p in pts[1:]:
            ctx.line_to(*p)
        ctx.close_path()
        ctx.set_source_rgba(1, 1, 1, 1)
        ctx.fill_preserve()
        ctx.set_source_rgba(*_grey(0.3))
        ctx.set_line_width(2)
        ctx.stroke()
    return max(radius + inset + 4, 12)


def tab(ctx, size, radius, on=None):
    """A tab: rounded on top, square below, with a base line. The chosen tab ("on") is full and
    carries a bright bar along its foot; the others are dimmer and barless, so the choice reads by
    shape as well as by tint."""
    s = size
    ctx.move_to(3, s - 3)
    ctx.line_to(3, radius + 3)
    ctx.arc(radius + 3, radius + 3, radius, math.pi, 1.5 * math.pi)
    ctx.arc(s - radius - 3, radius + 3, radius, 1.5 * math.pi, 0)
    ctx.line_to(s - 3, s - 3)
    ctx.close_path()
    g = cairo.LinearGradient(0, 0, 0, s)
    top = 1.0 if on is not False else 0.62
    g.add_color_stop_rgba(0, *_grey(top))
    g.add_color_stop_rgba(1, *_grey(top * 0.8))
    ctx.set_source(g)
    ctx.fill_preserve()
    ctx.set_source_rgba(*_grey(0.35))
    ctx.set_line_width(3)
    ctx.stroke()
    if on is not False:
        ctx.rectangle(3, s - 12, s - 6, 9)
        ctx.set_source_rgba(*_grey(1.0 if on else 0.6))
        ctx.fill()
    return radius + 12


def bar(ctx, width, height, fill=False):
    r = height / 2 - 2
    rounded_rect(ctx, 2, 2, width - 4, height - 4, r)
    if fill:
        g = cairo.LinearGradient(0, 0, 0, height)
        g.add_color_stop_rgba(0, *_grey(1.0))
        g.add_color_stop_rgba(1, *_grey(0.75))
        ctx.set_source(g)
        ctx.fill()
        # Diagonal ticks, so the filled part differs from the track by pattern too.
        ctx.save()
        rounded_rect(ctx, 2, 2, width - 4, height - 4, r)
        ctx.clip()
        ctx.set_source_rgba(1, 1, 1, 0.35)
        for x in range(-height, width + height, 12):
            ctx.move_to(x, height)
            ctx.line_to(x + height, 0)
            ctx.line_to(x + height + 5, 0)
            ctx.line_to(x + 5, height)
            ctx.close_path()
        ctx.fill()
        ctx.restore()
    else:
        ctx.set_source_rgba(*_grey(0.55))
        ctx.fill_preserve()
        ctx.set_source_rgba(*_grey(0.25))
        ctx.set_line_width(2)
        ctx.stroke()
    return int(r + 3)
