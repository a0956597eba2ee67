#!/usr/bin/python3
"""Draws the campaign's plots from the campaign.csv that `vexa campaign` wrote.

    /usr/bin/python3 scripts/plot_campaign.py DIR      # reads DIR/campaign.csv, writes DIR/*.png

Three pictures: power.png (above: the power ratio with its offence and defence parts against the
stage on a log scale, the band the balance aims for shaded, the boss stages' own ratio as dots, the
earlier model's measure dashed, walls marked; below: the share of the barrier each stage's last try
lost in its waves and in its boss fight, the check on the ratio), stage_time.png (game seconds of each
stage's last try, replays marked) and play_time.png (cumulative simulated play and waiting hours).
Uses Debian's matplotlib (python3-matplotlib) with the file-only backend, so no display is needed.
"""
import csv
import os
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402  (the backend must be chosen first)

REQUIRED = ("stage", "tries", "result", "stage_seconds", "offence", "defence", "power_ratio",
            "play_seconds_so_far", "wait_seconds_so_far")
BAND = (1.2, 3.0)  # the power ratio the balance aims for
# The scripted player's settings from campaign.json, shown under each title so a plot says what played.
SETTINGS = {"caption": ""}


def settings_caption(folder):
    import json
    try:
        with open(os.path.join(folder, "campaign.json")) as f:
            doc = json.load(f)
    except (OSError, ValueError):
        return ""
    if not isinstance(doc, dict) or "skill" not in doc:
        return ""
    text = f"skill {doc.get('skill', 0):.2f}, seed {doc.get('seed', '?')}"
    spread, reaction, rate = (doc.get(k) or 0 for k in ("aimSpread", "reaction", "tapRate"))
    if spread or reaction or rate:
        text += f", aim spread {spread:g} px, reaction {reaction:g} s"
        text += f", {rate:g} taps/s" if rate else ", no tap cap"
    else:
        text += ", perfect aim"
    return "\n(" + text + ")"


def read_rows(path):
    with open(path, newline="") as f:
        reader = csv.DictReader(f)
        missing = [c for c in REQUIRED if c not in (reader.fieldnames or [])]
        if missing:
            raise ValueError(f"{path}: missing columns {', '.join(missing)}")
        rows = []
        for line, row in enumerate(reader, start=2):
            try:
                rows.append({
                    "stage": int(row["stage"]),
                    "tries": int(row["tries"]),
                    "won": row["result"] == "won",
                    "stage_seconds": float(row["stage_seconds"]),
                    "offence": float(row["offence"]),
                    "defence": float(row["defence"]),
                    "ratio": float(row["power_ratio"]),
                    "play": float(row["play_seconds_so_far"]),
                    "wait": float(row["wait_seconds_so_far"]),
                    # Reports written before the battle was measured lack these columns.
                    "boss_stage": float(row.get("boss_wave_health") or 0.0) > 0.0,
                    "boss": float(row.get("boss_ratio") or 0.0),
                    "model": float(row.get("model_ratio") or 0.0),
                    "barrier_max": float(row.get("barrier_health_max") or 0.0),
                    "lost_waves": float(row.get("barrier_damage_waves") or 0.0),
                    "lost_bosses": float(row.get("barrier_damage_bosses") or 0.0),
                })
            except ValueError as e:
                raise ValueError(f"{path}:{line}: {e}") from None
    if not rows:
        raise ValueError(f"{path}: no stages")
    return rows


# The log scale's window: ratios beyond it are drawn at its edge.
RATIO_RANGE = (0.25, 30.0)


def clip(value):
    return min(max(value, RATIO_RANGE[0]), RATIO_RANGE[1])


def plot_power(rows, out):
    stages = [r["stage"] for r in rows]
    fig, (ax, lost) = plt.subplots(2, 1, figsize=(10, 7), sharex=True, gridspec_kw={"height_ratios": [3, 1.3]})
    ax.axhspan(*BAND, color="tab:green", alpha=0.12, label=f"aim {BAND[0]}-{BAND[1]}")
    ax.axhline(1.0, color="tab:red", lw=0.6, alpha=0.5)
    if any(r["model"] > 0 for r in rows):
        ax.plot(stages, [clip(r["model"]) if r["model"] > 0 else None for r in rows], color="tab:gray", lw=0.8,
                ls="--", label="earlier model's measure")
    ax.plot(stages, [clip(r["offence"]) for r in rows], color="tab:red", lw=0.8, alpha=0.7, label="offence (waves)")
    ax.plot(stages, [clip(r["defence"]) for r in rows], color="tab:blue", lw=0.8, alpha=0.7, label="defence (waves)")
    ax.plot(stages, [clip(r["ratio"]) for r in rows], color="black", lw=1.6, label="power ratio")
    bosses = [r for r in rows if r["boss_stage"] and r["boss"] > 0]
    if bosses:
        ax.scatter([r["stage"] for r in bosses], [clip(r["boss"]) for r in bosses], color="tab:purple", marker="o",
                   s=14, zorder=4, label="boss ratio (boss stages)")
    walls = [r for r in rows if not r["won"]]
    if walls:
        ax.scatter([r["stage"] for r in walls], [clip(r["ratio"]) for r in walls], color="tab:red", marker="x", s=60,
                   zorder=5, label="wall")
    ax.set_yscale("log")
    ax.set_ylim(*RATIO_RANGE)
    ticks = [0.5, 1, 1.2, 2, 3, 5, 10, 20]
    ax.set_yticks(ticks)
    ax.set_yticklabels([f"{t:g}" for t in ticks])
    ax.minorticks_off()
    ax.set_ylabel("ratio (1: the barrier falls)")
    ax.set_title("Power ratio against the stage" + SETTINGS["caption"])
    ax.grid(alpha=0.3)
    ax.legend(loc="lower right", fontsize="small", ncol=3)

    share = lambda value, r: 100.0 * value / r["barrier_max"] if r["barrier_max"] > 0 else 0.0  # noqa: E731
    waves = [share(r["lost_waves"], r) for r in rows]
    fight = [share(r["lost_bosses"], r) for r in rows]
    lost.bar(stages, waves, width=0.9, color="tab:blue", label="in the waves")
    lost.bar(stages, fight, width=0.9, bottom=waves, color="tab:purple", label="in the boss fight")
    lost.set_ylim(0, 100)
    lost.set_xlabel("stage")
    lost.set_ylabel("barrier lost %")
    lost.grid(axis="y", alpha=0.3)
    lost.legend(loc="upper right", fontsize="small")
    fig.tight_layout()
    fig.savefig(out, dpi=110)
    plt.close(fig)


def plot_stage_time(rows, out):
    fig, ax = plt.subplots(figsize=(10, 4.5))
    first = [r for r in rows if r["tries"] == 1 and r["won"]]
    again = [r for r in rows if r["tries"] > 1 or not r["won"]]
    ax.bar([r["stage"] for r in first], [r["stage_seconds"] for r in first], width=0.8, color="tab:gray",
           label="won at the first try")
    if again:
        ax.bar([r["stage"] for r in again], [r["stage_seconds"] for r in again], width=0.8, color="tab:orange",
               label="replayed or lost (last try)")
    ax.set_xlabel("stage")
    ax.set_ylabel("game seconds")
    ax.set_title("Stage time" + SETTINGS["caption"])
    ax.grid(axis="y", alpha=0.3)
    ax.legend(loc="upper left", fontsize="small")
    fig.tight_layout()
    fig.savefig(out, dpi=110)
    plt.close(fig)


def plot_play_time(rows, out):
    stages = [r["stage"] for r in rows]
    fig, ax = plt.subplots(figsize=(10, 4.5))
    play = [r["play"] / 3600 for r in rows]
    wait = [r["wait"] / 3600 for r in rows]
    ax.stackplot(stages, play, wait, labels=["playing", "waiting for courage"], colors=["tab:blue", "tab:orange"],
                 alpha=0.7)
    ax.set_xlabel("stage")
    ax.set_ylabel("hours so far")
    ax.set_title("Cumulative simulated time" + SETTINGS["caption"])
    ax.grid(alpha=0.3)
    ax.legend(loc="upper left", fontsize="small")
    fig.tight_layout()
    fig.savefig(out, dpi=110)
    plt.close(fig)


def main(argv):
    if len(argv) != 2 or argv[1] in ("-h", "--help"):
        print(__doc__.strip(), file=sys.stderr if len(argv) != 2 else sys.stdout)
        return 2 if len(argv) != 2 else 0
    folder = argv[1]
    try:
        rows = read_rows(os.path.join(folder, "campaign.csv"))
    except (OSError, ValueError) as e:
        print(f"plot_campaign: {e}", file=sys.stderr)
        return 1
    SETTINGS["caption"] = settings_caption(folder)
    written = []
    for name, draw in (("power.png", plot_power), ("stage_time.png", plot_stage_time),
                       ("play_time.png", plot_play_time)):
        path = os.path.join(folder, name)
        draw(rows, path)
        written.append(path)
    print("plot_campaign: wrote " + ", ".join(written))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
