"""The voices: every line spoken with flite, Jack with one voice and Matt with another; Matt talks
over the radio (sox band-limits and overdrives him over a hiss bed, with the key clicks around his
words). Silences are trimmed and every line is brought to the same RMS loudness."""
import subprocess
from pathlib import Path

import numpy as np
from scipy.io import wavfile

RATE = 24000
VOICES = {"jack": "rms", "matt": "awb"}
TARGET_RMS = 0.12


def run(cmd):
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def read(path):
    rate, x = wavfile.read(path)
    x = x.astype(np.float64)
    if x.ndim > 1:
        x = x.mean(axis=1)
    return rate, x / 32768.0


def say(text, speaker, work: Path, name):
    raw = work / f"{name}.{speaker}.raw.wav"
    run(["flite", "-voice", VOICES[speaker], "-t", text, "-o", str(raw)])
    trimmed = work / f"{name}.{speaker}.trim.wav"
    # -R: the same output on every run; -D: no dither. Trim both ends, then resample.
    chain = ["silence", "1", "0.02", "0.3%", "reverse", "silence", "1", "0.02", "0.3%", "reverse",
             "highpass", "90", "rate", "-h", str(RATE)]
    if speaker == "matt":
        chain += ["sinc", "350-3200", "overdrive", "6", "8"]
    run(["sox", "-R", "-D", str(raw), "-b", "16", str(trimmed)] + chain)
    if speaker == "matt":
        return radio(trimmed, work, name)
    return read(trimmed)[1]


def radio(voice: Path, work: Path, name):
    """The voice over a hiss bed, between a key-up and a key-down click."""
    _, v = read(voice)
    lead, tail = 0.12, 0.15
    dur = len(v) / RATE + lead + tail
    hiss = work / f"{name}.hiss.wav"
    run(["sox", "-R", "-D", "-n", "-r", str(RATE), "-b", "16", "-c", "1", str(hiss), "synth", f"{dur:.4f}",
         "pinknoise", "sinc", "400-5000", "vol", "0.05"])
    _, h = read(hiss)
    out = h.copy()
    start = int(lead * RATE)
    out[start : start + len(v)] += v
    for at in (0.0, dur - 0.03):
        i = int(at * RATE)
        n = int(0.012 * RATE)
        k = np.arange(n)
        out[i : i + n] += 0.5 * np.sin(2 * np.pi * 1900 * k / RATE) * np.exp(-k / (0.002 * RATE))
    return out


def level(x):
    """Same RMS for every line (over its voiced part), with the peaks kept under full scale."""
    frame = RATE // 50
    n = len(x) // frame
    if n == 0:
        return x
    rms = np.sqrt(np.mean(x[: n * frame].reshape(n, frame) ** 2, axis=1))
    voiced = rms[rms > rms.max() * 0.1]
    gain = TARGET_RMS / np.sqrt(np.mean(voiced ** 2))
    y = x * gain
    peak = np.max(np.abs(y))
    if peak > 0.95:
        y = np.tanh(y / 0.95 * 1.2) / np.tanh(1.2) * 0.95
    return y


def line(parts, work: Path, name):
    """One spoken line: its parts ((speaker, text), ...) one after the other."""
    pieces = []
    for i, (speaker, text) in enumerate(parts):
        if i:
            pieces.append(np.zeros(int(0.25 * RATE)))
        pieces.append(say(text, speaker, work, f"{name}.{i}"))
    x = np.concatenate(pieces)
    fade = int(0.005 * RATE)
    x[:fade] *= np.linspace(0, 1, fade)
    x[-fade:] *= np.linspace(1, 0, fade)
    return level(x)
