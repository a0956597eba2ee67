"""Every picture the game names, by the resource path the code asks for: a painter and a size for
each. Names that the shipped documents give (upgrade, perk, gear and bonus icons) are read from
GameData.json, so a new record there gets its picture, or the generator says which it cannot draw."""
import json
import math
import os

import glyphs as g
from faces import bar, face, tab
from style import (AMBER, CYAN, FOG, GOLD, INK, LEAF, NIGHT, OLIVE, PANEL, RADIUS_BOX, RADIUS_BUTTON, RADIUS_TILE,
                   RED, RUST, SKIN, SKY, STEEL, VIOLET, WHITE, darker, lighter)

ICON = 128
TILE_ICON = 128
FACE = 96

# --- subjects and their modifiers, the vocabulary of the upgrade, perk and gear icons ---

SUBJECTS = {
    "gun": lambda c: g.pistol(c), "rifle": lambda c: g.rifle(c), "rocket": lambda c: g.rocket(c),
    "ammo": lambda c: g.bullet(c), "explosion": lambda c: g.grenade(c), "grenade": lambda c: g.grenade(c),
    "emp": lambda c: g.grenade(c, colour=STEEL, band=VIOLET), "mesh": lambda c: g.goggles(c),
    "mining": lambda c: g.pickaxe(c), "generator": lambda c: g.generator(c), "battery": lambda c: g.battery(c),
    "batteries": lambda c: g.battery(c), "jack": lambda c: g.head(c), "barrier": lambda c: g.wall(c),
    "shock": lambda c: g.bolt(c, CYAN), "drone": lambda c: g.drone(c), "ram": lambda c: g.ram(c),
    "empfield": lambda c: g.emp(c), "air": lambda c: g.plane(c), "enemy": lambda c: g.walker(c),
    "reload": lambda c: g.magazine(c), "energy": lambda c: g.bolt(c, CYAN), "critical": lambda c: g.crosshair(c),
    "adrenaline": lambda c: g.pulse(c), "experience": lambda c: g.experience(c), "tokens": lambda c: g.coin(c),
    "no": lambda c: g.magazine(c), "infinite": None, "ability": lambda c: g.star(c, AMBER),
    "ion": lambda c: g.battery(c, CYAN), "courage": lambda c: g.crate(c, RUST, mark=None),
}

MODIFIERS = {
    "damage": lambda c: g.burst(c), "clip": lambda c: g.magazine(c), "critical": lambda c: g.crosshair(c),
    "stock": lambda c: g.stack(c), "radius": lambda c: g.rings(c), "pushback": lambda c: g.push(c),
    "rate": lambda c: g.chevrons(c), "reload": lambda c: g.refresh(c), "hotzone": lambda c: g.rings(c, AMBER),
    "time": lambda c: g.clock(c), "charge": lambda c: g.arrow_up(c), "drain": lambda c: g.arrow_down(c),
    "capacity": lambda c: g.battery(c), "speed": lambda c: g.chevrons(c), "wallet": lambda c: g.coin(c),
    "depletion": lambda c: g.arrow_down(c), "recovery": lambda c: g.refresh(c), "energy": lambda c: g.bolt(c),
    "price": lambda c: g.coin(c), "experience": lambda c: g.experience(c), "tokens": lambda c: g.coin(c),
    "adrenaline": lambda c: g.pulse(c), "health": lambda c: g.heart(c), "ammo": lambda c: g.bullet(c),
    "range": lambda c: g.rings(c), "width": lambda c: g.widen(c), "push": lambda c: g.push(c),
    "cooldown": lambda c: g.clock(c), "duration": lambda c: g.hourglass(c), "boost": lambda c: g.arrow_up(c),
    "slowdown": lambda c: g.slow(c), "hp": lambda c: g.heart(c), "fail": lambda c: g.check(c),
    "power": lambda c: g.burst(c), "box": lambda c: g.heart(c), "battery": None, "grenade": None,
}

# Icons whose two words do not split into a subject and a modifier.
WHOLE = {
    "infinite-gun": ("gun", lambda c: g.infinity(c)), "infinite-rifle": ("rifle", lambda c: g.infinity(c)),
    "no-fail-reload": ("reload", lambda c: g.check(c)), "explosion-grenade": ("explosion", None),
    "emp-grenade": ("emp", None), "courage-box": ("courage", lambda c: g.heart(c)), "ion-battery": ("ion", None),
    "energy-capacity": ("energy", lambda c: g.arrow_up(c)),
}


def icon_parts(name):
    if name in WHOLE:
        subject, modifier = WHOLE[name]
        return SUBJECTS[subject], modifier
    parts = name.split("-")
    if len(parts) != 2 or parts[0] not in SUBJECTS or parts[1] not in MODIFIERS:
        raise KeyError(f"no glyphs for the icon name {name!r}: add it to tools/art/catalogue.py")
    return SUBJECTS[parts[0]], MODIFIERS[parts[1]]


def badged(subject, modifier):
    """The subject large and centred a little up-left, the modifier as a badge bottom-right."""
    def paint(ctx, w, h):
        ctx.scale(w / 100, h / 100)
        ctx.save()
        if modifier:
            ctx.translate(4, 4)
            ctx.scale(0.8, 0.8)
        subject(ctx)
        ctx.restore()
        if modifier:
            ctx.save()
            ctx.translate(54, 54)
            ctx.scale(0.44, 0.44)
            g.solid(ctx, g.circle(ctx, 50, 50, 50), NIGHT, width=7)
            ctx.translate(12, 12)
            ctx.scale(0.76, 0.76)
            modifier(ctx)
            ctx.restore()
    return paint


def plated(inner, selected):
    """An icon on its round plate: dark with a steel rim at rest, amber with a white rim and a
    check when selected, so the two differ by shape as well as by colour."""
    def paint(ctx, w, h):
        ctx.save()
        ctx.scale(w / 100, h / 100)
        g.solid(ctx, g.circle(ctx, 50, 50, 46), AMBER if selected else PANEL, width=4)
        ctx.set_line_width(4)
        ctx.set_source_rgb(*(WHITE if selected else STEEL))
        ctx.arc(50, 50, 40, 0, 2 * math.pi)
        ctx.stroke()
        ctx.restore()
        ctx.save()
        ctx.translate(w * 0.16, h * 0.16)
        inner(ctx, w * 0.68, h * 0.68)
        ctx.restore()
        if selected:
            ctx.save()
            ctx.scale(w / 100, h / 100)
            ctx.translate(66, 0)
            ctx.scale(0.34, 0.34)
            g.check(ctx)
            ctx.restore()
    return paint


def haloed(inner):
    """The lit form of an upgrade icon: the same icon over a soft white halo."""
    def paint(ctx, w, h):
        ctx.save()
        ctx.scale(w / 100, h / 100)
        for r, a in ((48, 0.18), (40, 0.25), (32, 0.3)):
            ctx.set_source_rgba(*WHITE, a)
            ctx.arc(50, 50, r, 0, 2 * math.pi)
            ctx.fill()
        ctx.restore()
        inner(ctx, w, h)
    return paint


def glyph(fn, pad=0.06):
    def paint(ctx, w, h):
        ctx.translate(w * pad, h * pad)
        ctx.scale(w * (1 - 2 * pad) / 100, h * (1 - 2 * pad) / 100)
        fn(ctx)
    return paint


def faced(style="raised", radius=RADIUS_BUTTON, **kw):
    def paint(ctx, w, h):
        return face(ctx, w, int(w * radius), style, **kw)
    return paint


def bonus(mark):
    return badged(mark, lambda c: g.plus(c))


# --- larger pictures ---

def portrait(who, active):
    def paint(ctx, w, h):
        ctx.scale(w / 100, h / 100)
        g.solid(ctx, lambda c: g.rounded_rect(c, 3, 3, 94, 94, 12), darker(SKY, 0.5) if who == "jack" else
                darker(VIOLET, 0.5), width=3)
        ctx.save()
        ctx.rectangle(3, 3, 94, 94)
        ctx.clip()
        # Shoulders and fatigues.
        g.solid(ctx, lambda c: (c.move_to(8, 104), c.curve_to(10, 70, 90, 70, 92, 104), c.close_path()),
                OLIVE if who == "jack" else STEEL)
        g.solid(ctx, lambda c: g.rounded_rect(c, 42, 58, 16, 16, 4), SKIN, shadow=False)
        g.solid(ctx, lambda c: (c.arc(50, 42, 22, 0, 2 * math.pi)), SKIN)
        if who == "jack":
            # Helmet with a strap.
            g.solid(ctx, lambda c: (c.arc(50, 38, 25, math.pi, 2 * math.pi), c.line_to(77, 40), c.line_to(23, 40),
                                    c.close_path()), OLIVE, shadow=False)
            g.line(ctx, [(28, 40), (34, 58)], INK, width=2.5)
            g.line(ctx, [(72, 40), (66, 58)], INK, width=2.5)
        else:
            # Matt at the radio: cap and headset.
            g.solid(ctx, lambda c: (c.arc(50, 36, 23, math.pi, 2 * math.pi), c.line_to(80, 36), c.line_to(27, 36),
                                    c.close_path()), darker(STEEL, 0.2), shadow=False)
            g.line(ctx, [(27, 46), (27, 30), (50, 16), (73, 30), (73, 46)], INK, width=3)
            g.solid(ctx, lambda c: g.rounded_rect(c, 22, 40, 10, 14, 3), INK, outline=False, shadow=False)
            g.line(ctx, [(27, 52), (40, 58)], INK, width=2.5)
        for x in (42, 58):
            g.solid(ctx, g.circle(ctx, x, 45, 2.6), INK, outline=False, shadow=False)
        g.line(ctx, [(44, 55), (56, 55)], darker(SKIN, 0.5), width=2.2)
        ctx.restore()
        if not active:
            g.rounded_rect(ctx, 3, 3, 94, 94, 12)
            ctx.set_source_rgba(*NIGHT, 0.55)
            ctx.fill()
    return paint


def logo(ctx, w, h):
    """The game's name in block letters built from the barrier's wall blocks, over a sight."""
    ctx.scale(w / 260, h / 110)
    ctx.set_source_rgba(*CYAN, 0.8)
    ctx.set_line_width(4)
    ctx.arc(130, 55, 48, 0, 2 * math.pi)
    ctx.stroke()
    for a, b in (((130, 0), (130, 20)), ((130, 90), (130, 110)), ((70, 55), (86, 55)), ((174, 55), (190, 55))):
        g.line(ctx, [a, b], CYAN, width=4)
    # Letters as polygons on a 40 x 60 grid: V E X A.
    letters = [
        [(0, 0), (12, 0), (20, 40), (28, 0), (40, 0), (26, 60), (14, 60)],
        [(0, 0), (40, 0), (40, 12), (13, 12), (13, 24), (34, 24), (34, 36), (13, 36), (13, 48), (40, 48), (40, 60),
         (0, 60)],
        [(0, 0), (13, 0), (20, 18), (27, 0), (40, 0), (27, 30), (40, 60), (27, 60), (20, 42), (13, 60), (0, 60),
         (13, 30)],
        [(14, 0), (26, 0), (40, 60), (28, 60), (25, 46), (15, 46), (12, 60), (0, 60)],
    ]
    for k, pts in enumerate(letters):
        x0 = 22 + k * 56
        ctx.save()
        ctx.translate(x0, 25)
        g.solid(ctx, lambda c, pts=pts: g.polygon(c, pts), AMBER)
        ctx.restore()
    ctx.save()
    ctx.translate(22 + 3 * 56, 25)
    g.solid(ctx, lambda c: g.polygon(c, [(17, 22), (23, 22), (24, 34), (16, 34)]), INK, outline=False, shadow=False)
    ctx.restore()


def spinner_plane(k):
    def paint(ctx, w, h):
        ctx.scale(w / 100, h / 100)
        ctx.set_line_cap(1)
        for i in range(3):
            a0 = i * 2 * math.pi / 3 + k * 0.6
            for width, col in ((12, INK), (6, (CYAN, AMBER, WHITE)[k - 1])):
                ctx.set_source_rgb(*col)
                ctx.set_line_width(width)
                ctx.arc(50, 50, 42, a0, a0 + 1.2)
                ctx.stroke()
    return paint


def toggle_track(on):
    def paint(ctx, w, h):
        bar(ctx, w, h, fill=on)
        ctx.set_source_rgba(1, 1, 1, 1)
        # The on state shows a check line, the off state a ring: told apart by shape too.
        if on:
            ctx.set_line_width(h * 0.1)
            ctx.move_to(w * 0.2, h * 0.5)
            ctx.line_to(w * 0.27, h * 0.65)
            ctx.line_to(w * 0.38, h * 0.35)
            ctx.stroke()
        else:
            ctx.set_line_width(h * 0.08)
            ctx.arc(w * 0.75, h * 0.5, h * 0.17, 0, 2 * math.pi)
            ctx.stroke()
        return 0
    return paint


def selection_frame(ctx, w, h):
    s = w
    g.rounded_rect(ctx, 4, 4, s - 8, s - 8, s * 0.14)
    ctx.set_line_width(7)
    ctx.set_source_rgb(*AMBER)
    ctx.stroke()
    # Corner brackets, so the frame reads without its colour.
    ctx.set_source_rgb(*WHITE)
    ctx.set_line_width(4)
    for cx, cy, dx, dy in ((12, 12, 1, 1), (s - 12, 12, -1, 1), (12, s - 12, 1, -1), (s - 12, s - 12, -1, -1)):
        ctx.move_to(cx, cy + dy * 18)
        ctx.line_to(cx, cy)
        ctx.line_to(cx + dx * 18, cy)
        ctx.stroke()
    return int(s * 0.3)


def weapon_button(fn, pressed):
    def paint(ctx, w, h):
        ctx.save()
        ctx.scale(w / 100, h / 100)
        g.solid(ctx, lambda c: g.rounded_rect(c, 3, 3, 94, 94, 16), darker(PANEL, 0.2) if pressed else PANEL,
                width=3)
        if pressed:
            ctx.set_source_rgb(*AMBER)
            ctx.set_line_width(5)
            g.rounded_rect(ctx, 8, 8, 84, 84, 12)
            ctx.stroke()
            # The open selector: a small caret under the weapon says the list is showing.
            g.solid(ctx, lambda c: g.polygon(c, [(40, 80), (60, 80), (50, 90)]), AMBER, shadow=False, width=2)
        ctx.restore()
        ctx.save()
        ctx.translate(w * 0.08, h * (0.06 if pressed else 0.1))
        ctx.scale(w * 0.84 / 100, h * 0.84 / 100)
        fn(ctx)
        ctx.restore()
    return paint


def loading_screen(ctx, w, h):
    """Behind the loading text: the road to the barrier at dusk."""
    import cairo
    sky = cairo.LinearGradient(0, 0, 0, h)
    sky.add_color_stop_rgb(0, *darker(SKY, 0.75))
    sky.add_color_stop_rgb(0.55, *darker(AMBER, 0.55))
    sky.add_color_stop_rgb(0.56, *darker(OLIVE, 0.55))
    sky.add_color_stop_rgb(1, *darker(OLIVE, 0.8))
    ctx.set_source(sky)
    ctx.paint()
    ctx.set_source_rgb(*darker(STEEL, 0.3))
    g.polygon(ctx, [(w * 0.42, h * 0.56), (w * 0.58, h * 0.56), (w * 0.95, h), (w * 0.05, h)])
    ctx.fill()
    for k in range(6):
        y0 = h * (0.6 + 0.07 * k)
        ctx.set_source_rgba(*AMBER, 0.6)
        ctx.rectangle(w * 0.495, y0, w * 0.01, h * 0.03)
        ctx.fill()
    ctx.save()
    ctx.translate(w * 0.1, h * 0.42)
    ctx.scale(w * 0.8 / 100, h * 0.2 / 100)
    g.wall(ctx)
    ctx.restore()


# --- the menu's scenery ---

def scenery_generator(ctx, w, h):
    ctx.scale(w / 100, h / 160)
    g.solid(ctx, lambda c: g.rounded_rect(c, 10, 40, 80, 116, 8), STEEL)
    g.solid(ctx, lambda c: g.rounded_rect(c, 22, 20, 56, 24, 4), PANEL)
    for k in range(4):
        g.line(ctx, [(20, 60 + k * 12), (80, 60 + k * 12)], darker(STEEL, 0.4), width=3)
    g.solid(ctx, g.circle(ctx, 50, 122, 18), darker(PANEL, 0.3))
    g.bolt(ctx, CYAN, cx=50, cy=122, s=0.32)
    g.line(ctx, [(86, 100), (100, 100)], INK, width=6)


def scenery_wires(ctx, w, h):
    for y, col in ((0.35, INK), (0.65, darker(STEEL, 0.2))):
        ctx.move_to(0, h * y)
        for k in range(1, 9):
            ctx.curve_to(w * (k - 0.7) / 8, h * (y + 0.25), w * (k - 0.3) / 8, h * (y + 0.25), w * k / 8, h * y)
        ctx.set_source_rgb(*col)
        ctx.set_line_width(h * 0.18)
        ctx.stroke()


def scenery_turret(ctx, w, h):
    ctx.scale(w / 100, h / 100)
    g.solid(ctx, lambda c: g.rounded_rect(c, 30, 60, 40, 34, 4), STEEL)
    g.solid(ctx, lambda c: g.rounded_rect(c, 20, 34, 52, 30, 10), FOG)
    g.solid(ctx, lambda c: g.rounded_rect(c, 4, 42, 24, 10, 3), darker(STEEL, 0.2))
    g.solid(ctx, g.circle(ctx, 52, 48, 6), CYAN, shadow=False, width=2)


def scenery_electricity(ctx, w, h):
    """The fence's live wire: a zigzag arc along a cable, seamless end to end."""
    ctx.set_source_rgb(*darker(STEEL, 0.2))
    ctx.rectangle(0, h * 0.42, w, h * 0.16)
    ctx.fill()
    for width, col, alpha in ((h * 0.34, CYAN, 0.35), (h * 0.12, WHITE, 1.0)):
        ctx.move_to(0, h * 0.5)
        steps = 40
        for k in range(1, steps + 1):
            y = h * (0.5 + (0.32 if k % 2 else -0.32) * (0.5 + 0.5 * math.sin(k * 1.7)))
            ctx.line_to(w * k / steps, y if k < steps else h * 0.5)
        ctx.set_source_rgba(*col, alpha)
        ctx.set_line_width(width)
        ctx.set_line_join(1)
        ctx.stroke()


def scenery_drones(ctx, w, h):
    for k, x in enumerate((0.2, 0.5, 0.8)):
        ctx.save()
        ctx.translate(w * x - h * 0.5, h * (0.05 + 0.1 * (k % 2)))
        ctx.scale(h / 100, h * 0.85 / 100)
        g.drone(ctx)
        ctx.restore()


def backstage_scene(ctx, w, h):
    """Behind the main menu: the road to the barrier at dusk, the ruins on the horizon, the barrier's
    three blocks across the road where the menu's scenery (generator, guns, wires) stands."""
    import cairo
    horizon = 0.42 * h
    sky = cairo.LinearGradient(0, 0, 0, horizon)
    sky.add_color_stop_rgb(0, *darker(SKY, 0.82))
    sky.add_color_stop_rgb(0.7, *darker(VIOLET, 0.7))
    sky.add_color_stop_rgb(1, *darker(AMBER, 0.35))
    ctx.set_source(sky)
    ctx.rectangle(0, 0, w, horizon)
    ctx.fill()
    # Ruins on the horizon: broken blocks of a city, a step darker than the sky.
    heights = [0.05, 0.09, 0.04, 0.12, 0.07, 0.03, 0.1, 0.06, 0.08, 0.04, 0.11, 0.05]
    for k, hh in enumerate(heights):
        x0 = w * k / len(heights)
        ctx.set_source_rgb(*darker(STEEL, 0.7))
        ctx.rectangle(x0, horizon - hh * h, w / len(heights) * 0.86, hh * h + 1)
        ctx.fill()
        if k % 3 == 1:
            ctx.set_source_rgba(*AMBER, 0.7)
            ctx.rectangle(x0 + w * 0.02, horizon - hh * h * 0.6, w * 0.012, h * 0.008)
            ctx.fill()
    ground = cairo.LinearGradient(0, horizon, 0, h)
    ground.add_color_stop_rgb(0, *darker(OLIVE, 0.55))
    ground.add_color_stop_rgb(1, *darker(RUST, 0.72))
    ctx.set_source(ground)
    ctx.rectangle(0, horizon, w, h - horizon)
    ctx.fill()
    # The road, narrowing to the horizon, with its dashed centre line.
    ctx.set_source_rgb(*darker(STEEL, 0.45))
    g.polygon(ctx, [(w * 0.46, horizon), (w * 0.54, horizon), (w * 0.98, h), (w * 0.02, h)])
    ctx.fill()
    for k in range(9):
        t0, t1 = (k + 0.2) / 9, (k + 0.6) / 9
        y0, y1 = horizon + (h - horizon) * t0 ** 1.6, horizon + (h - horizon) * t1 ** 1.6
        half0, half1 = w * (0.004 + 0.01 * t0), w * (0.004 + 0.01 * t1)
        ctx.set_source_rgba(*AMBER, 0.55)
        g.polygon(ctx, [(w / 2 - half0, y0), (w / 2 + half0, y0), (w / 2 + half1, y1), (w / 2 - half1, y1)])
        ctx.fill()
    # The barrier across the road: three blocks, the same as in the battle.
    top, bottom = 0.6 * h, 0.69 * h
    for k in range(3):
        x0, x1 = w * (0.04 + 0.31 * k), w * (0.33 + 0.31 * k)
        g.solid(ctx, lambda c, x0=x0, x1=x1: g.rounded_rect(c, x0, top, x1 - x0, bottom - top, 4), STEEL, width=2)
        ctx.set_source_rgb(*AMBER)
        ctx.rectangle(x0 + 4, top + (bottom - top) * 0.55, x1 - x0 - 8, (bottom - top) * 0.12)
        ctx.fill()
        for r in range(4):
            ctx.set_source_rgba(*darker(STEEL, 0.4), 0.8)
            ctx.rectangle(x0 + (x1 - x0) * (0.12 + 0.25 * r), top + 3, 3, bottom - top - 6)
            ctx.fill()
    # The deck behind it where the player stands.
    ctx.set_source_rgb(*darker(PANEL, 0.2))
    ctx.rectangle(0, bottom + 2, w, h - bottom)
    ctx.fill()
    # Two lamps at the road's sides, their pools of light on the ground.
    for x in (0.16, 0.84):
        glow = cairo.RadialGradient(w * x, 0.55 * h, 1, w * x, 0.55 * h, w * 0.22)
        glow.add_color_stop_rgba(0, *lighter(AMBER, 0.4), 0.45)
        glow.add_color_stop_rgba(1, *AMBER, 0.0)
        ctx.set_source(glow)
        ctx.paint()
        g.line(ctx, [(w * x, 0.6 * h), (w * x, 0.46 * h), (w * (x + (0.05 if x < 0.5 else -0.05)), 0.45 * h)], INK,
               width=3)


def distortion(ctx, w, h):
    """Scan lines for the glitch material's picture."""
    for y in range(0, h, 4):
        ctx.set_source_rgba(1, 1, 1, 0.5 if (y // 4) % 2 else 0.2)
        ctx.rectangle(0, y, w, 2)
        ctx.fill()


def build(data_root):
    """The whole catalogue: resource path -> (width, height, painter)."""
    pictures = {}

    def add(path, w, h, paint):
        pictures[path] = (w, h, paint)

    # Resources and marks, white-filled where the screen tints them.
    tinted = {"Exp": g.experience, "Experience": g.experience, "Tokens": g.coin, "Batteries": g.battery,
              "Courage": g.courage, "Level": g.experience}
    for name, fn in tinted.items():
        add("Hud/Icons/" + name, ICON, ICON, glyph(lambda c, fn=fn: fn(c, WHITE)))
    add("Menu/Icons/Experience", ICON, ICON, glyph(g.experience))
    add("Menu/Icons/Tokens", ICON, ICON, glyph(g.coin))
    add("Menu/Icons/Batteries", ICON, ICON, glyph(g.battery))
    add("Menu/Icons/Courage", ICON, ICON, glyph(g.courage))
    add("Menu/Icons/Level", ICON, ICON, glyph(lambda c: g.star(c, AMBER)))
    add("Menu/Icons/Lock", ICON, ICON, glyph(g.padlock))
    add("Menu/Icons/Attention", ICON, ICON, glyph(g.exclamation))
    add("UI/Icons/Gun", ICON, ICON, glyph(g.pistol))
    add("UI/Icons/GunIcon", ICON, ICON, glyph(g.pistol))
    add("UI/Icons/Grenade", ICON, ICON, glyph(g.grenade))
    add("UI/Icons/GrenadeEMP", ICON, ICON, glyph(lambda c: g.grenade(c, STEEL, VIOLET)))
    add("Hud/PerkSlotFilled", ICON, ICON, faced("flat", RADIUS_TILE, notch="selected"))

    # The weapon selector.
    weapons = {"Gun": g.pistol, "Rifle": g.rifle, "Rocket": g.rocket_launcher}
    for name, fn in weapons.items():
        add("Hud/Weapons/" + name, ICON, ICON, weapon_button(fn, False))
        add("Hud/Weapons/" + name + "Pressed", ICON, ICON, weapon_button(fn, True))
    add("Hud/Weapons/FrameSelected", ICON, ICON, selection_frame)

    # The speakers.
    for who in ("Jack", "Matt"):
        add(f"Hud/Portraits/{who}Active", 180, 220, portrait(who.lower(), True))
        add(f"Hud/Portraits/{who}Inactive", 180, 220, portrait(who.lower(), False))

    # Faces: buttons, tabs, tiles, plates.
    for name in ("Primary", "Play", "Ok", "Upgrade", "Equip", "Refill", "CourageBox", "Bonus", "Settings",
                 "Profile", "Credits", "Back"):
        add("Menu/Buttons/" + name, FACE, FACE, faced("raised"))
    add("Menu/Buttons/Cancel", FACE, FACE, faced("outline"))
    for kind, radius in (("Main", RADIUS_BUTTON), ("Sub", RADIUS_TILE)):
        for state in ("on", "off"):
            add(f"Menu/Tabs/{kind}-{state}", FACE, FACE,
                lambda c, w, h, r=radius, on=(state == "on"): tab(c, w, int(w * r), on))
    add("Menu/Popups/Box", FACE, FACE, faced("flat", RADIUS_BOX * 1.5))
    add("Menu/NameInput/Field", FACE, FACE, faced("sunk", RADIUS_TILE))
    add("Menu/Upgrades/Tile", FACE, FACE, faced("flat", RADIUS_TILE))
    add("Menu/Upgrades/TileLock", FACE, FACE, faced("flat", RADIUS_TILE, stripes=True))
    add("Menu/Upgrades/LineLock", FACE, FACE, faced("flat", RADIUS_TILE, stripes=True))
    add("Menu/Upgrades/Param", FACE, FACE, faced("flat", RADIUS_TILE))
    add("Menu/Upgrades/Param-pressed", FACE, FACE, faced("flat", RADIUS_TILE, notch="selected"))
    add("Menu/Upgrades/Param-maxed", FACE, FACE, faced("flat", RADIUS_TILE, notch="maxed"))
    add("Menu/Upgrades/Param-maxed-pressed", FACE, FACE, faced("flat", RADIUS_TILE, notch="selected"))
    add("Menu/Upgrades/ParamLock", FACE, FACE, faced("flat", RADIUS_TILE, stripes=True))
    add("Menu/Upgrades/ParamLock-pressed", FACE, FACE, faced("flat", RADIUS_TILE, stripes=True, notch="selected"))
    add("Menu/BattleGear/Tile", FACE, FACE, faced("flat", RADIUS_TILE))
    add("Menu/BattleGear/Tile-selected", FACE, FACE, faced("flat", RADIUS_TILE, notch="selected"))
    add("Menu/BattleGear/TileLock", FACE, FACE, faced("flat", RADIUS_TILE, stripes=True))
    add("Menu/BattleGear/TileLock-pressed", FACE, FACE, faced("flat", RADIUS_TILE, stripes=True, notch="selected"))
    add("Menu/BattleGear/EquipBG", FACE, FACE, faced("sunk", RADIUS_TILE))
    add("Menu/BattleGear/Full", FACE, FACE, faced("flat", RADIUS_TILE, notch="maxed"))
    add("Menu/BattleGear/Check", ICON, ICON, glyph(lambda c: g.check(c, WHITE)))
    add("Menu/Perks/Plate-off", FACE, FACE, faced("flat", RADIUS_TILE))
    add("Menu/Perks/Plate-on", FACE, FACE, faced("raised", RADIUS_TILE, notch="selected"))
    add("Menu/Header/LevelBar", 64, 32, lambda c, w, h: bar(c, w, h, fill=False))
    add("Menu/Header/LevelFill", 64, 32, lambda c, w, h: bar(c, w, h, fill=True))
    add("UI/Toggle/TrackOn", 128, 64, toggle_track(True))
    add("UI/Toggle/TrackOff", 128, 64, toggle_track(False))
    add("UI/Toggle/On", 128, 64, toggle_track(True))
    add("UI/Toggle/Off", 128, 64, toggle_track(False))
    add("UI/Distortion", 64, 64, distortion)
    add("Menu/Logo", 520, 220, logo)
    add("Loading/Backdrop", 360, 640, loading_screen)
    for k in (1, 2, 3):
        add(f"Menu/Activity/Plane{k}", ICON, ICON, spinner_plane(k))

    # The menu's scenery (drawn at the sizes the menu gives them).
    add("Menu/Backstage/Scene", 360, 640, backstage_scene)
    add("Menu/Backstage/Generator", 100, 160, scenery_generator)
    add("Menu/Backstage/Wires", 600, 24, scenery_wires)
    add("Menu/Backstage/FenceGun1", 90, 90, scenery_turret)
    add("Menu/Backstage/FenceGun2", 90, 90, scenery_turret)
    add("Menu/Backstage/FenceElectricity", 600, 30, scenery_electricity)
    add("Menu/Backstage/FenceGunsWires", 420, 16, scenery_wires)
    add("Menu/Backstage/Drones", 300, 60, scenery_drones)

    # Records of the shipped documents.
    with open(os.path.join(data_root, "GameData", "GameData.json"), encoding="utf-8") as f:
        game = json.load(f)["GameData"]
    for group in game.get("UpgradeData", []):
        for obj in group.get("upgradeObjects", []):
            for p in obj.get("upgradeParams", []):
                if p.get("icon"):
                    subject, modifier = icon_parts(p["icon"])
                    paint = badged(subject, modifier)
                    add("Menu/Icons/Upgrades/" + p["icon"], TILE_ICON, TILE_ICON, paint)
                    add("Menu/Icons/Upgrades/" + p["icon"] + "-selected", TILE_ICON, TILE_ICON, haloed(paint))
    for key in ("PerksData", "BattleGearData"):
        for record in game.get(key, []):
            if not record.get("sprite"):
                continue
            subject, modifier = icon_parts(record["sprite"])
            inner = badged(subject, modifier)
            add("Menu/Icons/" + ("Perks/" if key == "PerksData" else "BattleGear/") + record["sprite"], TILE_ICON,
                TILE_ICON, plated(inner, False))
            if record.get("selectedSprite"):
                add("Menu/Icons/" + ("Perks/" if key == "PerksData" else "BattleGear/") + record["selectedSprite"],
                    TILE_ICON, TILE_ICON, plated(inner, True))
    bonus_marks = {"tokens": g.coin, "experience": g.experience, "exp": g.experience, "batteries": g.battery,
                   "courage": g.courage, "explosion-grenade": g.grenade,
                   "emp-grenade": lambda c: g.grenade(c, STEEL, VIOLET), "perk": g.gift}
    names = {r["sprite"] for r in game.get("BonusesData", []) if r.get("sprite")} | {"ic-exp", "ic-bonus-tokens"}
    for name in sorted(names):
        key = name.removeprefix("ic-bonus-").removeprefix("ic-")
        if key not in bonus_marks:
            raise KeyError(f"no glyph for the bonus icon {name!r}: add it to tools/art/catalogue.py")
        add("Menu/Icons/Bonuses/" + name, TILE_ICON, TILE_ICON, bonus(bonus_marks[key]))
    return pictures
