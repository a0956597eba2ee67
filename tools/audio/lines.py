"""The spoken lines: the hero's remarks as the interface shows them (read from the subtitle table in
hud/speech_text_controller.cpp, so voice and subtitle cannot drift apart), the menu and battle lines
that have no subtitle, the story narration and the dialogues of data/GameData/Dialogues."""
import json
import re
from pathlib import Path

# Subtitle table name in the interface -> speech event (the clip folder's file prefix).
SUBTITLED = {
    "kLevelStart": "level_start",
    "kOutOfAmmo": "out_of_ammo",
    "kHotReload": "hot_reload",
    "kReloadFailure": "reload_failure",
    "kExperiencePickup": "experience_pickup",
    "kTokensPickup": "tokens_pickup",
    "kCriticalHit": "critical_hit",
    "kEnemyAtFence": "enemy_starts_attacking_fence",
    "kKillAtFence": "kill_enemy_attacking_fence",
    "kAdrenaline": "adrenaline_mode",
    "kKill5": "kill5_enemies_single_shot",
    "kMeshKills": "mesh_mode5_kills",
    "kBossArrives": "boss_arrives",
}

# Lines heard without a subtitle: in the menus, on a refill and when the barrier falls.
UNSUBTITLED = {
    "level_start_no_courage": [
        "I'm out of courage. I need a moment.",
        "Not yet. My nerve is gone.",
        "Give me time, Matt. I can't face them like this.",
    ],
    "purchase_no_experience": [
        "I don't know enough for that yet.",
        "I need more experience first.",
        "Not yet. I have to learn more out there.",
    ],
    "clip_upgrade": ["More rounds in the clip. Good.", "Bigger clip, fewer reloads."],
    "damage_upgrade": ["That will hit harder.", "Now they'll feel it."],
    "miner_upgrade": ["The miner runs faster now.", "More tokens while I sleep."],
    "explosive_grenades_refill": ["Grenades packed.", "Fresh grenades. Let them bunch up."],
    "emp_grenades_refill": ["EMP charges ready.", "These will fry their circuits."],
    "death": ["The barrier's down! Fall back!", "They broke through. Matt, I'm sorry."],
}

STORY = (
    "Nobody remembers who built the walkers. They came down the old road one autumn, "
    "slow and patient, and they have not stopped since. "
    "Matt found me in the ruins and gave me a rifle and a barrier to hold. "
    "Every night they come again, and every night we push them back. "
    "Behind this fence is everything we have left. "
    "So I keep watch, and I keep shooting. As long as the barrier stands, so do we."
)

SUBTITLES_RE = re.compile(r"const Subtitles (k\w+)\{(.*?)\};", re.S)
WORDS_RE = re.compile(r'\{"((?:[^"\\]|\\.)*)",\s*[0-9.]+f\}')
AIR_RE = re.compile(r'Speaker\("Jack"\) \+ "([^"]*)" \+ Speaker\("Matt"\) \+ "([^"]*)"')


def remarks(repo: Path):
    """Event -> list of (speaker, text) parts per line, in the interface's order."""
    source = (repo / "hud" / "speech_text_controller.cpp").read_text()
    events = {}
    for name, body in SUBTITLES_RE.findall(source):
        if name in SUBTITLED:
            events[SUBTITLED[name]] = [[("jack", w)] for w in WORDS_RE.findall(body)]
    missing = sorted(set(SUBTITLED.values()) - set(events))
    if missing:
        raise SystemExit("subtitles not found in hud/speech_text_controller.cpp: " + ", ".join(missing))
    events["air_support_ability_request"] = [[("jack", j), ("matt", m)] for j, m in AIR_RE.findall(source)]
    if not events["air_support_ability_request"]:
        raise SystemExit("the air support lines were not found in hud/speech_text_controller.cpp")
    for event, texts in UNSUBTITLED.items():
        events[event] = [[("jack", t)] for t in texts]
    return events


def dialogues(repo: Path):
    """(audio name, speaker, text) of every dialogue line; character 1 is Jack, 2 is Matt."""
    doc = json.loads((repo / "data" / "GameData" / "Dialogues" / "dialogues.json").read_text())
    out = []
    for dialogue in doc["EN"]:
        for line in dialogue["speeches"]:
            out.append((line["audioName"], "jack" if line["character"] == 1 else "matt", line["speech"]))
    return out
