"""The game's visual language in one place: the palette, stroke widths, corner radii and the
shadow rule every picture follows. docs/art.md explains them; change them here, not in a painter."""

# Colours as (r, g, b) in 0..1.
def hex_colour(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


INK = hex_colour("#0E121A")        # outlines and the shadow
NIGHT = hex_colour("#161C27")      # the deepest panel
PANEL = hex_colour("#222B3A")      # tiles, plates, buttons at rest
STEEL = hex_colour("#3A4658")      # rims, metal, locked things
FOG = hex_colour("#7D8AA0")        # secondary metal, disabled marks
WHITE = hex_colour("#F4F6FA")      # highlights and tint-ready icons
AMBER = hex_colour("#F2AA3C")      # the barrier, the primary accent, selection
GOLD = hex_colour("#FFCC40")       # tokens
SKY = hex_colour("#73BFFF")        # experience
LEAF = hex_colour("#5BD36B")       # batteries, energy that is full
CYAN = hex_colour("#56CCF2")       # electricity, the generator, shields
RED = hex_colour("#E5484D")        # damage, danger, courage
VIOLET = hex_colour("#A77BF3")     # the EMP and the mesh glasses
RUST = hex_colour("#B5653A")       # explosions, rockets
SKIN = hex_colour("#E0A878")       # Jack's and Matt's faces
OLIVE = hex_colour("#5F6B3A")      # Jack's fatigues

# Strokes in units of a 100-unit picture box: the outline of every shape, the inner detail lines.
OUTLINE = 5.0
DETAIL = 3.0
# Corner radii as shares of the shorter side: icon tiles, buttons and plates, popups.
RADIUS_TILE = 0.18
RADIUS_BUTTON = 0.22
RADIUS_BOX = 0.10
# The shadow: the shape again in INK at this opacity, shifted straight down by this share of the
# box, drawn under the shape; no blur, so it stays crisp at every size.
SHADOW_ALPHA = 0.45
SHADOW_DROP = 0.035


def lighter(c, k=0.35):
    return tuple(v + (1 - v) * k for v in c)


def darker(c, k=0.35):
    return tuple(v * (1 - k) for v in c)
