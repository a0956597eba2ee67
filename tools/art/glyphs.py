"""The icon vocabulary: each glyph draws one recognisable thing (a pistol, a battery, a clock)
into a 100-unit box with cairo, following the shadow and outline rules of style.py. Pictures are
composed from these, so the whole game speaks one visual language."""
import math

import cairo

from style import (AMBER, CYAN, DETAIL, FOG, GOLD, INK, LEAF, OLIVE, OUTLINE, PANEL, RED, RUST, SHADOW_ALPHA,
                   SHADOW_DROP, SKIN, SKY, STEEL, VIOLET, WHITE, darker, lighter)


def rounded_rect(ctx, x, y, w, h, r):
    r = max(0.0, min(r, w / 2, h / 2))
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
    ctx.close_path()


def polygon(ctx, points):
    ctx.move_to(*points[0])
    for p in points[1:]:
        ctx.line_to(*p)
    ctx.close_path()


def solid(ctx, path, fill, outline=True, shadow=True, width=OUTLINE):
    """Draws a path the house way: its shadow straight below, the fill, a lighter top half-sheen
    and the ink outline."""
    if shadow:
        ctx.save()
        ctx.translate(0, SHADOW_DROP * 100)
        path(ctx)
        ctx.set_source_rgba(*INK, SHADOW_ALPHA)
        ctx.fill()
        ctx.restore()
    path(ctx)
    grad = cairo.LinearGradient(0, 0, 0, 100)
    grad.add_color_stop_rgb(0, *lighter(fill, 0.25))
    grad.add_color_stop_rgb(1, *darker(fill, 0.15))
    ctx.set_source(grad)
    ctx.fill_preserve()
    if outline:
        ctx.set_source_rgb(*INK)
        ctx.set_line_width(width)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.stroke()
    else:
        ctx.new_path()


def line(ctx, points, colour, width=DETAIL, cap=cairo.LINE_CAP_ROUND):
    ctx.move_to(*points[0])
    for p in points[1:]:
        ctx.line_to(*p)
    ctx.set_source_rgb(*colour)
    ctx.set_line_width(width)
    ctx.set_line_cap(cap)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.stroke()


def circle(ctx, cx, cy, r):
    def path(c):
        c.new_sub_path()
        c.arc(cx, cy, r, 0, 2 * math.pi)
    return path


# --- weapons ---

def pistol(ctx, colour=STEEL):
    solid(ctx, lambda c: polygon(c, [(14, 30), (84, 30), (88, 36), (88, 46), (48, 46), (44, 50), (40, 78),
                                     (24, 80), (22, 74), (28, 50), (14, 46)]), colour)
    line(ctx, [(20, 38), (80, 38)], lighter(colour, 0.5))
    solid(ctx, lambda c: rounded_rect(c, 42, 46, 12, 12, 3), darker(colour, 0.2), shadow=False, width=3)


def rifle(ctx, colour=OLIVE):
    solid(ctx, lambda c: polygon(c, [(4, 38), (30, 36), (34, 32), (74, 32), (74, 38), (96, 38), (96, 44),
                                     (60, 46), (56, 62), (46, 62), (44, 48), (30, 48), (26, 58), (6, 60)]), colour)
    solid(ctx, lambda c: rounded_rect(c, 46, 46, 10, 22, 2), darker(colour, 0.3), shadow=False, width=3)
    line(ctx, [(38, 36), (70, 36)], lighter(colour, 0.5))


def rocket_launcher(ctx, colour=RUST):
    solid(ctx, lambda c: rounded_rect(c, 6, 30, 88, 22, 6), colour)
    solid(ctx, lambda c: polygon(c, [(40, 52), (52, 52), (50, 74), (38, 74)]), darker(colour, 0.3), shadow=False,
          width=3)
    solid(ctx, lambda c: polygon(c, [(94, 34), (100, 41), (94, 48)]), AMBER, shadow=False, width=3)
    line(ctx, [(14, 36), (80, 36)], lighter(colour, 0.5))


def rocket(ctx, colour=RUST):
    ctx.save()
    ctx.translate(50, 50)
    ctx.rotate(-math.pi / 4)
    ctx.translate(-50, -50)
    solid(ctx, lambda c: polygon(c, [(50, 8), (62, 26), (62, 72), (38, 72), (38, 26)]), WHITE)
    solid(ctx, lambda c: polygon(c, [(50, 8), (62, 26), (38, 26)]), colour, shadow=False)
    solid(ctx, lambda c: polygon(c, [(38, 58), (26, 78), (38, 74)]), colour, shadow=False)
    solid(ctx, lambda c: polygon(c, [(62, 58), (74, 78), (62, 74)]), colour, shadow=False)
    solid(ctx, lambda c: polygon(c, [(42, 74), (58, 74), (50, 94)]), AMBER, shadow=False, width=3)
    ctx.restore()


def grenade(ctx, colour=OLIVE, band=AMBER):
    solid(ctx, circle(ctx, 50, 58, 30), colour)
    solid(ctx, lambda c: rounded_rect(c, 40, 18, 20, 14, 3), STEEL, shadow=False)
    line(ctx, [(60, 24), (76, 18), (80, 30)], FOG, width=4)
    line(ctx, [(24, 58), (76, 58)], band, width=6, cap=cairo.LINE_CAP_BUTT)
    line(ctx, [(36, 44), (44, 40)], lighter(colour, 0.6), width=4)


def bullet(ctx, colour=GOLD, x=50, scale=1.0):
    ctx.save()
    ctx.translate(x, 50)
    ctx.scale(scale, scale)
    ctx.translate(-50, -50)
    solid(ctx, lambda c: (c.move_to(38, 40), c.curve_to(38, 20, 50, 10, 50, 10), c.curve_to(50, 10, 62, 20, 62, 40),
                          c.close_path()), colour)
    solid(ctx, lambda c: rounded_rect(c, 38, 40, 24, 48, 3), darker(colour, 0.2), shadow=False)
    ctx.restore()


# --- resources ---

def coin(ctx, colour=GOLD):
    solid(ctx, circle(ctx, 50, 50, 38), colour)
    ctx.set_source_rgb(*darker(colour, 0.3))
    ctx.set_line_width(DETAIL)
    ctx.arc(50, 50, 27, 0, 2 * math.pi)
    ctx.stroke()
    # A hexagonal mark: the token's stamp.
    pts = [(50 + 14 * math.cos(math.pi / 3 * k + math.pi / 6), 50 + 14 * math.sin(math.pi / 3 * k + math.pi / 6))
           for k in range(6)]
    solid(ctx, lambda c: polygon(c, pts), lighter(colour, 0.5), shadow=False, width=3)


def star(ctx, colour=SKY, cx=50, cy=50, r=40, points=5):
    pts = []
    for k in range(points * 2):
        rr = r if k % 2 == 0 else r * 0.45
        a = -math.pi / 2 + k * math.pi / points
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    solid(ctx, lambda c: polygon(c, pts), colour)


def experience(ctx, colour=SKY):
    """Two stacked chevrons in a shield: rank going up."""
    solid(ctx, lambda c: polygon(c, [(50, 8), (88, 22), (84, 62), (50, 92), (16, 62), (12, 22)]), colour)
    for y in (34, 54):
        line(ctx, [(30, y + 12), (50, y), (70, y + 12)], WHITE, width=8)


def battery(ctx, colour=LEAF, level=1.0, horizontal=False):
    ctx.save()
    if horizontal:
        ctx.translate(50, 50)
        ctx.rotate(math.pi / 2)
        ctx.translate(-50, -50)
    solid(ctx, lambda c: rounded_rect(c, 40, 8, 20, 10, 2), STEEL, shadow=False)
    solid(ctx, lambda c: rounded_rect(c, 26, 16, 48, 76, 8), PANEL)
    fill_top = 86 - 64 * level
    solid(ctx, lambda c: rounded_rect(c, 33, fill_top, 34, 86 - fill_top, 4), colour, outline=False, shadow=False)
    bolt(ctx, WHITE, cx=50, cy=52, s=0.42, outline=False)
    ctx.restore()


def bolt(ctx, colour=CYAN, cx=50, cy=50, s=1.0, outline=True):
    pts = [(8, -44), (-26, 6), (-2, 6), (-10, 44), (26, -8), (2, -8), (14, -44)]
    solid(ctx, lambda c: polygon(c, [(cx + x * s, cy + y * s) for x, y in pts]), colour, outline=outline,
          shadow=outline, width=OUTLINE * min(1.0, s + 0.3))


def heart(ctx, colour=RED, cx=50, cy=52, s=1.0):
    def path(c):
        c.move_to(cx, cy + 34 * s)
        c.curve_to(cx - 50 * s, cy - 2 * s, cx - 28 * s, cy - 46 * s, cx, cy - 20 * s)
        c.curve_to(cx + 28 * s, cy - 46 * s, cx + 50 * s, cy - 2 * s, cx, cy + 34 * s)
        c.close_path()
    solid(ctx, path, colour)


def courage(ctx, colour=RED):
    """A shield with a heart: the will to play one more stage."""
    solid(ctx, lambda c: polygon(c, [(50, 6), (90, 20), (86, 60), (50, 94), (14, 60), (10, 20)]), STEEL)
    heart(ctx, colour, cx=50, cy=50, s=0.62)


def crate(ctx, colour=RUST, mark=None):
    solid(ctx, lambda c: rounded_rect(c, 12, 22, 76, 66, 6), colour)
    line(ctx, [(12, 40), (88, 40)], darker(colour, 0.4), width=DETAIL)
    solid(ctx, lambda c: rounded_rect(c, 42, 16, 16, 30, 3), GOLD, shadow=False, width=3)
    if mark:
        mark(ctx)


# --- marks and badges ---

def padlock(ctx, colour=FOG):
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(18)
    ctx.arc(50, 42, 18, math.pi, 0)
    ctx.stroke()
    ctx.set_source_rgb(*lighter(colour, 0.2))
    ctx.set_line_width(9)
    ctx.arc(50, 42, 18, math.pi, 0)
    ctx.stroke()
    solid(ctx, lambda c: rounded_rect(c, 20, 42, 60, 46, 8), AMBER)
    solid(ctx, circle(ctx, 50, 60, 6), INK, outline=False, shadow=False)
    solid(ctx, lambda c: rounded_rect(c, 47, 60, 6, 16, 2), INK, outline=False, shadow=False)


def exclamation(ctx, colour=RED):
    solid(ctx, circle(ctx, 50, 50, 42), colour)
    solid(ctx, lambda c: rounded_rect(c, 43, 20, 14, 40, 6), WHITE, outline=False, shadow=False)
    solid(ctx, circle(ctx, 50, 74, 8), WHITE, outline=False, shadow=False)


def check(ctx, colour=LEAF):
    solid(ctx, circle(ctx, 50, 50, 42), colour)
    line(ctx, [(30, 52), (44, 66), (72, 36)], WHITE, width=11)


def cross(ctx, colour=RED):
    solid(ctx, circle(ctx, 50, 50, 42), colour)
    line(ctx, [(34, 34), (66, 66)], WHITE, width=11)
    line(ctx, [(66, 34), (34, 66)], WHITE, width=11)


def plus(ctx, colour=LEAF):
    solid(ctx, lambda c: (rounded_rect(c, 40, 14, 20, 72, 5), rounded_rect(c, 14, 40, 72, 20, 5)), colour)


def arrow_up(ctx, colour=LEAF, cx=50, cy=50, s=1.0):
    pts = [(0, -40), (34, -2), (13, -2), (13, 40), (-13, 40), (-13, -2), (-34, -2)]
    solid(ctx, lambda c: polygon(c, [(cx + x * s, cy + y * s) for x, y in pts]), colour, width=OUTLINE * max(s, .6))


def arrow_down(ctx, colour=RED, cx=50, cy=50, s=1.0):
    pts = [(0, 40), (34, 2), (13, 2), (13, -40), (-13, -40), (-13, 2), (-34, 2)]
    solid(ctx, lambda c: polygon(c, [(cx + x * s, cy + y * s) for x, y in pts]), colour, width=OUTLINE * max(s, .6))


def arrow_back(ctx, colour=WHITE):
    solid(ctx, lambda c: polygon(c, [(14, 50), (50, 16), (50, 36), (86, 36), (86, 64), (50, 64), (50, 84)]), colour)


def play(ctx, colour=WHITE):
    solid(ctx, lambda c: polygon(c, [(30, 16), (84, 50), (30, 84)]), colour)


def clock(ctx, colour=WHITE, cx=50, cy=50, r=38):
    solid(ctx, circle(ctx, cx, cy, r), colour)
    line(ctx, [(cx, cy - r * 0.65), (cx, cy), (cx + r * 0.45, cy + r * 0.25)], INK, width=max(3, r * 0.14))


def hourglass(ctx, colour=SKY):
    solid(ctx, lambda c: polygon(c, [(24, 12), (76, 12), (54, 50), (76, 88), (24, 88), (46, 50)]), colour)
    solid(ctx, lambda c: polygon(c, [(34, 80), (66, 80), (50, 62)]), GOLD, outline=False, shadow=False)


def rings(ctx, colour=CYAN):
    for r, w in ((40, 5), (27, 5)):
        ctx.set_source_rgb(*INK)
        ctx.set_line_width(w + 5)
        ctx.arc(50, 50, r, 0, 2 * math.pi)
        ctx.stroke()
        ctx.set_source_rgb(*colour)
        ctx.set_line_width(w)
        ctx.arc(50, 50, r, 0, 2 * math.pi)
        ctx.stroke()
    solid(ctx, circle(ctx, 50, 50, 10), colour)


def crosshair(ctx, colour=RED):
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(14)
    ctx.arc(50, 50, 30, 0, 2 * math.pi)
    ctx.stroke()
    ctx.set_source_rgb(*colour)
    ctx.set_line_width(7)
    ctx.arc(50, 50, 30, 0, 2 * math.pi)
    ctx.stroke()
    for a, b in (((50, 6), (50, 30)), ((50, 70), (50, 94)), ((6, 50), (30, 50)), ((70, 50), (94, 50))):
        line(ctx, [a, b], INK, width=14, cap=cairo.LINE_CAP_BUTT)
        line(ctx, [a, b], colour, width=7, cap=cairo.LINE_CAP_BUTT)
    solid(ctx, circle(ctx, 50, 50, 7), colour, shadow=False, width=3)


def burst(ctx, colour=AMBER, cx=50, cy=50, r=44, spikes=9):
    pts = []
    for k in range(spikes * 2):
        rr = r if k % 2 == 0 else r * 0.55
        a = -math.pi / 2 + k * math.pi / spikes
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    solid(ctx, lambda c: polygon(c, pts), colour)
    pts2 = [(cx + (x - cx) * 0.5, cy + (y - cy) * 0.5) for x, y in pts]
    solid(ctx, lambda c: polygon(c, pts2), lighter(GOLD, 0.4), outline=False, shadow=False)


def magazine(ctx, colour=STEEL):
    solid(ctx, lambda c: polygon(c, [(34, 10), (62, 10), (70, 90), (42, 90)]), colour)
    for y in (26, 42, 58, 74):
        line(ctx, [(40 + (y - 10) * 0.1, y), (60 + (y - 10) * 0.1, y)], GOLD, width=6)


def stack(ctx, colour=RUST):
    for x, y in ((14, 54), (52, 54), (33, 18)):
        solid(ctx, lambda c, x=x, y=y: rounded_rect(c, x, y, 34, 32, 4), colour)
        line(ctx, [(x + 4, y + 12), (x + 30, y + 12)], darker(colour, 0.4))


def widen(ctx, colour=AMBER):
    solid(ctx, lambda c: polygon(c, [(4, 50), (30, 24), (30, 40), (70, 40), (70, 24), (96, 50), (70, 76), (70, 60),
                                     (30, 60), (30, 76)]), colour)


def push(ctx, colour=AMBER):
    for x in (10, 40):
        solid(ctx, lambda c, x=x: polygon(c, [(x, 20), (x + 24, 20), (x + 50, 50), (x + 24, 80), (x, 80),
                                              (x + 26, 50)]), colour)


def chevrons(ctx, colour=LEAF):
    for x in (14, 44):
        solid(ctx, lambda c, x=x: polygon(c, [(x, 20), (x + 20, 20), (x + 44, 50), (x + 20, 80), (x, 80),
                                              (x + 24, 50)]), colour)


def refresh(ctx, colour=LEAF):
    for start in (0.15, math.pi + 0.15):
        ctx.set_source_rgb(*INK)
        ctx.set_line_width(18)
        ctx.arc(50, 50, 30, start, start + 2.4)
        ctx.stroke()
        ctx.set_source_rgb(*colour)
        ctx.set_line_width(9)
        ctx.arc(50, 50, 30, start, start + 2.4)
        ctx.stroke()
        e = start + 2.4
        tip = (50 + 30 * math.cos(e), 50 + 30 * math.sin(e))
        d = (-math.sin(e), math.cos(e))
        n = (math.cos(e), math.sin(e))
        solid(ctx, lambda c, tip=tip, d=d, n=n: polygon(c, [
            (tip[0] + n[0] * 14, tip[1] + n[1] * 14), (tip[0] - n[0] * 14, tip[1] - n[1] * 14),
            (tip[0] + d[0] * 16, tip[1] + d[1] * 16)]), colour, shadow=False)


def gear(ctx, colour=FOG):
    pts = []
    for k in range(32):
        a = k * 2 * math.pi / 32
        r = 42 if (k // 2) % 2 == 0 else 32
        pts.append((50 + r * math.cos(a + 0.1), 50 + r * math.sin(a + 0.1)))
    solid(ctx, lambda c: polygon(c, pts), colour)
    solid(ctx, circle(ctx, 50, 50, 13), PANEL, shadow=False)


def person(ctx, colour=SKY):
    solid(ctx, circle(ctx, 50, 34, 18), colour)
    solid(ctx, lambda c: (c.move_to(16, 90), c.curve_to(16, 58, 84, 58, 84, 90), c.close_path()), colour)


def scroll(ctx, colour=WHITE):
    solid(ctx, lambda c: rounded_rect(c, 20, 12, 60, 76, 6), colour)
    for y in (30, 44, 58, 72):
        line(ctx, [(32, y), (68 if y != 72 else 54, y)], FOG, width=5)


def gift(ctx, colour=VIOLET):
    solid(ctx, lambda c: rounded_rect(c, 14, 40, 72, 48, 5), colour)
    solid(ctx, lambda c: rounded_rect(c, 10, 28, 80, 16, 4), lighter(colour, 0.2))
    solid(ctx, lambda c: rounded_rect(c, 43, 28, 14, 60, 2), GOLD, shadow=False, width=3)
    for side in (-1, 1):
        solid(ctx, lambda c, s=side: (c.move_to(50, 28), c.curve_to(50 + 30 * s, 4, 50 + 36 * s, 26, 50, 28),
                                      c.close_path()), GOLD, shadow=False, width=3)


def goggles(ctx, colour=VIOLET):
    solid(ctx, lambda c: rounded_rect(c, 6, 34, 88, 34, 14), STEEL)
    for x in (12, 54):
        solid(ctx, lambda c, x=x: rounded_rect(c, x, 38, 34, 26, 11), colour, shadow=False)
    line(ctx, [(18, 44), (26, 44)], WHITE, width=4)
    line(ctx, [(60, 44), (68, 44)], WHITE, width=4)
    # The mesh: a fine grid across both lenses.
    ctx.set_source_rgba(*WHITE, 0.45)
    ctx.set_line_width(1.5)
    for x in range(16, 90, 8):
        ctx.move_to(x, 40)
        ctx.line_to(x, 62)
    ctx.stroke()


def pickaxe(ctx, colour=FOG):
    line(ctx, [(30, 84), (66, 30)], INK, width=14)
    line(ctx, [(30, 84), (66, 30)], RUST, width=8)
    solid(ctx, lambda c: (c.move_to(30, 18), c.curve_to(56, 6, 82, 16, 92, 40), c.curve_to(74, 28, 56, 24, 40, 30),
                          c.close_path()), colour)


def generator(ctx, colour=CYAN):
    solid(ctx, lambda c: rounded_rect(c, 14, 26, 72, 62, 8), STEEL)
    solid(ctx, lambda c: rounded_rect(c, 24, 12, 52, 18, 4), PANEL, shadow=False)
    solid(ctx, lambda c: rounded_rect(c, 26, 38, 48, 38, 6), darker(PANEL, 0.3), shadow=False)
    bolt(ctx, colour, cx=50, cy=57, s=0.42)



def wall(ctx, colour=AMBER, blocks=3):
    w = 90 / blocks
    for k in range(blocks):
        solid(ctx, lambda c, k=k: rounded_rect(c, 5 + k * w + 2, 36, w - 4, 44, 4), STEEL)
        line(ctx, [(5 + k * w + 8, 50), (5 + k * w + w - 8, 50)], colour, width=6)
    line(ctx, [(6, 30), (94, 30)], CYAN, width=3)


def drone(ctx, colour=STEEL):
    for x in (16, 84):
        line(ctx, [(x - 14, 22), (x + 14, 22)], INK, width=8)
        line(ctx, [(x - 13, 22), (x + 13, 22)], FOG, width=4)
        line(ctx, [(x, 24), (x, 40)], INK, width=5)
    line(ctx, [(16, 40), (84, 40)], INK, width=8)
    solid(ctx, lambda c: rounded_rect(c, 28, 32, 44, 28, 10), colour)
    solid(ctx, circle(ctx, 50, 48, 8), CYAN, shadow=False, width=3)
    line(ctx, [(40, 60), (36, 76)], INK, width=6)
    line(ctx, [(60, 60), (64, 76)], INK, width=6)


def plane(ctx, colour=STEEL):
    solid(ctx, lambda c: polygon(c, [(50, 6), (58, 22), (58, 40), (94, 60), (94, 68), (58, 58), (56, 80), (68, 88),
                                     (68, 94), (50, 90), (32, 94), (32, 88), (44, 80), (42, 58), (6, 68), (6, 60),
                                     (42, 40), (42, 22)]), colour)


def ram(ctx, colour=AMBER):
    """The battering ram's wave: a pushing front of arcs."""
    for k, r in enumerate((40, 28, 16)):
        ctx.set_source_rgb(*INK)
        ctx.set_line_width(13)
        ctx.arc(20, 50, r + 20, -0.9, 0.9)
        ctx.stroke()
        ctx.set_source_rgb(*lighter(colour, 0.2 * k))
        ctx.set_line_width(7)
        ctx.arc(20, 50, r + 20, -0.9, 0.9)
        ctx.stroke()


def emp(ctx, colour=VIOLET):
    solid(ctx, circle(ctx, 50, 50, 22), colour)
    for k in range(8):
        a = k * math.pi / 4
        line(ctx, [(50 + 30 * math.cos(a), 50 + 30 * math.sin(a)), (50 + 42 * math.cos(a), 50 + 42 * math.sin(a))],
             colour, width=6)
    bolt(ctx, WHITE, cx=50, cy=50, s=0.34, outline=False)


def skull(ctx, colour=WHITE):
    solid(ctx, lambda c: (c.arc(50, 44, 32, math.pi * 0.85, math.pi * 2.15), c.line_to(68, 84), c.line_to(32, 84),
                          c.close_path()), colour)
    for x in (38, 62):
        solid(ctx, circle(ctx, x, 46, 8), INK, outline=False, shadow=False)
    solid(ctx, lambda c: polygon(c, [(50, 56), (55, 66), (45, 66)]), INK, outline=False, shadow=False)


def walker(ctx, colour=RED):
    """An enemy's silhouette: head, shoulders, swinging legs."""
    solid(ctx, circle(ctx, 50, 22, 12), colour)
    solid(ctx, lambda c: rounded_rect(c, 34, 34, 32, 32, 8), colour)
    line(ctx, [(42, 64), (34, 90)], INK, width=12)
    line(ctx, [(58, 64), (66, 90)], INK, width=12)
    line(ctx, [(42, 64), (34, 90)], colour, width=6)
    line(ctx, [(58, 64), (66, 90)], colour, width=6)
    for x in (46, 54):
        solid(ctx, circle(ctx, x, 21, 2.5), AMBER, outline=False, shadow=False)


def slow(ctx, colour=CYAN):
    """A snowflake: enemies slowed."""
    for k in range(3):
        a = k * math.pi / 3
        p = [(50 + 40 * math.cos(a), 50 + 40 * math.sin(a)), (50 - 40 * math.cos(a), 50 - 40 * math.sin(a))]
        line(ctx, p, INK, width=14)
    for k in range(3):
        a = k * math.pi / 3
        p = [(50 + 40 * math.cos(a), 50 + 40 * math.sin(a)), (50 - 40 * math.cos(a), 50 - 40 * math.sin(a))]
        line(ctx, p, colour, width=7)
    solid(ctx, circle(ctx, 50, 50, 9), WHITE, shadow=False, width=3)


def infinity(ctx, colour=GOLD):
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    for width, col in ((16, INK), (8, colour)):
        ctx.move_to(50, 50)
        ctx.curve_to(66, 26, 92, 30, 92, 50)
        ctx.curve_to(92, 70, 66, 74, 50, 50)
        ctx.curve_to(34, 26, 8, 30, 8, 50)
        ctx.curve_to(8, 70, 34, 74, 50, 50)
        ctx.set_source_rgb(*col)
        ctx.set_line_width(width)
        ctx.stroke()


def pulse(ctx, colour=RED):
    heart(ctx, colour, s=0.9)
    line(ctx, [(14, 54), (36, 54), (44, 38), (54, 68), (62, 50), (86, 50)], WHITE, width=5)


def head(ctx, colour=SKIN, helmet=OLIVE):
    solid(ctx, lambda c: (c.arc(50, 50, 30, 0, 2 * math.pi)), colour)
    solid(ctx, lambda c: (c.arc(50, 44, 32, math.pi, 2 * math.pi), c.line_to(84, 46), c.line_to(16, 46),
                          c.close_path()), helmet, shadow=False)
    for x in (40, 60):
        solid(ctx, circle(ctx, x, 56, 3.5), INK, outline=False, shadow=False)
