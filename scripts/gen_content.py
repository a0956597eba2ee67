#!/usr/bin/env python3
"""Generates the game's balance content from the curve definitions below.

    python3 scripts/gen_content.py            write data/GameData/... (the committed output)
    python3 scripts/gen_content.py --check    verify the committed files equal the output and
                                              that the content invariants hold (exit 1 if not)
    python3 scripts/gen_content.py --report   print the balance tables used in docs/balance.md

Standard library only. Every number a designer may want to retune sits in the tables at the top
(records, enemies, perks, bonuses, gear, and PARAMS with one line per upgrade parameter); the
prices of upgrade levels follow from the stage at which a level unlocks and the experience a
player earns around that stage (see docs/balance.md).
"""
import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, "data")
GAME_DATA_FILE = os.path.join(DATA, "GameData", "GameData.json")
TABLE_DIR = os.path.join(DATA, "GameData", "UpgradeParameters")
LEVEL_FILE = os.path.join(TABLE_DIR, "level_exp.json")

# ---------------------------------------------------------------------------------------------
# Stage gates: the first stage of every piece of equipment. One new thing per stage where the
# level flow shows a tutorial for it; the menu scenery shows the generator from 2, the fence guns
# from 7 and the drones from 10, so those three records follow it.
# ---------------------------------------------------------------------------------------------
GATES = {
    "Gun": 1, "Defence": 1, "Ammo": 1, "Player": 1,
    "Generator": 2, "Batteries": 2,
    "BatteringRam": 3,
    "Rifle": 4,
    "ExplosionGrenades": 6,
    "Barrier": 7,
    "MiningEquipment": 8,
    "SupportingGuns": 10,
    "EMPField": 12,
    "RocketLauncher": 14,
    "MeshGlasses": 16,
    "EMPGrenades": 18,
    "AirSupport": 22,
}
FIRST_BOSS_STAGE = 5

# Fixed values of the equipment records, in document order. Hot zones are fractions of the
# reload bar; they must stay inside [0, 1] after the widest hot-area upgrade.
RECORDS = [
    ("GunGameData", "Gun", [("reloadTime", 1.5), ("minReloadHotZoneLocation", 0.55),
                            ("maxReloadHotZoneLocation", 0.7), ("damageType", "Hit"),
                            ("damageRadius", 0)]),
    ("RifleGameData", "Rifle", [("reloadTime", 2.5), ("minReloadHotZoneLocation", 0.6),
                                ("maxReloadHotZoneLocation", 0.72), ("damageType", "Hit"),
                                ("fireRate", 8), ("damageRadius", 0)]),
    ("RocketLauncherGameData", "RocketLauncher", [("reloadTime", 3), ("minReloadHotZoneLocation", 0.65),
                                                  ("maxReloadHotZoneLocation", 0.75),
                                                  ("damageType", "Splash"), ("fireRate", 1),
                                                  ("clipSize", 2)]),
    ("EMPGrenadesGameData", "EMPGrenades", [("usageCooldownTime", 10)]),
    ("ExplosionGrenadesGameData", "ExplosionGrenades", [("usageCooldownTime", 8)]),
    ("MeshGlassesGameData", "MeshGlasses", []),
    ("MiningEquipmentGameData", "MiningEquipment", []),
    ("GeneratorGameData", "Generator", []),
    ("BatteriesGameData", "Batteries", []),
    ("DefenceGameData", "Defence", []),
    ("AmmoGameData", "Ammo", []),
    ("BarrierGameData", "Barrier", [("shockGunsAttackSpeed", 0.75)]),
    ("SupportingGunsGameData", "SupportingGuns", []),
    ("PlayerGameData", "Player", [("maxCourage", 5)]),
    ("AirSupportGameData", "AirSupport", []),
    ("BatteringRamGameData", "BatteringRam", []),
    ("EMPFieldGameData", "EMPField", []),
]

# ---------------------------------------------------------------------------------------------
# Enemy classes at stage 1. The battle scales them by stage: HP x(1 + (s-1)/75), damage
# x(1 + (s-1)/150), experience +(s-1)/400, tokens +(s-1)/500 of the base. availableFromStage must
# not decrease in class order (the wave planner includes every class below the last one
# available). Ranged attackRange stays well inside the spawn distance so shooters walk first.
# ---------------------------------------------------------------------------------------------
ENEMY_KEYS = ["availableFromStage", "damage", "movementSpeed", "attackSpeed", "attackRange",
              "HP", "experience", "tokens"]
ENEMIES = [
    # name,                 from, dmg, speed, atk/s, range,  HP, exp, tokens
    ("WeakWalker",            1,   5,  1.2,  1.0,    1,    20,  10, 1),
    ("MediumWalker",          3,   8,  1.0,  0.9,    1,    45,  15, 2),
    ("StrongWalker",          6,  15,  0.8,  0.7,    1,   140,  25, 3),
    ("WeakShooter",           9,   4,  1.1,  0.5,    7,    35,  15, 2),
    ("MediumShooter",        13,   6,  1.0,  0.6,    7.5,  70,  20, 3),
    ("StrongShooter",        17,  10,  0.9,  0.6,    8,   125,  30, 4),
    ("WeakRifleShooter",     21,   3,  1.0,  1.2,    8,    36,  20, 2),
    ("MediumRifleShooter",   31,   5,  0.9,  1.2,    8.5,  72,  28, 3),
    ("StrongRifleShooter",   41,   8,  0.8,  1.2,    9,   130,  40, 5),
    ("WeakRocketShooter",    51,  15,  0.9,  0.25,   9.5,  48,  25, 3),
    ("MediumRocketShooter",  71,  22,  0.8,  0.25,   9.5,  85,  35, 4),
    ("StrongRocketShooter",  91,  30,  0.7,  0.25,  10,   145,  50, 6),
]
ROCKET_DAMAGE_RADIUS = 1.5  # required by the rocket shooters' records, never read by the battle

# Bosses are scene templates, not catalogue records; the income model uses these stage-1 values.
BOSS_EXPERIENCE = 300
BOSS_COINS = 60

# ---------------------------------------------------------------------------------------------
# Perks, in key order (the perk value is looked up by position).
# ---------------------------------------------------------------------------------------------
PERKS = [
    ("BatteriesEnergyCapacityBoostPerkKey", "Overcharged Cells", "Each battery gives 25% more energy.", 0.25, 2, 50, "batteries-boost"),
    ("MachineGunsAttackRangeBoostPerkKey", "Long-Range Drone", "The drone engages enemies 25% farther from the barrier.", 0.25, 10, 40, "drone-range"),
    ("BarrierDefenseBoostPerkKey", "Reinforced Barrier", "The barrier starts the stage with 20% more health.", 0.2, 1, 50, "barrier-boost"),
    ("ReloadSpeedBoostPerkKey", "Quick Hands", "Reloads run about 28% faster.", 0.15, 1, 50, "reload-speed"),
    ("EnergyCapacityBoostPerkKey", "Extended Generator", "The generator holds 20% more energy.", 0.2, 2, 40, "energy-capacity"),
    ("CriticalHitsRateBoostPerkKey", "Sharp Eye", "Critical hits come 50% more often.", 0.5, 1, 40, "critical-rate"),
    ("EnemiesMovementSlowDownPerkKey", "Heavy Ground", "Enemies move 15% slower.", 0.15, 1, 40, "enemy-slowdown"),
    ("GunDamageBoostPerkKey", "Hollow Points", "Gun damage +15%.", 0.15, 1, 60, "gun-damage"),
    ("GrenadesRangeBoostPerkKey", "Wide Blast", "Explosion and EMP grenades cover a 20% wider area.", 0.2, 6, 40, "grenade-range"),
    ("RifleDamageBoostPerkKey", "Armour Piercing", "Rifle damage +15%.", 0.15, 4, 50, "rifle-damage"),
    ("AdrenalineDamageBoostPerkKey", "Rage", "The weapon in hand deals 30% more damage during adrenaline.", 0.3, 1, 30, "adrenaline-damage"),
    ("AdrenalineTimeSlowDownBoostPerkKey", "Bullet Time", "Adrenaline slows time down even more.", 0.25, 1, 30, "adrenaline-time"),
    ("MeshGlassesEnergyDrainSlowdownPerkKey", "Efficient Lenses", "Mesh glasses drain 25% slower.", 0.25, 16, 30, "mesh-drain"),
    ("EnemyHPDownPerkKey", "Weak Spot", "Enemies have 15% less health.", 0.15, 1, 40, "enemy-hp"),
    ("RocketDamageBoostPerkKey", "Heavy Warheads", "Rocket damage +15%.", 0.15, 14, 40, "rocket-damage"),
    ("EarnedExperienceBoostPerkKey", "Fast Learner", "Experience earned in the stage +25%.", 0.25, 1, 50, "experience-boost"),
    ("EarnedTokensBoostPerkKey", "Scavenger", "Tokens earned in the stage +25%.", 0.25, 1, 50, "tokens-boost"),
    ("NoFailReloadPerkKey", "Perfect Reload", "Every reload tap hits the hot zone.", 1, 2, 15, "no-fail-reload"),
    ("EnemyDamageDownPerkKey", "Blunted Claws", "Enemies and bosses deal 15% less damage.", 0.15, 1, 40, "enemy-damage"),
    ("InfiniteGunClipPerkKey", "Bottomless Clip", "The gun never needs a reload.", 1, 1, 15, "infinite-gun"),
    ("InfiniteRifleAmmoPerkKey", "Ammo Belt", "Unlimited rifle ammunition.", 1, 4, 15, "infinite-rifle"),
    ("EnergyRecoveryRateBoostPerkKey", "Turbine", "The generator recovers energy 20% faster.", 0.2, 2, 40, "energy-recovery"),
    ("AbilitiesCooldownRateBoostPerkKey", "Rapid Deployment", "Ability cooldowns 20% shorter.", 0.2, 3, 40, "ability-cooldown"),
    ("AbilitiesDamageDurationBoostPerkKey", "Overdrive", "Air support damage, ram reach and EMP field duration +20%.", 0.2, 3, 40, "ability-power"),
]

BONUSES = [
    # type, title, description, min, max, sprite
    ("Tokens", "Tokens", "A pouch of tokens.", 20, 110, "ic-bonus-tokens"),
    ("Tokens", "Tokens", "A chest of tokens.", 50, 210, "ic-bonus-tokens"),
    ("Experience", "Experience", "Combat experience for upgrades.", 100, 510, "ic-bonus-experience"),
    ("Batteries", "Batteries", "Ion batteries for the generator.", 1, 4, "ic-bonus-batteries"),
    ("FullCourage", "Full Courage", "Courage refilled to the top.", 1, 1, "ic-bonus-courage"),
    ("ExplosionGrenade", "Explosion Grenade", "One explosion grenade.", 1, 1, "ic-bonus-explosion-grenade"),
    ("EMPGrenade", "EMP Grenade", "One EMP grenade.", 1, 1, "ic-bonus-emp-grenade"),
] + [("Perk", "Perk", "One use of a perk.", 1, 1, "ic-bonus-perk")] * 6

BATTLE_GEAR = [
    # title, description, price (tokens), sprite, type
    ("Explosion Grenades", "Thrown by dragging onto the field; blasts everything around the impact.", 15, "explosion-grenade", "ExplosionGrenade"),
    ("EMP Grenades", "Freezes every enemy in its field and drains part of their health.", 20, "emp-grenade", "EMPGrenade"),
    ("Courage Box", "Refills courage to the top at once.", 150, "courage-box", "CourageBox"),
    ("Ion Battery", "Refills the generator by one battery's energy during a stage.", 0, "ion-battery", "Battery"),
]

# ---------------------------------------------------------------------------------------------
# Upgrade parameters. One line each, in key order:
#   key, file, title, description, icon, levels, curve, display, begin stage, stage span,
#   price weights {"exp": w, "tokens": w}, battery start stage (None = never batteries)
# curve: ("lin", first, last) | ("geo", first, last) | ("pow", first, last, p) | ("list", [...])
#        | ("track", first, last): first * (W(stage of the level) / W(begin)) ** beta, W = HP of the
#          largest enemy wave around that stage, beta such that the last level gives `last`
# display: (kind, decimals) with kind in "num", "s", "pct" (fraction shown in %), "x" (multiplier),
#          "zap" (shock-gun energy fraction shown as energy per zap), "u" (world units),
#          "adr" (adrenaline boost shown as the adrenaline's length, (P + 1) * 10 s)
# Level k (k >= 2) unlocks at stage begin + span * ((k - 2) / (levels - 2)) ** PACE.
# ---------------------------------------------------------------------------------------------
PACE = 1.5
# Price of a level = weight x stage income around the level's stage x ramp x price factor.
# PRICE_SCALE 2 with weights summing to about 10 keeps the player choosing: the levels a stage
# unlocks cost more than the stage pays, so not every line can be maxed as soon as it opens.
PRICE_SCALE = 2.0
PRICE_RAMP = 0.6        # the last level of a line costs 1.6x the first, relative to income
EARLY_DISCOUNT = 0.35   # stage-1 levels cost 35% of the full rate (the first purchases) ...
EARLY_STEP = (3, 0.75)  # ... 75% at stage 3, after the first tutorials ...
EARLY_STAGES = 50       # ... rising to the full rate at stage 51. Against the earlier ramp (35% to
                        # the full rate at 25) levels cost more on stages 2-18 and less on 19-50
                        # (13% less at 25); the campaign's tuning, in docs/balance.md
TOKEN_PRICE_SCALE = 3.0 # tokens also pay for grenades, batteries and courage, yet pile up without this
BATTERY_STEP = 30       # battery price of a level: 1 + (its stage - the line's battery stage) // 30

E, T = "exp", "tokens"
PARAMS = [
    ("GunDamageKey", "GunDamage", "Damage", "Damage of one gun shot.", "gun-damage",
     25, ("track", 10, 60), ("num", 0), 1, 240, {E: 0.45}, 60),
    ("GunClipSizeKey", "GunClipSize", "Clip Size", "Bullets in one gun clip.", "gun-clip",
     13, ("lin", 8, 20), ("num", 0), 1, 150, {E: 0.25}, None),
    ("GunCriticalDamageKey", "GunCriticalDamage", "Critical Chance", "Chance that a gun shot is a critical hit.", "gun-critical",
     11, ("lin", 0.05, 0.25), ("pct", 0), 2, 160, {E: 0.2}, None),
    ("RifleDamageKey", "RifleDamage", "Damage", "Damage of one rifle bullet.", "rifle-damage",
     25, ("track", 6, 36), ("num", 1), 4, 240, {E: 0.45}, 60),
    ("RifleClipSizeKey", "RifleClipSize", "Clip Size", "Bullets in one rifle clip.", "rifle-clip",
     13, ("lin", 30, 60), ("num", 0), 4, 150, {E: 0.25}, None),
    ("RifleMaxAmmoStockKey", "RifleMaxAmmoStock", "Ammo Stock", "Rifle bullets carried into a stage, clip included.", "rifle-stock",
     16, ("lin", 150, 600), ("num", 0), 5, 190, {E: 0.3}, 100),
    ("RifleCriticalDamageKey", "RifleCriticalDamage", "Critical Chance", "Chance that a rifle bullet is a critical hit.", "rifle-critical",
     10, ("lin", 0.03, 0.2), ("pct", 0), 6, 160, {E: 0.2}, None),
    ("RocketDamageKey", "RocketDamage", "Damage", "Blast damage at the centre of a rocket's impact.", "rocket-damage",
     22, ("track", 60, 400), ("num", 0), 14, 230, {E: 0.4}, 60),
    ("RocketDamageRadiusKey", "RocketDamageRadius", "Blast Radius", "Radius of a rocket's blast.", "rocket-radius",
     9, ("lin", 2, 3.6), ("u", 1), 15, 150, {E: 0.25}, None),
    ("RocketMaxAmmoStockKey", "RocketMaxAmmoStock", "Ammo Stock", "Rockets carried into a stage.", "rocket-stock",
     15, ("lin", 6, 20), ("num", 0), 15, 180, {E: 0.3}, 100),
    ("RocketCriticalDamageKey", "RocketCriticalDamage", "Critical Chance", "Chance that a rocket hit is critical.", "rocket-critical",
     11, ("lin", 0.05, 0.25), ("pct", 0), 16, 160, {E: 0.2}, None),
    ("ExplosionGrenadesDamageKey", "ExplosionGrenadesDamage", "Damage", "Blast damage of an explosion grenade.", "explosion-damage",
     20, ("track", 80, 500), ("num", 0), 6, 220, {E: 0.25, T: 0.3}, 80),
    ("ExplosionGrenadesDamageRadiusKey", "ExplosionGrenadesDamageRadius", "Blast Radius", "Radius of an explosion grenade's blast.", "explosion-radius",
     9, ("lin", 2, 3.6), ("u", 1), 7, 150, {E: 0.15, T: 0.2}, None),
    ("ExplosionGrenadesMaxAmmoStockKey", "ExplosionGrenadesMaxAmmoStock", "Stock Size", "Explosion grenades you can carry.", "explosion-stock",
     8, ("lin", 3, 10), ("num", 0), 8, 140, {T: 0.5}, None),
    ("EmpGrenadesStopTimeKey", "EmpGrenadesStopTime", "Freeze Time", "How long an EMP grenade holds the enemies it hits.", "emp-time",
     11, ("lin", 3, 8), ("s", 1), 18, 160, {E: 0.15, T: 0.2}, None),
    ("EmpGrenadesEMPFieldSpreadKey", "EmpGrenadesEMPFieldSpread", "Field Radius", "Radius of an EMP grenade's field.", "emp-radius",
     9, ("lin", 2, 3.6), ("u", 1), 19, 150, {E: 0.15, T: 0.2}, None),
    ("EmpGrenadesMaxAmmoStockKey", "EmpGrenadesMaxAmmoStock", "Stock Size", "EMP grenades you can carry.", "emp-stock",
     8, ("lin", 3, 10), ("num", 0), 20, 140, {T: 0.5}, None),
    ("MeshGlassesChargeRateKey", "MeshGlassesChargeRate", "Charge Rate", "How fast the glasses recharge between uses.", "mesh-charge",
     7, ("lin", 2, 5), ("num", 1), 16, 150, {E: 0.2, T: 0.3}, 100),
    ("MeshGlassesDischargeRateKey", "MeshGlassesDischargeRate", "Drain Rate", "How fast the glasses drain while the mesh is on; lower lasts longer.", "mesh-drain",
     6, ("lin", 20, 15), ("num", 0), 17, 150, {E: 0.2, T: 0.3}, 100),
    ("MeshGlassesMaxChargeCapacityKey", "MeshGlassesMaxChargeCapacity", "Capacity", "Charge the glasses hold: a longer mesh, but a longer recharge too.", "mesh-capacity",
     6, ("lin", 100, 150), ("num", 0), 18, 150, {E: 0.2, T: 0.3}, 100),
    ("MiningEquipmentTokensGenerationSpeedKey", "MiningEquipmentTokensGenerationSpeed", "Mining Speed", "Seconds to mine one token; lower is faster.", "mining-speed",
     11, ("list", [120, 100, 85, 70, 60, 50, 42, 35, 30, 25, 20]), ("s", 0), 8, 170, {T: 0.6}, None),
    ("MiningEquipmentWalletCapacityKey", "MiningEquipmentWalletCapacity", "Wallet Size", "Most mined tokens that wait for you; the rest is lost.", "mining-wallet",
     11, ("geo", 30, 500), ("num", 0), 8, 170, {T: 0.5}, None),
    ("GeneratorEnergyDepletionRateKey", "GeneratorEnergyDepletionRate", "Energy Depletion", "How the generator's reserve runs down.", "generator-depletion",
     1, ("list", [1]), ("num", 0), 2, 0, {}, None),
    ("GeneratorEnergyRecoveryRateKey", "GeneratorEnergyRecoveryRate", "Recovery Rate", "Energy the generator restores every second.", "generator-recovery",
     13, ("lin", 2, 8), ("num", 1), 2, 180, {E: 0.15, T: 0.3}, 80),
    ("GeneratorEnergyCapacityKey", "GeneratorEnergyCapacity", "Capacity", "Most energy the generator holds.", "generator-capacity",
     11, ("lin", 100, 250), ("num", 0), 2, 180, {E: 0.15, T: 0.3}, 80),
    ("BatteriesEnergyCapacityKey", "BatteriesEnergyCapacity", "Battery Energy", "Energy one battery adds to the generator.", "battery-energy",
     11, ("lin", 50, 150), ("num", 0), 3, 170, {T: 0.4}, None),
    ("BatteriesPriceKey", "BatteriesPrice", "Battery Price", "Tokens one battery costs; lower is cheaper.", "battery-price",
     7, ("list", [100, 90, 80, 70, 60, 50, 40]), ("num", 0), 4, 150, {T: 0.5}, None),
    ("JackExperienceBoostKey", "JackExperienceBoost", "Experience Boost", "Extra experience from every stage.", "jack-experience",
     11, ("lin", 0, 0.5), ("pct", 0), 3, 170, {E: 0.3}, None),
    ("JackTokensBoostKey", "JackTokensBoost", "Tokens Boost", "Extra tokens from every stage.", "jack-tokens",
     11, ("lin", 0, 0.5), ("pct", 0), 3, 170, {E: 0.2, T: 0.2}, None),
    ("JackAdrenalineBoostKey", "JackAdrenalineBoost", "Adrenaline", "Adrenaline lasts longer.", "jack-adrenaline",
     11, ("lin", 0, 1), ("adr", 0), 2, 170, {E: 0.15}, None),
    ("JackCriticalDamageBoostKey", "JackCriticalDamageBoost", "Critical Damage", "Critical hits come more often and hit harder.", "jack-critical",
     11, ("lin", 0, 0.3), ("pct", 0), 5, 170, {E: 0.25}, 100),
    ("DefenceBarrierDefenseKey", "DefenceBarrierDefense", "Barrier Health", "Health of the barrier at the start of a stage.", "barrier-health",
     25, ("track", 500, 4000), ("num", 0), 1, 240, {E: 0.25}, 60),
    ("DefenceShockGunsEnergyRequirementsKey", "DefenceShockGunsEnergyRequirements", "Shock Gun Efficiency", "Energy a shock-gun zap draws from the generator.", "shock-energy",
     7, ("list", [0.92, 0.93, 0.94, 0.95, 0.96, 0.97, 0.98]), ("zap", 0), 7, 160, {E: 0.15, T: 0.2}, None),
    ("DefenceShockGunsDamageKey", "DefenceShockGunsDamage", "Shock Gun Damage", "Damage of one zap on an enemy at the barrier.", "shock-damage",
     20, ("track", 15, 100), ("num", 0), 7, 220, {E: 0.25}, 80),
    ("SupportingGunsMaxAmmoCapacityKey", "SupportingGunsMaxAmmoCapacity", "Drone Ammo", "Shots the drone fires in a stage.", "drone-ammo",
     17, ("lin", 20, 100), ("num", 0), 10, 190, {E: 0.2, T: 0.2}, None),
    ("SupportingGunsDamageKey", "SupportingGunsDamage", "Drone Damage", "Damage of one drone shot.", "drone-damage",
     20, ("track", 10, 70), ("num", 0), 10, 220, {E: 0.25}, 80),
    ("SupportingGunsFireRateKey", "SupportingGunsFireRate", "Drone Fire Rate", "Drone shots per second.", "drone-rate",
     9, ("lin", 1, 3), ("num", 2), 11, 160, {E: 0.2}, None),
    ("SupportingGunsCoverageAreaKey", "SupportingGunsCoverageArea", "Drone Range", "How far in front of the barrier the drone engages.", "drone-range",
     9, ("lin", 4, 8), ("u", 1), 12, 160, {E: 0.15}, None),
    ("AmmoPushBackForceBoostKey", "AmmoPushBackForceBoost", "Knock-Back", "How far each weapon hit pushes an enemy back.", "ammo-pushback",
     9, ("lin", 0.04, 0.12), ("u", 2), 2, 160, {E: 0.15}, None),
    ("AmmoFireRateKey", "AmmoFireRate", "Fire Rate", "Fire-rate multiplier of the rifle and the rocket launcher.", "ammo-rate",
     9, ("lin", 1, 1.4), ("pct", 0), 4, 180, {E: 0.3}, 100),
    ("AmmoReloadSpeedBoostKey", "AmmoReloadSpeedBoost", "Reload Time", "Reload time of every weapon; lower is faster.", "ammo-reload",
     9, ("lin", 1, 0.6), ("pct", 0), 1, 160, {E: 0.2}, None),
    ("AmmoHotAreaBoostKey", "AmmoHotAreaBoost", "Hot Zone", "Widens the reload bar's hot zone.", "ammo-hotzone",
     7, ("lin", 0, 0.6), ("pct", 0), 2, 150, {E: 0.15}, None),
    ("BatteringRamAreaBoostKey", "BatteringRamAreaBoost", "Ram Width", "Width of the lane the ram sweeps.", "ram-width",
     9, ("lin", 2, 4), ("u", 2), 3, 160, {E: 0.15}, None),
    ("BatteringRamRamBoostKey", "BatteringRamRamBoost", "Ram Push", "How far the ram throws enemies back.", "ram-push",
     9, ("lin", 3, 6), ("u", 2), 4, 160, {E: 0.15}, None),
    ("BatteringRamEnergyConsumptionKey", "BatteringRamEnergyConsumption", "Ram Energy", "Energy one ram costs; lower is cheaper.", "ram-energy",
     7, ("lin", 40, 25), ("num", 0), 5, 150, {E: 0.15}, None),
    ("BatteringRamCooldownRateKey", "BatteringRamCooldownRate", "Ram Cooldown", "Seconds before the ram can be used again.", "ram-cooldown",
     11, ("lin", 20, 10), ("s", 0), 6, 170, {E: 0.2}, None),
    ("EmpFieldAreaBoostKey", "EmpFieldAreaBoost", "Field Radius", "Radius of the EMP field.", "empfield-radius",
     9, ("lin", 2, 3.6), ("u", 1), 12, 150, {E: 0.15}, None),
    ("EmpFieldEffectDurationKey", "EmpFieldEffectDuration", "Field Duration", "How long the EMP field holds enemies.", "empfield-duration",
     11, ("lin", 3, 8), ("s", 1), 13, 160, {E: 0.2}, None),
    ("EmpFieldEnergyConsumptionKey", "EmpFieldEnergyConsumption", "Field Energy", "Energy one EMP field costs; lower is cheaper.", "empfield-energy",
     6, ("lin", 50, 30), ("num", 0), 14, 150, {E: 0.15}, None),
    ("EmpFieldCooldownRateKey", "EmpFieldCooldownRate", "Field Cooldown", "Seconds before the EMP field can be used again.", "empfield-cooldown",
     14, ("lin", 25, 12), ("s", 0), 15, 170, {E: 0.2}, None),
    ("AirSupportDamageAreaKey", "AirSupportDamageArea", "Strike Radius", "Radius of the air strike.", "air-radius",
     7, ("lin", 2.5, 4), ("u", 2), 22, 150, {E: 0.15}, None),
    ("AirSupportDamageBoostKey", "AirSupportDamageBoost", "Strike Damage", "Damage of the air strike.", "air-damage",
     20, ("track", 150, 1000), ("num", 0), 22, 220, {E: 0.3}, 80),
    ("AirSupportEnergyConsumptionKey", "AirSupportEnergyConsumption", "Strike Energy", "Energy one air strike costs; lower is cheaper.", "air-energy",
     6, ("lin", 60, 40), ("num", 0), 23, 150, {E: 0.15}, None),
    ("AirSupportCooldownRateKey", "AirSupportCooldownRate", "Strike Cooldown", "Seconds before air support can be called again.", "air-cooldown",
     16, ("lin", 30, 15), ("s", 0), 24, 170, {E: 0.2}, None),
]

PARAM_KEYS = [p[0] for p in PARAMS]

# Upgrade screen arrangement: type title, then (object type, object title, description, parameter keys)
UPGRADE_TYPES = [
    ("Weapons", [
        ("GunUpgradeObjectType", "Gun", "Jack's sidearm: one shot per tap, quick to reload.", [0, 1, 2]),
        ("RifleUpgradeObjectType", "Rifle", "Automatic fire while you hold the touch; limited ammunition.", [3, 4, 5, 6]),
        ("RocketUpgradeObjectType", "Rocket Launcher", "Slow, heavy rockets that blast whole groups.", [7, 8, 9, 10]),
        ("AmmoUpgradeObjectType", "Ammunition", "Better rounds for every weapon: knock-back, fire rate and reloads.", [38, 39, 40, 41]),
    ]),
    ("Additional Weapons", [
        ("ExplosionGrenadesUpgradeObjectType", "Explosion Grenades", "Drag onto the field to blow up a crowd.", [11, 12, 13]),
        ("EmpGrenadesUpgradeObjectType", "EMP Grenades", "Drag onto the field to freeze and drain enemies.", [14, 15, 16]),
    ]),
    ("Gear", [
        ("MeshGlassesUpgradeObjectType", "Mesh Glasses", "Reveal the enemies' network: one kill takes down its whole colour.", [17, 18, 19]),
        ("MiningEquipmentUpgradeObjectType", "Mining Equipment", "Mines tokens in real time, even while you are away.", [20, 21]),
        ("GeneratorUpgradeObjectType", "Generator", "Powers the abilities and the shock guns.", [22, 23, 24]),
        ("BatteriesUpgradeObjectType", "Ion Batteries", "Instant energy for the generator in battle.", [25, 26]),
    ]),
    ("Jack & Defence", [
        ("JackUpgradeObjectType", "Jack", "Jack's own training: rewards, adrenaline and critical hits.", [27, 28, 29, 30]),
        ("DefenceUpgradeObjectType", "Defence", "The barrier and its shock guns.", [31, 32, 33]),
        ("SupportingGunsUpgradeObjectType", "Drone", "The supporting drone that guards the barrier on its own.", [34, 35, 36, 37]),
    ]),
    ("Abilities", [
        ("BatteringRamUpgradeObjectType", "Battering Ram", "A wave that throws a lane of enemies back and hurts them.", [42, 43, 44, 45]),
        ("EmpFieldUpgradeObjectType", "EMP Field", "Freezes every enemy in the field and drains their health.", [46, 47, 48, 49]),
        ("AirSupportUpgradeObjectType", "Air Support", "Matt drops a heavy strike where you point.", [50, 51, 52, 53]),
    ]),
]
OBJECT_RECORD = {  # upgrade object type -> record whose availableFromStage locks the tile
    "GunUpgradeObjectType": "Gun", "RifleUpgradeObjectType": "Rifle", "RocketUpgradeObjectType": "RocketLauncher",
    "ExplosionGrenadesUpgradeObjectType": "ExplosionGrenades", "EmpGrenadesUpgradeObjectType": "EMPGrenades",
    "MeshGlassesUpgradeObjectType": "MeshGlasses", "MiningEquipmentUpgradeObjectType": "MiningEquipment",
    "GeneratorUpgradeObjectType": "Generator", "BatteriesUpgradeObjectType": "Batteries",
    "JackUpgradeObjectType": "Player", "DefenceUpgradeObjectType": "Defence",
    "SupportingGunsUpgradeObjectType": "SupportingGuns", "AmmoUpgradeObjectType": "Ammo",
    "BatteringRamUpgradeObjectType": "BatteringRam", "EmpFieldUpgradeObjectType": "EMPField",
    "AirSupportUpgradeObjectType": "AirSupport",
}
# Shock-gun parameters sit on the Defence tile (open from stage 1) but only matter once the
# barrier's shock guns exist.
RECORD_KEY_OF = {r[1]: r[0] for r in RECORDS}
PARAM_MIN_BEGIN = {"DefenceShockGunsEnergyRequirementsKey": "Barrier", "DefenceShockGunsDamageKey": "Barrier"}

# Experience level table: exp(L) = LEVEL_BASE * LEVEL_GROWTH ** (L - 2), levels 1..LEVEL_COUNT
LEVEL_COUNT = 100
LEVEL_BASE = 150
LEVEL_GROWTH = 1.055

# Income model assumptions (used for prices and the report, not shipped)
MINUTES_PER_STAGE = 15      # real time between stages on average (courage refill paces play)
BATTERIES_USED_PER_STAGE = 1

# ---------------------------------------------------------------------------------------------
# The wave planner, as the battle runs it (so prices and reports follow the real stage content)
# ---------------------------------------------------------------------------------------------
ENEMIES_COEFF = [-1.0, -0.7, -0.5, -0.2, 0.1, 0.3, 0.5, 0.7, 0.9, 1.0, 1.1, 1.2]
ENEMIES_PROB_COEFF = [9.0, 5.0, 3.3, 2.5, 2.0, 1.65, 1.42, 1.25, 1.1, 1.0, 0.9, 0.8]
ENEMIES_PROBABILITY = [
    [100, 90, 85, 80, 75], [80, 80, 75, 75, 70], [50, 55, 58, 62, 64], [60, 60, 60, 60, 50],
    [50, 50, 55, 55, 60], [40, 40, 43, 45, 50], [40, 42, 40, 46, 50], [35, 37, 45, 40, 40],
    [30, 45, 50, 45, 40], [30, 35, 35, 40, 40], [20, 25, 30, 35, 40], [10, 15, 20, 25, 30],
]


def round_half_away(x):
    return int(math.floor(abs(x) + 0.5)) * (1 if x >= 0 else -1)


def plan_stage(stage, available=None):
    """Returns (classes spawned in waves, wave sizes, escort classes, wave interval)."""
    if available is None:
        available = [e[1] for e in ENEMIES]
    base = 19 + int(stage * 0.3)
    c = 5 - (stage % 5)
    interval = min(20.0, max(5.0, 11 - (1.0 / c + stage / 100.0)))
    wave_count = 8 + stage // 24
    escorts = stage // 16 + 2
    col = (stage - 1) % 5
    P = [row[col] for row in ENEMIES_PROBABILITY]
    total_sum = 0.0
    length = 0
    for k, frm in enumerate(available):
        if frm <= stage:
            total_sum += ENEMIES_COEFF[k] * (stage // 10) + P[k]
            length = k + 1
    total = sum(ENEMIES_COEFF[k] * (stage // 5) + P[k] for k in range(length - 1, 12))
    counts = []
    remainder = base
    for i in range(length):
        w = ((total / 12.0) * ENEMIES_PROB_COEFF[i] + P[i]) / (total_sum + total)
        n = round_half_away(w * base)
        counts.append(n)
        remainder -= n
    if remainder > 0:
        counts[0] += remainder
    shares = [4 + 0.5 * j for j in range(wave_count)]
    ssum = sum(shares)
    waves = [round_half_away(s / ssum * base) for s in shares]
    rem = base - sum(waves)
    if rem > 0:
        waves[-1] += rem

    def draw():
        best = 0
        for i in range(1, len(counts)):
            if counts[i] > counts[best]:
                best = i
        if counts[best] <= 0:
            return 0
        counts[best] -= 1
        return best

    drawn = [draw() for _ in range(sum(waves))]
    spawned = drawn[:base]  # spawning stops once the stage's unit count is out
    boss = [draw() for _ in range(escorts)] if stage % 5 == 0 else []
    return spawned, waves, boss, interval


def enemy_at(k, stage):
    """Battle values of class k at a stage (no perks)."""
    name, frm, dmg, speed, atk, rng, hp, exp, tok = ENEMIES[k]
    s1 = stage - 1
    return {
        "hp": hp + hp * s1 / 75.0,
        "damage": dmg + dmg * s1 / 150.0,
        "exp": exp + exp * s1 // 400,
        "tokens": tok + tok * s1 // 500,
        "dps": (dmg + dmg * s1 / 150.0) * atk,
    }


def stage_summary(stage):
    spawned, waves, boss, interval = plan_stage(stage)
    units = spawned + boss
    hp = sum(enemy_at(k, stage)["hp"] for k in units)
    exp = sum(enemy_at(k, stage)["exp"] for k in units)
    tok = sum(enemy_at(k, stage)["tokens"] for k in units)
    bosses = 0
    if stage % 5 == 0:
        bosses = 2 if ((stage // 30) % 2 == 1 or stage % 60 == 0) else 1
        exp += bosses * (BOSS_EXPERIENCE + BOSS_EXPERIENCE * stage // 300)
        tok += bosses * (BOSS_COINS + BOSS_COINS * stage // 250)
    duration = len(waves) * interval + (interval + 6 if stage % 5 == 0 else 0)
    return {"units": len(units), "classes": len(set(units)), "hp": hp, "exp": exp, "tokens": tok,
            "duration": duration, "bosses": bosses, "interval": interval, "waves": len(waves)}


_INCOME_CACHE = {}


def stage_income(stage):
    """Experience and tokens a stage pays on average around `stage` (a block of five stages,
    so boss stages are spread out), before boosts."""
    if stage not in _INCOME_CACHE:
        block = [stage_summary(s) for s in range(stage, stage + 5)]
        _INCOME_CACHE[stage] = (sum(b["exp"] for b in block) / 5.0, sum(b["tokens"] for b in block) / 5.0)
    return _INCOME_CACHE[stage]


# ---------------------------------------------------------------------------------------------
# Building the tables
# ---------------------------------------------------------------------------------------------
_WAVE_FIT = []
WAVE_FIT_SHIFT = 10.0


def wave_hp_trend(stage):
    """A smooth fit of the HP of the largest group arriving at once: W(s) = A * (s + 10) ** g,
    least squares on logarithms over stages 1 to 300 (the raw value steps with the wave sizes)."""
    if not _WAVE_FIT:
        xs = [math.log(st + WAVE_FIT_SHIFT) for st in range(1, 301)]
        ys = [math.log(wave_pressure(st)[0]) for st in range(1, 301)]
        mx, my = sum(xs) / len(xs), sum(ys) / len(ys)
        g = sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sum((x - mx) ** 2 for x in xs)
        _WAVE_FIT.extend([math.exp(my - g * mx), g])
    A, g = _WAVE_FIT
    return A * (stage + WAVE_FIT_SHIFT) ** g


def curve_values(curve, n, stages=None):
    kind = curve[0]
    if kind == "track":
        # grows with the enemies: a power of the wave HP at each level's stage, the power chosen
        # so that the last level reaches `last`; below 1 because fire rate, clips, crits and
        # the percent-based abilities multiply on top of the damage
        # (evaluated at evenly paced stages, so that every level adds something)
        a, b = curve[1], curve[2]
        begin, span = stages[0], stages[-1] - stages[0]
        at = [begin + span * (i / (n - 1)) ** PACE for i in range(n)]
        w0, w1 = wave_hp_trend(at[0]), wave_hp_trend(at[-1])
        beta = math.log(b / a) / math.log(w1 / w0)
        return [a * (wave_hp_trend(st) / w0) ** beta for st in at]
    if kind == "list":
        vals = list(curve[1])
        assert len(vals) == n, "list curve length differs from level count"
        return [float(v) for v in vals]
    a, b = curve[1], curve[2]
    out = []
    for i in range(n):
        x = i / (n - 1) if n > 1 else 0.0
        if kind == "lin":
            out.append(a + (b - a) * x)
        elif kind == "geo":
            out.append(a * (b / a) ** x)
        elif kind == "pow":
            out.append(a + (b - a) * x ** curve[3])
        else:
            raise ValueError(kind)
    return out


def quantize(v, decimals):
    if decimals == 0:
        return int(round_half_away(v))
    return round(v, decimals)


def clean(v):
    """A number as the document writes it: integral values without '.', others with at most
    four decimals, never in exponent form."""
    if isinstance(v, bool):
        raise TypeError("bool is not a number here")
    if isinstance(v, int):
        return v
    r = round(float(v), 4)
    if r == int(r):
        return int(r)
    return r


def fmt_number(v, decimals):
    return ("%d" % round_half_away(v)) if decimals == 0 else ("%.*f" % (decimals, v))


def display(v, disp):
    kind, dec = disp
    if kind == "num":
        return fmt_number(v, dec)
    if kind == "s":
        return fmt_number(v, dec) + " s"
    if kind == "u":
        return fmt_number(v, dec) + " m"
    if kind == "pct":
        return fmt_number(v * 100, dec) + "%"
    if kind == "x":
        return "x" + fmt_number(v, dec)
    if kind == "zap":
        return fmt_number((1 - v) * 100, dec) + " per zap"
    if kind == "adr":
        return fmt_number((v + 1) * 10, dec) + " s"
    raise ValueError(kind)


def display_delta(d, disp):
    kind, dec = disp
    if kind == "zap":
        d = -d * 100
        kind = "num"
        body = fmt_number(abs(d), dec) + " per zap"
    elif kind == "pct":
        body = fmt_number(abs(d) * 100, dec) + "%"
    elif kind == "adr":
        body = fmt_number(abs(d) * 10, dec) + " s"
    elif kind == "x":
        body = fmt_number(abs(d), dec)
    elif kind == "s":
        body = fmt_number(abs(d), dec) + " s"
    elif kind == "u":
        body = fmt_number(abs(d), dec) + " m"
    else:
        body = fmt_number(abs(d), dec)
    return ("-" if d < 0 else "+") + body


def nice_price(x):
    """Rounds a price to a figure a player reads at a glance."""
    if x <= 0:
        return 0
    if x < 100:
        step = 5
    elif x < 1000:
        step = 10
    elif x < 10000:
        step = 50
    elif x < 100000:
        step = 100
    else:
        step = 1000
    return max(step, int(round_half_away(x / step)) * step)


def level_stages(begin, span, n):
    stages = [begin]
    for k in range(2, n + 1):
        x = (k - 2) / (n - 2) if n > 2 else 0.0
        stages.append(begin + int(round_half_away(span * x ** PACE)))
    return stages


def price_factor(stage):
    """Scales a level's price against the income around its stage: the first stages are cheap
    so that every won stage buys something."""
    step_stage, step_rate = EARLY_STEP
    if stage <= step_stage:
        rate = EARLY_DISCOUNT + (step_rate - EARLY_DISCOUNT) * (stage - 1) / (step_stage - 1)
    else:
        rate = step_rate + (1 - step_rate) * (stage - step_stage) / (EARLY_STAGES + 1 - step_stage)
    return PRICE_SCALE * min(1.0, rate)


def build_table(p):
    key, fname, title, desc, icon, n, curve, disp, begin, span, weights, batt_from = p
    # decimals of the stored value: fractions shown in percent keep two more
    dec = disp[1] + 2 if disp[0] in ("pct", "zap", "adr") else disp[1]
    stages = level_stages(begin, span, n)
    values = [quantize(v, dec) for v in curve_values(curve, n, stages)]
    entries = []
    prev_exp = prev_tok = 0
    for i in range(n):
        v = values[i]
        ramp = 1.0 + PRICE_RAMP * ((i - 1) / (n - 2) if n > 2 else 0.0)
        exp_price = tok_price = batt = 0
        if i > 0:
            inc_exp, inc_tok = stage_income(stages[i])
            inc_tok += mined_tokens_per_stage(stages[i])
            ramp *= price_factor(stages[i])
            if E in weights:
                exp_price = max(prev_exp + 5, nice_price(weights[E] * inc_exp * ramp))
                prev_exp = exp_price
            if T in weights:
                tok_price = max(prev_tok + 5, nice_price(TOKEN_PRICE_SCALE * weights[T] * inc_tok * ramp))
                prev_tok = tok_price
            if batt_from is not None and stages[i] >= batt_from:
                batt = 1 + (stages[i] - batt_from) // BATTERY_STEP
        entries.append({
            "value": clean(v),
            "valueStr": display(v, disp),
            "deltaValueStr": "" if i == 0 else display_delta(v - values[0], disp),
            "minStage": stages[i],
            "exp": exp_price,
            "tokens": tok_price,
            "batt": batt,
            "deltaPrevValueStr": "" if i == 0 else display_delta(v - values[i - 1], disp),
        })
    return {"parameters": entries}


def mining_level_at(stage):
    p = PARAMS[PARAM_KEYS.index("MiningEquipmentTokensGenerationSpeedKey")]
    stages = level_stages(p[8], p[9], p[5])
    vals = curve_values(p[6], p[5])
    w = PARAMS[PARAM_KEYS.index("MiningEquipmentWalletCapacityKey")]
    wst = level_stages(w[8], w[9], w[5])
    wv = curve_values(w[6], w[5])
    period = vals[max(i for i in range(len(stages)) if stages[i] <= stage)] if stage >= stages[0] else None
    wallet = wv[max(i for i in range(len(wst)) if wst[i] <= stage)] if stage >= wst[0] else 0
    return period, wallet


def mined_tokens_per_stage(stage):
    """Tokens mined between two stages, with the mining levels a stage unlocks (a model)."""
    if stage < GATES["MiningEquipment"]:
        return 0
    period, wallet = mining_level_at(stage)
    return min(int(wallet), MINUTES_PER_STAGE * 60 // int(period))


def build_level_table():
    out = [{"level": 1, "exp": 0}]
    for lv in range(2, LEVEL_COUNT + 1):
        out.append({"level": lv, "exp": nice_price(LEVEL_BASE * LEVEL_GROWTH ** (lv - 2))})
    return {"parameters": out}


def build_game_data():
    objects = {}
    for key, gate, own in RECORDS:
        rec = {"availableFromStage": GATES[gate]}
        for k, v in own:
            rec[k] = v if isinstance(v, str) else clean(v)
        objects[key] = rec
    upgrade = []
    for ttitle, objs in UPGRADE_TYPES:
        olist = []
        for otype, otitle, odesc, keys in objs:
            plist = []
            for idx in keys:
                p = PARAMS[idx]
                plist.append({"title": p[2], "description": p[3], "key": p[0], "icon": p[4],
                              "upgradeParameterFileName": p[1]})
            olist.append({"title": otitle, "description": odesc, "objectType": otype, "upgradeParams": plist})
        upgrade.append({"title": ttitle, "upgradeObjects": olist})
    enemies = {}
    for row in ENEMIES:
        rec = dict(zip(ENEMY_KEYS, [clean(v) for v in row[1:]]))
        if "Rocket" in row[0]:
            rec["damageRadius"] = clean(ROCKET_DAMAGE_RADIUS)
        enemies[row[0]] = rec
    perks = [{"title": t, "description": d, "value": clean(v), "minStage": ms, "perkKey": k,
              "sprite": icon, "selectedSprite": icon + "-selected", "bonusProbability": clean(bp)}
             for (k, t, d, v, ms, bp, icon) in PERKS]
    bonuses = [{"type": ty, "title": t, "description": d, "minValue": mn, "maxValue": mx, "sprite": sp}
               for (ty, t, d, mn, mx, sp) in BONUSES]
    gear = [{"title": t, "description": d, "price": pr, "sprite": sp, "selectedSprite": sp + "-selected", "type": ty}
            for (t, d, pr, sp, ty) in BATTLE_GEAR]
    return {"GameData": {"GameObjectsData": objects, "UpgradeData": upgrade, "EnemiesData": enemies,
                         "PerksData": perks, "BonusesData": bonuses, "BattleGearData": gear}}


def dump(doc):
    return json.dumps(doc, indent=2, ensure_ascii=True) + "\n"


def all_outputs():
    out = {GAME_DATA_FILE: dump(build_game_data()), LEVEL_FILE: dump(build_level_table())}
    for p in PARAMS:
        out[os.path.join(TABLE_DIR, p[1] + ".json")] = dump(build_table(p))
    return out


# ---------------------------------------------------------------------------------------------
# Invariants (what the game's code relies on)
# ---------------------------------------------------------------------------------------------
PERK_ORDER = [
    "BatteriesEnergyCapacityBoostPerkKey", "MachineGunsAttackRangeBoostPerkKey", "BarrierDefenseBoostPerkKey",
    "ReloadSpeedBoostPerkKey", "EnergyCapacityBoostPerkKey", "CriticalHitsRateBoostPerkKey",
    "EnemiesMovementSlowDownPerkKey", "GunDamageBoostPerkKey", "GrenadesRangeBoostPerkKey",
    "RifleDamageBoostPerkKey", "AdrenalineDamageBoostPerkKey", "AdrenalineTimeSlowDownBoostPerkKey",
    "MeshGlassesEnergyDrainSlowdownPerkKey", "EnemyHPDownPerkKey", "RocketDamageBoostPerkKey",
    "EarnedExperienceBoostPerkKey", "EarnedTokensBoostPerkKey", "NoFailReloadPerkKey", "EnemyDamageDownPerkKey",
    "InfiniteGunClipPerkKey", "InfiniteRifleAmmoPerkKey", "EnergyRecoveryRateBoostPerkKey",
    "AbilitiesCooldownRateBoostPerkKey", "AbilitiesDamageDurationBoostPerkKey",
]
PARAM_ORDER = [
    "GunDamageKey", "GunClipSizeKey", "GunCriticalDamageKey", "RifleDamageKey", "RifleClipSizeKey",
    "RifleMaxAmmoStockKey", "RifleCriticalDamageKey", "RocketDamageKey", "RocketDamageRadiusKey",
    "RocketMaxAmmoStockKey", "RocketCriticalDamageKey", "ExplosionGrenadesDamageKey",
    "ExplosionGrenadesDamageRadiusKey", "ExplosionGrenadesMaxAmmoStockKey", "EmpGrenadesStopTimeKey",
    "EmpGrenadesEMPFieldSpreadKey", "EmpGrenadesMaxAmmoStockKey", "MeshGlassesChargeRateKey",
    "MeshGlassesDischargeRateKey", "MeshGlassesMaxChargeCapacityKey", "MiningEquipmentTokensGenerationSpeedKey",
    "MiningEquipmentWalletCapacityKey", "GeneratorEnergyDepletionRateKey", "GeneratorEnergyRecoveryRateKey",
    "GeneratorEnergyCapacityKey", "BatteriesEnergyCapacityKey", "BatteriesPriceKey", "JackExperienceBoostKey",
    "JackTokensBoostKey", "JackAdrenalineBoostKey", "JackCriticalDamageBoostKey", "DefenceBarrierDefenseKey",
    "DefenceShockGunsEnergyRequirementsKey", "DefenceShockGunsDamageKey", "SupportingGunsMaxAmmoCapacityKey",
    "SupportingGunsDamageKey", "SupportingGunsFireRateKey", "SupportingGunsCoverageAreaKey",
    "AmmoPushBackForceBoostKey", "AmmoFireRateKey", "AmmoReloadSpeedBoostKey", "AmmoHotAreaBoostKey",
    "BatteringRamAreaBoostKey", "BatteringRamRamBoostKey", "BatteringRamEnergyConsumptionKey",
    "BatteringRamCooldownRateKey", "EmpFieldAreaBoostKey", "EmpFieldEffectDurationKey",
    "EmpFieldEnergyConsumptionKey", "EmpFieldCooldownRateKey", "AirSupportDamageAreaKey",
    "AirSupportDamageBoostKey", "AirSupportEnergyConsumptionKey", "AirSupportCooldownRateKey",
]
RECORD_ORDER = [
    "GunGameData", "RifleGameData", "RocketLauncherGameData", "EMPGrenadesGameData", "ExplosionGrenadesGameData",
    "MeshGlassesGameData", "MiningEquipmentGameData", "GeneratorGameData", "BatteriesGameData", "DefenceGameData",
    "AmmoGameData", "BarrierGameData", "SupportingGunsGameData", "PlayerGameData", "AirSupportGameData",
    "BatteringRamGameData", "EMPFieldGameData",
]
RECORD_OWN_KEYS = {
    "GunGameData": ["reloadTime", "minReloadHotZoneLocation", "maxReloadHotZoneLocation", "damageType", "damageRadius"],
    "RifleGameData": ["reloadTime", "minReloadHotZoneLocation", "maxReloadHotZoneLocation", "damageType", "fireRate", "damageRadius"],
    "RocketLauncherGameData": ["reloadTime", "minReloadHotZoneLocation", "maxReloadHotZoneLocation", "damageType", "fireRate", "clipSize"],
    "EMPGrenadesGameData": ["usageCooldownTime"], "ExplosionGrenadesGameData": ["usageCooldownTime"],
    "BarrierGameData": ["shockGunsAttackSpeed"], "PlayerGameData": ["maxCourage"],
}
OBJECT_TYPE_ORDER = [
    "GunUpgradeObjectType", "RifleUpgradeObjectType", "RocketUpgradeObjectType", "ExplosionGrenadesUpgradeObjectType",
    "EmpGrenadesUpgradeObjectType", "MeshGlassesUpgradeObjectType", "MiningEquipmentUpgradeObjectType",
    "GeneratorUpgradeObjectType", "BatteriesUpgradeObjectType", "JackUpgradeObjectType", "DefenceUpgradeObjectType",
    "SupportingGunsUpgradeObjectType", "AmmoUpgradeObjectType", "BatteringRamUpgradeObjectType",
    "EmpFieldUpgradeObjectType", "AirSupportUpgradeObjectType",
]
ENEMY_ORDER = ["WeakWalker", "MediumWalker", "StrongWalker", "WeakShooter", "MediumShooter", "StrongShooter",
               "WeakRifleShooter", "MediumRifleShooter", "StrongRifleShooter", "WeakRocketShooter",
               "MediumRocketShooter", "StrongRocketShooter"]
TABLE_KEYS = ["value", "valueStr", "deltaValueStr", "minStage", "exp", "tokens", "batt", "deltaPrevValueStr"]
INTEGER_FORM_KEYS = ["minStage", "exp", "tokens", "batt"]
BONUS_TYPES = ["Tokens", "Experience", "FullCourage", "Batteries", "EMPGrenade", "ExplosionGrenade", "Perk", "None"]
GEAR_TYPES = ["ExplosionGrenade", "EMPGrenade", "CourageBox", "Battery"]
# The smaller value is the better one for these parameters.
LOWER_IS_BETTER = {"MeshGlassesDischargeRateKey", "MiningEquipmentTokensGenerationSpeedKey", "BatteriesPriceKey",
                   "AmmoReloadSpeedBoostKey", "BatteringRamEnergyConsumptionKey", "BatteringRamCooldownRateKey",
                   "EmpFieldEnergyConsumptionKey", "EmpFieldCooldownRateKey", "AirSupportEnergyConsumptionKey",
                   "AirSupportCooldownRateKey"}


class Problems:
    def __init__(self):
        self.items = []

    def check(self, ok, msg):
        if not ok:
            self.items.append(msg)


def number_tokens(text):
    """Every number literal of a JSON text, as written (outside strings)."""
    out = []
    i, n = 0, len(text)
    while i < n:
        ch = text[i]
        if ch == '"':
            i += 1
            while text[i] != '"':
                i += 2 if text[i] == "\\" else 1
            i += 1
        elif ch in "-0123456789":
            j = i
            while j < n and text[j] in "+-0123456789.eE":
                j += 1
            out.append(text[i:j])
            i = j
        else:
            i += 1
    return out


def safe_resource_name(name):
    return ".." not in name and not name.startswith("/") and not name.startswith("\\")


def check_invariants(texts, pr):
    for path, text in texts.items():
        for tok in number_tokens(text):
            pr.check("e" not in tok.lower() and "+" not in tok, "%s: number %s uses an exponent or '+'" % (path, tok))
    gd = json.loads(texts[GAME_DATA_FILE])
    pr.check(list(gd.keys()) == ["GameData"], "game data: single top-level key GameData")
    g = gd["GameData"]
    pr.check(list(g.keys()) == ["GameObjectsData", "UpgradeData", "EnemiesData", "PerksData", "BonusesData",
                                "BattleGearData"], "game data: section order")
    objs = g["GameObjectsData"]
    pr.check(list(objs.keys()) == RECORD_ORDER, "GameObjectsData: 17 records in order")
    for name in RECORD_ORDER:
        rec = objs.get(name, {})
        pr.check(list(rec.keys()) == ["availableFromStage"] + RECORD_OWN_KEYS.get(name, []), "%s: keys" % name)
        pr.check(isinstance(rec.get("availableFromStage"), int) and rec.get("availableFromStage", 0) >= 1,
                 "%s: availableFromStage is a positive integer" % name)
    stage_of = {name: objs[name]["availableFromStage"] for name in RECORD_ORDER if name in objs}
    for w in ("GunGameData", "RifleGameData", "RocketLauncherGameData"):
        rec = objs[w]
        pr.check(rec["damageType"] in ("Hit", "Splash"), "%s: damageType" % w)
        if "fireRate" in rec:
            pr.check(rec["fireRate"] > 0, "%s: fireRate > 0" % w)
    gen = stage_of["GeneratorGameData"]
    for ab in ("BatteringRamGameData", "EMPFieldGameData", "AirSupportGameData", "BarrierGameData"):
        pr.check(stage_of[ab] >= gen, "%s comes no earlier than the generator" % ab)
    pr.check(stage_of["ExplosionGrenadesGameData"] <= stage_of["EMPGrenadesGameData"],
             "explosion grenades (equipped on a new profile) come no later than EMP grenades")
    tut = ["RifleGameData", "RocketLauncherGameData", "ExplosionGrenadesGameData", "BatteringRamGameData",
           "EMPFieldGameData", "AirSupportGameData", "MeshGlassesGameData"]
    tut_stages = [stage_of[t] for t in tut]
    pr.check(len(set(tut_stages)) == len(tut_stages), "each tutorial feature has its own first stage")
    pr.check(all(s > 1 for s in tut_stages), "feature tutorials come after stage 1's own tutorials")
    pr.check(objs["PlayerGameData"]["maxCourage"] >= 5, "maxCourage holds a new profile's 5 courage")

    # Upgrade data
    ud = g["UpgradeData"]
    pr.check(len(ud) == 5, "UpgradeData: 5 types")
    seen_keys, files, seen_objs = [], {}, []
    max_objs = max_params = 0
    for t in ud:
        pr.check(list(t.keys()) == ["title", "upgradeObjects"], "upgrade type keys")
        max_objs = max(max_objs, len(t["upgradeObjects"]))
        for o in t["upgradeObjects"]:
            pr.check(list(o.keys()) == ["title", "description", "objectType", "upgradeParams"], "upgrade object keys")
            pr.check(o["objectType"] in OBJECT_TYPE_ORDER, "objectType %s is a member name" % o["objectType"])
            seen_objs.append(o["objectType"])
            max_params = max(max_params, len(o["upgradeParams"]))
            for p in o["upgradeParams"]:
                pr.check(list(p.keys()) == ["title", "description", "key", "icon", "upgradeParameterFileName"],
                         "upgrade parameter keys")
                pr.check(p["key"] in PARAM_ORDER, "parameter key %s is a member name" % p["key"])
                pr.check(safe_resource_name(p["upgradeParameterFileName"]) and safe_resource_name(p["icon"]),
                         "%s: resource names stay inside their folders" % p["key"])
                seen_keys.append(p["key"])
                files[p["key"]] = (p["upgradeParameterFileName"], o["objectType"])
    pr.check(sorted(seen_keys) == sorted(PARAM_ORDER) and len(seen_keys) == 54, "all 54 parameters exactly once")
    pr.check(sorted(seen_objs) == sorted(OBJECT_TYPE_ORDER), "every upgrade object type exactly once")
    pr.check(max_objs <= 4 and max_params <= 4, "at most 4 objects per type and 4 parameters per object")
    pr.check(len(set(f for f, _ in files.values())) == len(files), "table file names are unique")

    values_at = {}
    for key, (fname, otype) in files.items():
        path = os.path.join(TABLE_DIR, fname + ".json")
        if path not in texts:
            pr.check(False, "%s: table %s missing" % (key, fname))
            continue
        tab = json.loads(texts[path])
        entries = tab.get("parameters", [])
        pr.check(len(entries) >= 1, "%s: table has at least one entry" % key)
        obj_stage = stage_of[RECORD_KEY_OF[OBJECT_RECORD[otype]]]
        if key in PARAM_MIN_BEGIN:
            obj_stage = max(obj_stage, stage_of[RECORD_KEY_OF[PARAM_MIN_BEGIN[key]]])
        prev_stage = 0
        vals = []
        for i, e in enumerate(entries):
            pr.check(list(e.keys()) == TABLE_KEYS, "%s[%d]: keys" % (key, i))
            for ik in INTEGER_FORM_KEYS:
                pr.check(isinstance(e[ik], int) and e[ik] >= 0, "%s[%d]: %s is a plain integer" % (key, i, ik))
            pr.check(e["minStage"] >= prev_stage, "%s[%d]: minStage does not decrease" % (key, i))
            prev_stage = e["minStage"]
            if i > 0:
                pr.check(e["exp"] + e["tokens"] + e["batt"] > 0, "%s[%d]: a bought level has a price" % (key, i))
            vals.append(float(e["value"]))
        pr.check(entries[0]["minStage"] >= obj_stage, "%s: entry 0 minStage >= its object's stage" % key)
        lower = key in LOWER_IS_BETTER
        for a, b in zip(vals, vals[1:]):
            pr.check((b < a) if lower else (b > a), "%s: every level improves the value" % key)
        values_at[key] = vals
    if len(values_at) == 54:
        pr.check(min(values_at["RifleMaxAmmoStockKey"]) >= max(values_at["RifleClipSizeKey"]),
                 "rifle stock >= rifle clip at every pair of levels")
        pr.check(min(values_at["RocketMaxAmmoStockKey"]) >= objs["RocketLauncherGameData"]["clipSize"],
                 "rocket stock >= rocket clip")
        pr.check(min(values_at["MiningEquipmentTokensGenerationSpeedKey"]) >= 1, "mining period at least 1 s")
        pr.check(max(values_at["DefenceShockGunsEnergyRequirementsKey"]) < 1, "shock-gun zaps always cost energy")
        for w in ("GunGameData", "RifleGameData", "RocketLauncherGameData"):
            lo, hi = objs[w]["minReloadHotZoneLocation"], objs[w]["maxReloadHotZoneLocation"]
            d = (hi - lo) * max(values_at["AmmoHotAreaBoostKey"]) * 0.5
            pr.check(0 <= lo - d and hi + d <= 1 and lo < hi, "%s: widest hot zone stays inside the bar" % w)
        cap1 = values_at["GeneratorEnergyCapacityKey"][0]
        for k in ("BatteringRamEnergyConsumptionKey", "EmpFieldEnergyConsumptionKey", "AirSupportEnergyConsumptionKey"):
            pr.check(max(values_at[k]) <= cap1, "%s: cost fits the starting generator" % k)
        for k in ("BatteringRamCooldownRateKey", "EmpFieldCooldownRateKey", "AirSupportCooldownRateKey"):
            pr.check(values_at[k][0] <= 40, "%s: first cooldown ends well inside the feature's first stage" % k)
        mesh_recharge = values_at["MeshGlassesMaxChargeCapacityKey"][0] / values_at["MeshGlassesChargeRateKey"][0]
        pr.check(mesh_recharge <= 60, "mesh glasses recharge inside their first stage")
        for k in ("EmpGrenadesStopTimeKey", "EmpFieldEffectDurationKey"):
            pr.check(min(values_at[k]) >= 1, "%s: freeze lasts at least 1 s" % k)
        for k in ("SupportingGunsFireRateKey",):
            pr.check(min(values_at[k]) > 0, "%s > 0" % k)
        for k in ("ExplosionGrenadesMaxAmmoStockKey", "EmpGrenadesMaxAmmoStockKey"):
            pr.check(min(values_at[k]) >= 1, "%s: at least one grenade" % k)

    # Enemies
    en = g["EnemiesData"]
    pr.check(list(en.keys()) == ENEMY_ORDER, "EnemiesData: 12 classes in order")
    prev = 0
    for name in ENEMY_ORDER:
        rec = en[name]
        want = ENEMY_KEYS + (["damageRadius"] if "Rocket" in name else [])
        pr.check(list(rec.keys()) == want, "%s: keys" % name)
        pr.check(rec["availableFromStage"] >= prev, "%s: availableFromStage does not decrease" % name)
        prev = rec["availableFromStage"]
        pr.check(rec["attackSpeed"] > 0 and rec["HP"] > 0 and rec["movementSpeed"] > 0, "%s: positive rates" % name)
        if name not in ("WeakWalker", "MediumWalker", "StrongWalker"):
            pr.check(rec["attackRange"] < 11, "%s: shoots only after walking in" % name)
    pr.check(en["WeakWalker"]["availableFromStage"] == 1, "weak walker from stage 1")

    # Perks
    pk = g["PerksData"]
    pr.check([p["perkKey"] for p in pk] == PERK_ORDER, "24 perks in key order")
    one_minus = {"ReloadSpeedBoostPerkKey", "MeshGlassesEnergyDrainSlowdownPerkKey", "AbilitiesCooldownRateBoostPerkKey",
                 "EnemiesMovementSlowDownPerkKey", "EnemyHPDownPerkKey", "EnemyDamageDownPerkKey",
                 "AdrenalineTimeSlowDownBoostPerkKey"}
    for p in pk:
        pr.check(list(p.keys()) == ["title", "description", "value", "minStage", "perkKey", "sprite", "selectedSprite",
                                    "bonusProbability"], "perk keys")
        pr.check(p["value"] > 0, "%s: value > 0" % p["perkKey"])
        if p["perkKey"] in one_minus:
            pr.check(p["value"] < 1, "%s: value < 1" % p["perkKey"])
        pr.check(0 <= p["bonusProbability"] <= 100, "%s: bonusProbability in 0..100" % p["perkKey"])
        pr.check(isinstance(p["minStage"], int), "%s: minStage integer" % p["perkKey"])
    pr.check(any(p["minStage"] <= 1 for p in pk), "a perk is available at stage 1")

    # Bonuses
    bn = g["BonusesData"]
    for b in bn:
        pr.check(list(b.keys()) == ["type", "title", "description", "minValue", "maxValue", "sprite"], "bonus keys")
        pr.check(b["type"] in BONUS_TYPES and b["type"] != "None", "bonus type %s" % b["type"])
        pr.check(1 <= b["minValue"] <= b["maxValue"], "bonus %s: 1 <= min <= max" % b["title"])
        if b["minValue"] > 9 and b["maxValue"] > 9:
            pr.check(b["maxValue"] // 10 > b["minValue"] // 10, "bonus %s: range spans decades" % b["title"])
        if b["type"] in ("EMPGrenade", "ExplosionGrenade", "Perk", "FullCourage"):
            pr.check(b["minValue"] == b["maxValue"] == 1, "bonus %s: granted as one unit" % b["title"])
    pr.check(any(b["type"] in ("Tokens", "Experience", "FullCourage", "Batteries") for b in bn),
             "an always-offered non-perk bonus exists")
    pr.check(sum(1 for b in bn if b["type"] == "Perk") <= 6, "at most 6 perk bonuses matter")
    pr.check(any(b["sprite"] == "ic-bonus-tokens" for b in bn), "the tokens bonus uses ic-bonus-tokens")

    # Battle gear
    bg = g["BattleGearData"]
    pr.check([b["type"] for b in bg] == GEAR_TYPES, "battle gear: one entry per type in type order")
    for b in bg:
        pr.check(list(b.keys()) == ["title", "description", "price", "sprite", "selectedSprite", "type"], "gear keys")
        pr.check(isinstance(b["price"], int) and b["price"] >= 0, "gear %s: integer price" % b["title"])

    # Level table
    lt = json.loads(texts[LEVEL_FILE])["parameters"]
    pr.check([e["level"] for e in lt] == list(range(1, len(lt) + 1)), "level table: levels 1..MaxLevel without gaps")
    pr.check(all(list(e.keys()) == ["level", "exp"] for e in lt), "level table keys")
    pr.check(all(isinstance(e["exp"], int) and 0 <= e["exp"] <= 16777216 for e in lt), "level exp exact as float")
    pr.check(sum(e["exp"] for e in lt) <= 16777216 * 64, "level totals fit")

    # Wave planner replica against the battle's documented examples
    only_weak = [1] + [10 ** 6] * 11
    spawned, waves, _, interval = plan_stage(1, only_weak)
    pr.check(waves == [2, 2, 2, 2, 2, 3, 3, 3] and len(spawned) == 19 and abs(interval - 10.74) < 1e-9,
             "planner model: stage 1 with weak walkers only")
    three = [1, 1, 1] + [10 ** 6] * 9
    _, waves, boss, _ = plan_stage(10, three)
    pr.check(waves == [2, 2, 2, 3, 3, 3, 3, 4] and boss == [2, 0], "planner model: stage 10 with three classes")


# ---------------------------------------------------------------------------------------------
# Balance report
# ---------------------------------------------------------------------------------------------
def table_value(key, level):
    p = PARAMS[PARAM_KEYS.index(key)]
    tab = build_table(p)["parameters"]
    return float(tab[min(level, len(tab)) - 1]["value"])


def simulate_player(last_stage, greedy=True):
    """A player who wins every stage and buys the cheapest affordable upgrade until nothing is
    affordable. Returns per-stage snapshots of levels and resources."""
    tables = {p[0]: build_table(p)["parameters"] for p in PARAMS}
    levels = {k: 1 for k in PARAM_KEYS}
    exp = tokens = 0
    batteries = 10
    snaps = {}
    for stage in range(1, last_stage + 1):
        s = stage_summary(stage)
        boost_e = 1 + tables["JackExperienceBoostKey"][levels["JackExperienceBoostKey"] - 1]["value"]
        boost_t = 1 + tables["JackTokensBoostKey"][levels["JackTokensBoostKey"] - 1]["value"]
        exp += int(s["exp"] * boost_e)
        tokens += int(s["tokens"] * boost_t) + mined_tokens_per_stage(stage)
        batteries += (stage // 20 + 4) if stage % 5 == 0 else 1
        if stage >= GATES["Batteries"]:
            batteries = max(0, batteries - BATTERIES_USED_PER_STAGE)
        player_stage = stage + 1
        # grenade refills come out of tokens before upgrades
        if stage >= GATES["ExplosionGrenades"]:
            tokens -= min(tokens, 2 * BATTLE_GEAR[0][2])
        while greedy:
            best = None
            for k in PARAM_KEYS:
                tab = tables[k]
                L = levels[k]
                if L >= len(tab):
                    continue
                e = tab[L]
                if e["minStage"] > player_stage or tab[0]["minStage"] > player_stage:
                    continue
                if e["exp"] > exp or e["tokens"] > tokens or e["batt"] > batteries:
                    continue
                cost = e["exp"] + 10 * e["tokens"] + 100 * e["batt"]
                if best is None or cost < best[0]:
                    best = (cost, k)
            if best is None:
                break
            e = tables[best[1]][levels[best[1]]]
            exp -= e["exp"]
            tokens -= e["tokens"]
            batteries -= e["batt"]
            levels[best[1]] += 1
        snaps[stage] = (dict(levels), exp, tokens, batteries)
    return snaps


def player_dps(levels, stage):
    """Sustained damage per second of a player with these upgrade levels (see docs/balance.md)."""
    v = lambda k: table_value(k, levels[k])
    taps = 3.0          # effective gun hits per second
    accuracy = 0.85     # share of rifle bullets that hit
    crit = lambda chance: 1 + min(1.0, chance + v("JackCriticalDamageBoostKey")) * (v("JackCriticalDamageBoostKey") + 0.3)
    reload_mul = v("AmmoReloadSpeedBoostKey")
    s = stage_summary(stage)
    T = s["duration"]
    gun_clip = int(v("GunClipSizeKey"))
    gun_reload = 1.5 * reload_mul
    gun = v("GunDamageKey") * crit(v("GunCriticalDamageKey")) * gun_clip / (gun_clip / taps + gun_reload)
    total = gun
    parts = {"gun": gun}
    if stage >= GATES["Rifle"]:
        rate = 8 * v("AmmoFireRateKey")
        clip = int(v("RifleClipSizeKey"))
        reload = 2.5 * reload_mul
        rdmg = v("RifleDamageKey") * crit(v("RifleCriticalDamageKey")) * accuracy
        rifle = rdmg * clip / (clip / rate + reload)
        budget = v("RifleMaxAmmoStockKey") * rdmg  # damage the stock can deliver in one stage
        share = min(1.0, budget / (s["hp"] * OVERKILL))  # the stock covers this part of the stage
        total = max(gun, rifle * share + gun * (1 - share))
        parts["rifle"] = rifle
    extra = 0.0
    if stage >= GATES["RocketLauncher"]:
        extra += v("RocketMaxAmmoStockKey") * v("RocketDamageKey") * 0.8 * 2 / T  # ~2 enemies per blast
    if stage >= GATES["ExplosionGrenades"]:
        extra += min(v("ExplosionGrenadesMaxAmmoStockKey"), T / 8) * v("ExplosionGrenadesDamageKey") * 0.8 * 2 / T
    avg_hp = s["hp"] / max(1, s["units"])
    if stage >= GATES["BatteringRam"]:
        extra += 0.5 * avg_hp * 2 / v("BatteringRamCooldownRateKey")
    if stage >= GATES["EMPField"]:
        extra += 0.3 * avg_hp * 3 / v("EmpFieldCooldownRateKey")
    if stage >= GATES["AirSupport"]:
        extra += min(v("AirSupportDamageBoostKey"), avg_hp * 1.5) * 2 / v("AirSupportCooldownRateKey")
    if stage >= GATES["SupportingGuns"]:
        extra += v("SupportingGunsMaxAmmoCapacityKey") * v("SupportingGunsDamageKey") / T
    if stage >= GATES["Barrier"]:
        extra += v("DefenceShockGunsDamageKey") * 0.75 * 0.3  # zapping about a third of the time
    parts["support"] = extra
    return total + extra, parts


WALK_TIME = 10.0      # seconds a wave walks before it reaches the barrier (about 12 m at 1.2 m/s)
OVERKILL = 1.3        # misses, overkill and shots at the wrong target


def wave_pressure(stage):
    """HP and barrier damage per second of the largest group that arrives at once: the biggest
    wave, or the escort that comes with the bosses."""
    spawned, waves, boss, _ = plan_stage(stage)
    groups, i = [], 0
    for n in waves:
        groups.append(spawned[i:i + n])
        i += n
    groups.append(boss)
    best = max(groups, key=lambda g: sum(enemy_at(k, stage)["hp"] for k in g))
    return (sum(enemy_at(k, stage)["hp"] for k in best), sum(enemy_at(k, stage)["dps"] for k in best), len(best))


REPORT_STAGES = [1, 2, 4, 6, 9, 14, 19, 24, 34, 49, 74, 99, 124, 149, 174, 199, 224, 249, 274, 299]


def report():
    snaps = simulate_player(300)
    start = {k: 1 for k in PARAM_KEYS}
    lines = []
    lines.append("| Stage | Units | Classes | Largest wave (units / HP) | Needed DPS | Starter DPS | Upgraded DPS | Margin | Barrier HP | Barrier holds s | Exp / tokens per stage |")
    lines.append("|---|---|---|---|---|---|---|---|---|---|---|")
    for st in REPORT_STAGES:
        s = stage_summary(st)
        whp, wdps, wn = wave_pressure(st)
        need = OVERKILL * whp / WALK_TIME
        sd, _ = player_dps(start, st)
        lv = snaps[st - 1][0] if st > 1 else start
        ud, _ = player_dps(lv, st)
        barrier = table_value("DefenceBarrierDefenseKey", lv["DefenceBarrierDefenseKey"])
        lines.append("| %d | %d | %d | %d / %d | %.0f | %.0f | %.0f | %.1f | %d | %.0f | %d / %d |" % (
            st, s["units"], s["classes"], wn, whp, need, sd, ud, ud / need, barrier, barrier / wdps, s["exp"], s["tokens"]))
    lines.append("")
    lines.append("| Stage | Cumulative exp | Exp price of every level unlocked | Levels bought | Player level |")
    lines.append("|---|---|---|---|---|")
    tables = {p[0]: build_table(p)["parameters"] for p in PARAMS}
    totals, acc = [], 0
    for e in build_level_table()["parameters"]:
        acc += e["exp"] if e["level"] >= 2 else 0
        totals.append(acc)
    cum, incs = 0, {}
    for st in range(1, 301):
        cum += stage_summary(st)["exp"]
        incs[st] = cum
    for st in REPORT_STAGES:
        unlocked = sum(e["exp"] for t in tables.values() for e in t[1:] if e["minStage"] <= st + 1)
        bought = sum(snaps[st][0][k] - 1 for k in PARAM_KEYS)
        lvl = sum(1 for t in totals if t <= incs[st])
        lines.append("| %d | %d | %d | %d of %d | %d |" % (st, incs[st], unlocked, bought,
                                                         sum(len(t) - 1 for t in tables.values()), lvl))
    return "\n".join(lines)


DOCS_FILE = os.path.join(ROOT, "docs", "balance.md")


def gates_table():
    rows = ["| Stage | What opens | Tutorial or sign |", "|---|---|---|"]
    notes = {
        "Gun": "tap-enemy and reload tutorials (stage 1)", "Rifle": "rifle tutorial", "RocketLauncher": "rocket tutorial",
        "ExplosionGrenades": "grenade tutorial (grenade button ready after its cooldown)",
        "BatteringRam": "ram tutorial (button ready after its first cooldown)",
        "EMPField": "EMP-field tutorial", "AirSupport": "air-support tutorial",
        "MeshGlasses": "mesh-glasses tutorial once the glasses have charged",
        "Generator": "energy bar; batteries tutorial when energy first falls to half",
        "Barrier": "shock guns on the fence (menu scenery from 7)", "SupportingGuns": "drone (menu scenery from 10)",
        "MiningEquipment": "header mining counter", "EMPGrenades": "EMP grenade can be equipped",
    }
    by_stage = {}
    for gate, st in GATES.items():
        by_stage.setdefault(st, []).append(gate)
    for k, e in enumerate(ENEMIES):
        by_stage.setdefault(e[1], []).append("enemy " + e[0])
    by_stage.setdefault(FIRST_BOSS_STAGE, []).append("first boss")
    for st in sorted(by_stage):
        names = by_stage[st]
        rows.append("| %d | %s | %s |" % (st, ", ".join(names), "; ".join(notes[n] for n in names if n in notes) or "-"))
    return "\n".join(rows)


def params_table():
    rows = ["| # | Key | Levels | Level 1 -> top | Stages | Exp price | Token price | Batteries |", "|---|---|---|---|---|---|---|---|"]
    for i, p in enumerate(PARAMS):
        t = build_table(p)["parameters"]
        bought = t[1:] or [{"exp": 0, "tokens": 0, "batt": 0}]
        rng = lambda key: ("%d-%d" % (min(e[key] for e in bought), max(e[key] for e in bought))
                           if max(e[key] for e in bought) else "-")
        rows.append("| %d | %s | %d | %s -> %s | %d-%d | %s | %s | %s |" % (
            i, p[0], len(t), t[0]["valueStr"], t[-1]["valueStr"], t[0]["minStage"], t[-1]["minStage"],
            rng("exp"), rng("tokens"), ("up to %d" % max(e["batt"] for e in bought)) if max(e["batt"] for e in bought) else "-"))
    return "\n".join(rows)


def enemies_table():
    rows = ["| Class | From | HP 1 / 100 / 200 | Damage 1 / 200 | Attacks/s | Range | Speed | Exp 1 / 200 | Tokens 1 / 200 |",
            "|---|---|---|---|---|---|---|---|---|"]
    for k, e in enumerate(ENEMIES):
        a, m, z = enemy_at(k, 1), enemy_at(k, 100), enemy_at(k, 200)
        rows.append("| %s | %d | %.0f / %.0f / %.0f | %.1f / %.1f | %s | %s | %s | %d / %d | %d / %d |" % (
            e[0], e[1], a["hp"], m["hp"], z["hp"], a["damage"], z["damage"], e[4], e[5], e[3],
            a["exp"], z["exp"], a["tokens"], z["tokens"]))
    rows.append("")
    rows.append("| Stage | Units (waves + escorts) | Waves | Interval s | Units per class, WeakWalker first |")
    rows.append("|---|---|---|---|---|")
    for st in (1, 10, 25, 50, 100, 150, 200):
        spawned, waves, boss, interval = plan_stage(st)
        units = spawned + boss
        per = [units.count(k) for k in range(12)]
        while per and per[-1] == 0:
            per.pop()
        rows.append("| %d | %d + %d | %d | %.2f | %s |" % (st, len(spawned), len(boss), len(waves), interval,
                                                         " / ".join(str(c) for c in per)))
    return "\n".join(rows)


def docs_blocks():
    return {"gates": gates_table(), "enemies": enemies_table(), "params": params_table(), "report": report()}


def fill_docs(text, blocks):
    for name, body in blocks.items():
        a, b = "<!-- generated:%s -->" % name, "<!-- /generated:%s -->" % name
        if a in text and b in text:
            i, j = text.index(a) + len(a), text.index(b)
            text = text[:i] + "\n" + body + "\n" + text[j:]
    return text


def main(argv):
    outputs = all_outputs()
    if "--report" in argv:
        print(report())
        return 0
    if "--check" in argv:
        pr = Problems()
        committed = {}
        for path, text in outputs.items():
            if not os.path.exists(path):
                pr.check(False, "missing file %s" % os.path.relpath(path, ROOT))
                continue
            with open(path, encoding="utf-8") as f:
                committed[path] = f.read()
            pr.check(committed[path] == text, "%s differs from the generated output (run scripts/gen_content.py)"
                     % os.path.relpath(path, ROOT))
        extra = set(os.listdir(TABLE_DIR)) - {os.path.basename(p) for p in outputs} if os.path.isdir(TABLE_DIR) else set()
        pr.check(not extra, "unexpected files in the tables folder: %s" % sorted(extra))
        if len(committed) == len(outputs):
            try:
                check_invariants(committed, pr)
            except (KeyError, TypeError, ValueError, IndexError) as exc:
                pr.check(False, "malformed content: %r" % (exc,))
        if os.path.exists(DOCS_FILE):
            with open(DOCS_FILE, encoding="utf-8") as f:
                doc = f.read()
            pr.check(fill_docs(doc, docs_blocks()) == doc,
                     "docs/balance.md tables are stale (run scripts/gen_content.py)")
        for msg in pr.items:
            print("FAIL: " + msg)
        if pr.items:
            return 1
        print("content OK: %d files" % len(outputs))
        return 0
    # self-check the generated output before writing it
    pr = Problems()
    check_invariants(outputs, pr)
    for msg in pr.items:
        print("FAIL: " + msg)
    if pr.items:
        return 1
    for path, text in outputs.items():
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
    if os.path.exists(DOCS_FILE):
        with open(DOCS_FILE, encoding="utf-8") as f:
            doc = f.read()
        with open(DOCS_FILE, "w", encoding="utf-8", newline="\n") as f:
            f.write(fill_docs(doc, docs_blocks()))
    print("wrote %d files" % len(outputs))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
