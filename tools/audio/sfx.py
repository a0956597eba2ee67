"""The sound effects, synthesised: layered noise bands, pitch-dropping sines, FM bells, saturation
and a small convolution room. Every clip has its own fixed seed; loops are rendered over three
periods and the middle one is kept, so their ends meet without a seam."""
import zlib

import numpy as np
from scipy import signal

RATE = 48000


def rng_for(name):
    return np.random.default_rng(zlib.crc32(name.encode()))


def t_of(d):
    return np.arange(int(d * RATE)) / RATE


def band(x, lo, hi, order=2):
    nyq = RATE / 2
    lo = max(lo, 10) / nyq
    hi = min(hi, nyq * 0.95) / nyq
    sos = signal.butter(order, [lo, hi], btype="band", output="sos")
    return signal.sosfilt(sos, x)


def lowpass(x, f, order=2):
    return signal.sosfilt(signal.butter(order, min(f, RATE * 0.45) / (RATE / 2), output="sos"), x)


def highpass(x, f, order=2):
    return signal.sosfilt(signal.butter(order, f / (RATE / 2), btype="high", output="sos"), x)


def decay(d, tau, attack=0.002):
    t = t_of(d)
    env = np.exp(-t / tau)
    a = max(1, int(attack * RATE))
    env[:a] *= np.linspace(0, 1, a)
    return env


def fade_out(x, d=0.01):
    n = min(len(x), int(d * RATE))
    if n > 0:
        x[-n:] *= np.linspace(1, 0, n)
    return x


def sweep(f0, f1, d, curve=6.0):
    """A sine whose pitch falls (or rises) exponentially from f0 to f1."""
    t = t_of(d)
    f = f1 + (f0 - f1) * np.exp(-t * curve / d)
    return np.sin(2 * np.pi * np.cumsum(f) / RATE)


def tone(f, d, shape="sine"):
    t = t_of(d)
    ph = 2 * np.pi * f * t
    if shape == "square":
        return np.sign(np.sin(ph)) * 0.6
    if shape == "saw":
        return 2 * ((f * t) % 1.0) - 1
    return np.sin(ph)


def bell(f, d, ratio=1.4, index=3.0, tau=0.4):
    t = t_of(d)
    env = decay(d, tau)
    return np.sin(2 * np.pi * f * t + index * env * np.sin(2 * np.pi * f * ratio * t)) * env


def sat(x, drive=2.0):
    return np.tanh(x * drive) / np.tanh(drive)


def room(x, size=0.25, wet=0.25, seed=7):
    r = np.random.default_rng(seed)
    n = int(size * RATE)
    ir = r.standard_normal(n) * np.exp(-np.arange(n) / (n / 6.0))
    ir = lowpass(ir, 5000)
    ir /= np.sqrt(np.sum(ir ** 2))
    y = np.zeros(len(x) + n)
    conv = signal.fftconvolve(x, ir)
    y[: len(conv)] = conv[: len(y)]
    out = np.zeros(len(x) + n)
    out[: len(x)] += x
    return out * (1 - wet) + y * wet


def pad(x, d):
    n = int(d * RATE)
    if len(x) >= n:
        return fade_out(x[:n].copy(), 0.02)
    return np.concatenate([x, np.zeros(n - len(x))])


def mix(*parts):
    n = max(len(p) for p in parts)
    out = np.zeros(n)
    for p in parts:
        out[: len(p)] += p
    return out


def at(x, offset):
    return np.concatenate([np.zeros(int(offset * RATE)), x])


def norm(x, peak=0.8):
    m = np.max(np.abs(x))
    return x * (peak / m) if m > 0 else x


def loop3(make, period):
    """Renders three periods and keeps the middle one: the tail of the first runs into it and its
    own tail runs into the third, so the kept period loops seamlessly."""
    n = int(period * RATE)
    whole = make(3 * period)
    return whole[n : 2 * n]


# ----- building blocks of the game's sounds ---------------------------------------------------

def gunshot(r, body=140, crack=3000, d=0.45, drive=3.0):
    nz = r.standard_normal(int(d * RATE))
    crack_l = band(nz, crack * 0.6, crack * 2.5) * decay(d, 0.02)
    boom = sweep(body * 2.5, body * 0.6, d, 9) * decay(d, 0.09)
    tail = band(nz, 300, 2000) * decay(d, 0.12) * 0.5
    return room(sat(crack_l * 1.2 + boom + tail, drive), 0.3, 0.2)


def explosion(r, d=1.6, low=60, bright=1.0):
    nz = r.standard_normal(int(d * RATE))
    rumble = lowpass(nz, 300) * decay(d, 0.5, 0.005) * 3
    blast = band(nz, 200, 4000 * bright) * decay(d, 0.12, 0.001)
    thump = sweep(low * 3, low * 0.7, d, 5) * decay(d, 0.3)
    return room(sat(rumble + blast + thump * 1.5, 2.5), 0.5, 0.3)


def click(r, f=2500, d=0.06):
    nz = r.standard_normal(int(d * RATE))
    return band(nz, f * 0.5, f * 2) * decay(d, 0.006) + tone(f * 0.5, d) * decay(d, 0.01) * 0.4


def mech(r, d=0.35, f=1200, parts=3, spread=0.08):
    out = np.zeros(int(d * RATE))
    for i in range(parts):
        c = click(r, f * (1 + 0.3 * i), 0.08)
        out = mix(out, at(c * (1 - 0.2 * i), i * spread))
    return pad(out, d)


def whoosh(r, d=0.5, lo=300, hi=3000, rise=True):
    nz = r.standard_normal(int(d * RATE))
    t = t_of(d)
    env = np.sin(np.pi * t / d) ** 2
    f = np.linspace(lo, hi, 8) if rise else np.linspace(hi, lo, 8)
    out = np.zeros_like(nz)
    seg = len(nz) // 8
    for i, fc in enumerate(f):
        part = band(nz, fc * 0.7, fc * 1.4)
        out[i * seg : (i + 1) * seg] = part[i * seg : (i + 1) * seg]
    return lowpass(out, hi * 1.5) * env


def zap(r, f=900, d=0.35):
    t = t_of(d)
    fm = np.sin(2 * np.pi * f * t + 6 * np.sin(2 * np.pi * 55 * t))
    nz = band(r.standard_normal(len(t)), 2000, 9000) * 0.4
    return sat((fm + nz) * decay(d, 0.09), 3)


def chime(notes, d=0.6, step=0.07, tau=0.25):
    out = np.zeros(0)
    for i, f in enumerate(notes):
        out = mix(out, at(bell(f, d, 2.0, 1.5, tau), i * step))
    return room(out, 0.3, 0.2)


def footstep(r, f=70, d=0.4, weight=1.0):
    nz = r.standard_normal(int(d * RATE))
    return sat(sweep(f * 2, f, d, 8) * decay(d, 0.08) * weight + band(nz, 100, 900) * decay(d, 0.04) * 0.6, 2)


def hum(r, f, d, wobble=3.0):
    t = t_of(d)
    x = tone(f, d, "saw") * 0.4 + np.sin(2 * np.pi * f * 2 * t) * 0.2
    x *= 1 + 0.3 * np.sin(2 * np.pi * wobble * t)
    return lowpass(x, f * 6) + band(r.standard_normal(len(t)), 200, 1500) * 0.1


def envelope_in_out(x, a=0.05, rel=0.2):
    n = len(x)
    e = np.ones(n)
    na, nr = int(a * RATE), int(rel * RATE)
    e[:na] = np.linspace(0, 1, na)
    e[n - nr :] *= np.linspace(1, 0, nr)
    return x * e


# ----- the clips --------------------------------------------------------------------------------

def heartbeat_loop(d):
    r = rng_for("heartbeat")
    out = np.zeros(int(d * RATE))
    beat = 0.75
    k = 0
    while k * beat < d:
        for off, w in ((0.0, 1.0), (0.18, 0.7)):
            b = sweep(90, 40, 0.25, 6) * decay(0.25, 0.06) * w
            b = lowpass(b + r.standard_normal(len(b)) * 0.05 * decay(0.25, 0.02), 400)
            start = int((k * beat + off) * RATE)
            end = min(len(out), start + len(b))
            out[start:end] += b[: end - start]
        k += 1
    return out


def ambient_loop(d):
    r = rng_for("ambient")
    n = int(d * RATE)
    wind = lowpass(r.standard_normal(n), 600) * (0.6 + 0.4 * np.sin(2 * np.pi * t_of(d) / 6.0))
    drone = hum(r, 55, d, 0.1) * 0.3
    out = wind + drone
    # distant metal creaks at fixed times
    for at_s in np.arange(1.3, d, 4.1):
        c = bell(220 + 30 * (int(at_s) % 3), 1.2, 2.76, 2.0, 0.5) * 0.15
        s = int(at_s * RATE)
        e = min(n, s + len(c))
        out[s:e] += c[: e - s]
    return out


def rifle_loop(d):
    r = rng_for("rifle_loop")
    out = np.zeros(int(d * RATE))
    period = 0.1  # ten rounds a second
    k = 0
    while k * period < d:
        s = gunshot(r, 170, 3500, 0.15, 3.5) * 0.8
        start = int(k * period * RATE)
        end = min(len(out), start + len(s))
        out[start:end] += s[: end - start]
        k += 1
    return out


def clips():
    """name -> (function making the samples, peak, loop period or None). Lengths of the boss clips
    are the ones their animations are timed to."""
    R = rng_for

    def c(f, peak=0.8):
        return (f, peak, None)

    out = {
        # Menus and the interface
        "Menu/button_click": c(lambda: click(R("button"), 2200, 0.08), 0.6),
        "Menu/stage_start": c(lambda: chime([392, 523.25, 659.25, 783.99], 0.8, 0.06), 0.7),
        "Menu/fanfares_popup": c(lambda: chime([523.25, 659.25, 783.99, 1046.5, 1318.5], 1.2, 0.09, 0.4)),
        "Menu/upgrade_purchase": c(lambda: mix(chime([659.25, 987.77], 0.6, 0.05), click(R("buy"), 3000) * 0.5), 0.7),
        "Menu/bonus_available": c(lambda: chime([880, 1174.7, 1760], 0.7, 0.08), 0.6),
        "Menu/bonus_selection": c(lambda: chime([783.99, 1174.7], 0.5, 0.05), 0.6),
        "Menu/ability_available": c(lambda: chime([587.33, 880, 1174.7], 0.7, 0.07), 0.6),
        "Menu/weapon_panel_open": c(lambda: mix(whoosh(R("panel"), 0.25, 600, 3000), click(R("panelc"), 1500) * 0.6), 0.6),
        "Menu/battery_use": c(lambda: mix(sweep(300, 1200, 0.4, -3) * decay(0.4, 0.2), chime([1046.5], 0.4)), 0.6),
        "Menu/level_complete": c(lambda: chime([523.25, 659.25, 783.99, 1046.5, 783.99, 1046.5], 1.6, 0.12, 0.5)),
        "Menu/level_complete_boss": c(lambda: chime([392, 523.25, 659.25, 783.99, 1046.5, 1318.5, 1568], 2.0, 0.11, 0.6)),
        "Menu/level_failed": c(lambda: chime([392, 349.23, 311.13, 261.63], 1.4, 0.18, 0.5)),
        "Menu/denied_action": c(lambda: sat(tone(180, 0.25, "square") * decay(0.25, 0.1), 1.5), 0.5),
        "Menu/resource_popup": c(lambda: chime([1318.5, 1760], 0.4, 0.04, 0.15), 0.5),
        "Menu/level_bar_fill": c(lambda: envelope_in_out(sweep(400, 1400, 0.8, -2) * 0.5 + bell(1400, 0.8, 2, 0.5, 0.5) * 0.2), 0.5),
        "Menu/level_up": c(lambda: chime([523.25, 783.99, 1046.5, 1567.98], 1.2, 0.08, 0.5)),
        "Menu/finish_count_up": c(lambda: click(R("count"), 3500, 0.05), 0.4),
        "Menu/finish_count_battery": c(lambda: chime([1174.7], 0.25, 0.0, 0.08), 0.5),
        "Menu/finish_bonus_popup": c(lambda: chime([880, 1318.5], 0.5, 0.06), 0.6),
        "Menu/finish_button_popup": c(lambda: mix(whoosh(R("btn"), 0.2, 800, 4000), click(R("btnc"), 2000) * 0.4), 0.5),
        # The hero
        "Player/coin_pickup_1": c(lambda: chime([1567.98, 2093], 0.35, 0.05, 0.12), 0.6),
        "Player/coin_pickup_2": c(lambda: chime([1760, 2349.3], 0.35, 0.05, 0.12), 0.6),
        "Player/coin_pickup_3": c(lambda: chime([1396.9, 2093], 0.35, 0.06, 0.12), 0.6),
        "Player/experience_pickup": c(lambda: mix(sweep(500, 1500, 0.4, -4) * decay(0.4, 0.15) * 0.5, chime([1046.5, 1568], 0.45, 0.05)), 0.6),
        "Player/hot_reload": c(lambda: mix(mech(R("hot"), 0.3, 1600, 2, 0.06), at(chime([1318.5, 1975.5], 0.5, 0.05, 0.2), 0.05)), 0.8),
        # Weapons
        "Weapons/gun_shot": c(lambda: gunshot(R("gun"), 150, 3000, 0.5, 3.0), 0.9),
        "Weapons/gun_no_ammo": c(lambda: click(R("dry"), 1800, 0.1), 0.6),
        "Weapons/rifle_shot_loop": (rifle_loop, 0.85, 1.0),
        "Weapons/rifle_ending": c(lambda: mix(gunshot(R("rifle_end"), 170, 3500, 0.6, 3.5), at(mech(R("rifle_bolt"), 0.3, 900, 2), 0.2) * 0.5), 0.9),
        "Weapons/rocket_shot": c(lambda: mix(whoosh(R("rocket"), 0.9, 200, 2500), gunshot(R("rocket_l"), 70, 1200, 0.6, 2.0) * 0.7), 0.9),
        "Weapons/rocket_explosion": c(lambda: explosion(R("rocket_x"), 1.6, 50), 0.95),
        "Weapons/gun_draw": c(lambda: mech(R("gun_draw"), 0.35, 1400, 2), 0.7),
        "Weapons/gun_reload_start": c(lambda: mech(R("gun_rs"), 0.3, 1000, 2, 0.1), 0.7),
        "Weapons/gun_reload_finish": c(lambda: mech(R("gun_rf"), 0.3, 1300, 2, 0.05), 0.7),
        "Weapons/gun_reload_failed": c(lambda: mix(mech(R("gun_fail"), 0.4, 600, 3, 0.09), sat(tone(120, 0.3, "square") * decay(0.3, 0.1), 2) * 0.3), 0.7),
        "Weapons/gun_reload_try": c(lambda: click(R("gun_try"), 1200, 0.12), 0.6),
        "Weapons/rifle_draw": c(lambda: mech(R("rifle_draw"), 0.45, 1100, 3), 0.7),
        "Weapons/rifle_reload_start": c(lambda: mech(R("rifle_rs"), 0.4, 800, 3, 0.1), 0.7),
        "Weapons/rifle_reload_finish": c(lambda: mech(R("rifle_rf"), 0.4, 1000, 3, 0.07), 0.7),
        "Weapons/rifle_reload_failed": c(lambda: mix(mech(R("rifle_fail"), 0.45, 500, 3, 0.1), sat(tone(110, 0.3, "square") * decay(0.3, 0.1), 2) * 0.3), 0.7),
        "Weapons/rifle_reload_try": c(lambda: click(R("rifle_try"), 1000, 0.12), 0.6),
        "Weapons/rocket_draw": c(lambda: mix(mech(R("rocket_draw"), 0.5, 700, 3), hum(R("rocket_hum"), 110, 0.5) * decay(0.5, 0.2) * 0.3), 0.7),
        "Weapons/rocket_reload_start": c(lambda: mech(R("rocket_rs"), 0.5, 600, 3, 0.12), 0.7),
        "Weapons/rocket_reload_finish": c(lambda: mix(mech(R("rocket_rf"), 0.5, 800, 2, 0.1), sweep(200, 600, 0.5, -3) * decay(0.5, 0.2) * 0.3), 0.7),
        "Weapons/rocket_reload_failed": c(lambda: mix(mech(R("rocket_fail"), 0.5, 400, 3, 0.1), sat(tone(90, 0.35, "square") * decay(0.35, 0.12), 2) * 0.3), 0.7),
        "Weapons/rocket_reload_try": c(lambda: click(R("rocket_try"), 800, 0.14), 0.6),
        # Grenades and abilities
        "Battle/grenade_select": c(lambda: mech(R("gsel"), 0.25, 1800, 2, 0.05), 0.6),
        "Battle/grenade_throw": c(lambda: whoosh(R("gthrow"), 0.45, 400, 2000), 0.7),
        "Battle/explosion_grenade_explosion": c(lambda: explosion(R("gexp"), 1.5, 55), 0.95),
        "Battle/emp_grenade_explosion": c(lambda: mix(zap(R("emp"), 500, 0.9) * 0.6, explosion(R("empx"), 1.0, 90, 0.5) * 0.6), 0.9),
        "Battle/grenade_not_available": c(lambda: sat(tone(160, 0.3, "square") * decay(0.3, 0.1), 1.5), 0.5),
        "Battle/air_support_launch": c(lambda: mix(whoosh(R("jet"), 1.4, 150, 5000), hum(R("jeth"), 80, 1.4) * np.sin(np.pi * t_of(1.4) / 1.4) * 0.4), 0.85),
        "Battle/battering_ram_launch": c(lambda: mix(footstep(R("ram"), 45, 0.9, 2.0), whoosh(R("ramw"), 0.6, 200, 1500)), 0.9),
        "Battle/emp_field_launch": c(lambda: mix(zap(R("empf"), 300, 1.2), sweep(100, 900, 1.2, -2) * decay(1.2, 0.5) * 0.4), 0.85),
        "Battle/ability_not_available": c(lambda: sat(tone(140, 0.3, "square") * decay(0.3, 0.12), 1.5), 0.5),
        "Battle/air_support_explosion_1": c(lambda: explosion(R("air1"), 1.4, 45), 0.95),
        "Battle/air_support_explosion_2": c(lambda: explosion(R("air2"), 1.3, 60, 1.3), 0.95),
        "Battle/air_support_explosion_3": c(lambda: explosion(R("air3"), 1.5, 40, 0.8), 0.95),
        "Battle/shock_guns_attack": c(lambda: zap(R("shock"), 1200, 0.3), 0.7),
        "Battle/mesh_on": c(lambda: mix(sweep(300, 1800, 0.5, -3) * decay(0.5, 0.3) * 0.5, bell(1800, 0.5, 1.5, 2, 0.2) * 0.4), 0.7),
        "Battle/mesh_off": c(lambda: mix(sweep(1800, 300, 0.5, 3) * decay(0.5, 0.3) * 0.5, bell(600, 0.5, 1.5, 2, 0.2) * 0.3), 0.7),
        "Battle/adrenaline_activation": c(lambda: envelope_in_out(mix(sweep(600, 80, 1.2, 3) * 0.6, lowpass(R("adr").standard_normal(int(1.2 * RATE)), 800) * decay(1.2, 0.6) * 0.5), 0.01, 0.3), 0.85),
        "Battle/adrenaline_heartbeat": (heartbeat_loop, 0.8, 1.5),
        "Battle/adrenaline_deactivation": c(lambda: envelope_in_out(sweep(80, 600, 1.0, -3) * 0.6, 0.05, 0.3), 0.7),
        "Battle/ambient_bed": (ambient_loop, 0.35, 24.0),
        # Enemies, the barrier and the drone
        "Enemies/critical_hit_1": c(lambda: mix(bell(1760, 0.4, 2.7, 3, 0.1), click(R("crit1"), 4000) * 0.6), 0.8),
        "Enemies/critical_hit_2": c(lambda: mix(bell(1568, 0.4, 3.1, 3, 0.1), click(R("crit2"), 4500) * 0.6), 0.8),
        "Enemies/gun_shot_1": c(lambda: gunshot(R("egun1"), 200, 2500, 0.4, 2.5), 0.7),
        "Enemies/gun_shot_2": c(lambda: gunshot(R("egun2"), 180, 2800, 0.4, 2.5), 0.7),
        "Enemies/rifle_shot_1": c(lambda: gunshot(R("erif1"), 220, 3800, 0.3, 3.0), 0.7),
        "Enemies/rifle_shot_2": c(lambda: gunshot(R("erif2"), 240, 3400, 0.3, 3.0), 0.7),
        "Enemies/rocket_shot_1": c(lambda: mix(whoosh(R("eroc"), 0.8, 250, 2000), gunshot(R("erocl"), 90, 1000, 0.5, 2.0) * 0.6), 0.8),
        "Enemies/rocket_explosion_1": c(lambda: explosion(R("erx1"), 1.3, 60), 0.9),
        "Enemies/rocket_explosion_2": c(lambda: explosion(R("erx2"), 1.2, 70, 1.2), 0.9),
        "Battle/barrier_hit_1": c(lambda: mix(footstep(R("bh1"), 90, 0.4, 1.2), bell(330, 0.4, 2.4, 3, 0.1) * 0.4), 0.8),
        "Battle/barrier_hit_2": c(lambda: mix(footstep(R("bh2"), 80, 0.4, 1.2), bell(290, 0.4, 2.9, 3, 0.1) * 0.4), 0.8),
        "Battle/barrier_hit_3": c(lambda: mix(footstep(R("bh3"), 100, 0.4, 1.2), bell(370, 0.4, 2.2, 3, 0.1) * 0.4), 0.8),
        "Battle/barrier_fall": c(lambda: mix(explosion(R("fall"), 2.2, 40, 0.7), *[at(bell(200 + 40 * i, 0.8, 2.7, 4, 0.2) * 0.3, 0.2 * i) for i in range(5)]), 0.95),
        "Battle/drone_fly_up": c(lambda: envelope_in_out(hum(R("dup"), 180, 1.0, 30) * np.linspace(0.6, 1.2, int(RATE))), 0.7),
        "Battle/drone_fly_down": c(lambda: envelope_in_out(hum(R("ddown"), 180, 1.0, 30) * np.linspace(1.2, 0.6, int(RATE))), 0.7),
        "Battle/drone_no_ammo": c(lambda: mix(click(R("dna"), 2500, 0.1), at(click(R("dna2"), 2500, 0.1), 0.12)), 0.5),
        "Battle/drone_shot_1": c(lambda: zap(R("ds1"), 1500, 0.2), 0.6),
        "Battle/drone_shot_2": c(lambda: zap(R("ds2"), 1700, 0.2), 0.6),
    }
    bosses = {
        "DefenderIdle": 1.2, "DefenderWalkStart": 0.8, "DefenderShot": 0.5, "DefenderDestruction": 2.5,
        "DefenderStep1": 0.4, "DefenderStep2": 0.4, "DefenderFlashForward": 2.0, "DefenderFlashHit": 1.0,
        "HoverbotIdle": 1.0, "HoverbotWalkStart": 0.6, "HoverbotShot": 0.4, "HoverbotDestruction": 2.2,
        "HoverbotStep1": 0.3, "HoverbotStep2": 0.3, "HoverbotStartJump": 1.5, "HoverbotJump": 1.2, "HoverbotLand": 1.0,
        "ResurrectorIdle": 1.0, "ResurrectorWalk": 1.0, "ResurrectorShot": 0.4, "ResurrectorDestruction": 2.4,
        "ResurrectorAttackMove": 0.8,
    }
    for name, d in bosses.items():
        out["Bosses/" + name] = c(boss_clip(name, d), 0.9)
    return out


def boss_clip(name, d):
    def make():
        r = rng_for(name)
        base = {"Defender": 55, "Hoverbot": 90, "Resurrector": 70}[next(k for k in ("Defender", "Hoverbot", "Resurrector") if name.startswith(k))]
        kind = name.split("Defender")[-1].split("Hoverbot")[-1].split("Resurrector")[-1]
        if kind.startswith("Step") or kind in ("WalkStart", "Walk", "Land"):
            x = footstep(r, base, d, 1.5)
        elif kind in ("Shot",):
            x = gunshot(r, base * 2, 1800, d, 3)
        elif kind == "Destruction":
            x = mix(explosion(r, d, base * 0.8), *[at(bell(base * 4 + 50 * i, 0.6, 2.7, 4, 0.15) * 0.3, 0.25 * i) for i in range(4)])
        elif kind in ("FlashForward", "StartJump", "Jump", "AttackMove"):
            x = mix(whoosh(r, d, 150, 2500), hum(r, base * 2, d) * np.sin(np.pi * t_of(d) / d) * 0.5)
        elif kind == "FlashHit":
            x = mix(zap(r, 600, d * 0.6), explosion(r, d, base, 0.6) * 0.6)
        else:  # Idle
            x = envelope_in_out(hum(r, base, d, 2.0), 0.1, 0.3)
        return pad(x, d)
    return make
