"""The music, written as MIDI here and rendered with fluidsynth and the General MIDI soundfont: a
menu track and the stage's main and boss tracks, which share tempo, chords and length in samples
so the game can cross-fade them in step. Each is rendered three times over and the middle
repetition is cut out sample-exactly, so it loops without a seam."""
import struct
import subprocess
from pathlib import Path

import numpy as np
from scipy.io import wavfile

RATE = 44100
BPM = 120
BARS = 8
TICKS = 480
SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
PERIOD_SAMPLES = int(round(BARS * 4 * 60 / BPM * RATE))  # 16 s

# A minor progression, two bars each: Am, F, C, G (the stage) and Am, Dm, F, E (the menu).
STAGE_CHORDS = [[57, 60, 64], [53, 57, 60], [48, 52, 55], [55, 59, 62]]
MENU_CHORDS = [[57, 60, 64], [50, 53, 57], [53, 57, 60], [52, 56, 59]]


def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.insert(0, (n & 0x7F) | 0x80)
        n >>= 7
    return bytes(out)


def track(events):
    """events: (tick, bytes) in any order; returns an MTrk chunk."""
    events = sorted(events, key=lambda e: (e[0], e[1][0] & 0xF0 == 0x90))
    data, last = b"", 0
    for tick, msg in events:
        data += vlq(tick - last) + msg
        last = tick
    data += vlq(0) + b"\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(data)) + data


def note(events, ch, start, length, pitch, vel):
    events.append((start, bytes([0x90 | ch, pitch, vel])))
    events.append((start + length, bytes([0x80 | ch, pitch, 0])))


def song(parts, repeats):
    """parts: list of (channel, program, writer(events, bar_offset_ticks)); one period = BARS bars."""
    bar = 4 * TICKS
    tempo = 60_000_000 // BPM
    head = [(0, b"\xff\x51\x03" + tempo.to_bytes(3, "big"))]
    chunks = [track(head)]
    for ch, program, write in parts:
        ev = [(0, bytes([0xC0 | ch, program])), (0, bytes([0xB0 | ch, 7, 100]))]
        for r in range(repeats):
            write(ev, r * BARS * bar)
        chunks.append(track(ev))
    return b"MThd" + struct.pack(">IHHH", 6, 1, len(chunks), TICKS) + b"".join(chunks)


def pad_part(chords, vel=60):
    def w(ev, off):
        for i in range(BARS):
            for p in chords[(i // 2) % 4]:
                note(ev, 0, off + i * 4 * TICKS, 4 * TICKS - 10, p, vel)
    return w


def arp_part(chords, ch, vel=70, octave=12, step=TICKS // 2):
    def w(ev, off):
        for i in range(BARS):
            c = chords[(i // 2) % 4]
            pattern = [c[0], c[1], c[2], c[1] + 12, c[2], c[1], c[0] + 12, c[2]]
            for k, p in enumerate(pattern):
                note(ev, ch, off + i * 4 * TICKS + k * step, step - 20, p + octave, vel)
    return w


def bass_part(chords, ch, vel=90, eighths=True):
    def w(ev, off):
        for i in range(BARS):
            root = chords[(i // 2) % 4][0] - 12
            n = 8 if eighths else 4
            step = 4 * TICKS // n
            for k in range(n):
                note(ev, ch, off + i * 4 * TICKS + k * step, step - 30, root, vel)
    return w


def drums(heavy):
    def w(ev, off):
        for i in range(BARS):
            b = off + i * 4 * TICKS
            for k in range(8):
                t = b + k * TICKS // 2
                note(ev, 9, t, 60, 42, 70)  # closed hat
                if k in (0, 4) or (heavy and k in (3, 7)):
                    note(ev, 9, t, 60, 36, 110)  # kick
                if k in (2, 6):
                    note(ev, 9, t, 60, 38, 100)  # snare
            if i % 2 == 1:
                note(ev, 9, b + 7 * TICKS // 2, 60, 49 if heavy else 46, 90)
    return w


def tracks():
    stage_pad = pad_part(STAGE_CHORDS, 55)
    return {
        "Music/menu": [(0, 89, pad_part(MENU_CHORDS, 55)), (1, 46, arp_part(MENU_CHORDS, 1, 60)),
                       (2, 33, bass_part(MENU_CHORDS, 2, 70, eighths=False))],
        "Music/game_main": [(0, 48, stage_pad), (1, 38, bass_part(STAGE_CHORDS, 1, 95)),
                            (2, 81, arp_part(STAGE_CHORDS, 2, 55)), (9, 0, drums(False))],
        "Music/game_boss": [(0, 48, stage_pad), (1, 30, bass_part(STAGE_CHORDS, 1, 100)),
                            (2, 29, arp_part(STAGE_CHORDS, 2, 80, octave=0, step=TICKS // 4 * 2)),
                            (3, 61, pad_part(STAGE_CHORDS, 70)), (9, 0, drums(True))],
    }


def render(parts, work: Path, name):
    mid = work / (name.replace("/", "_") + ".mid")
    wav = work / (name.replace("/", "_") + ".wav")
    mid.write_bytes(song(parts, 3))
    subprocess.run(["fluidsynth", "-ni", "-q", "-g", "0.5", "-r", str(RATE), "-O", "float", "-T", "wav",
                    "-F", str(wav), SOUNDFONT, str(mid)], check=True, stdout=subprocess.DEVNULL)
    rate, x = wavfile.read(wav)
    if rate != RATE:
        raise SystemExit(f"fluidsynth rendered {name} at {rate} Hz")
    x = x.astype(np.float64)
    loop = x[PERIOD_SAMPLES : 2 * PERIOD_SAMPLES]
    if len(loop) != PERIOD_SAMPLES:
        raise SystemExit(f"{name}: the render is shorter than three periods")
    return loop
