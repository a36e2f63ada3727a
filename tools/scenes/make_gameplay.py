#!/usr/bin/env python3
"""Writes the mission scene data/scenes/Gameplay.json and the mission's character variants under
data/templates/mission/.

The scene is large and repetitive (six robots with their cars and flying cars, seven control
panels, 28 spawn groups), so it is written from the tables below rather than by hand. Edit this
file, run it, and commit both it and what it writes:

    python3 tools/scenes/make_gameplay.py

A test (tests/tools/generated_data_test.py) writes it into a scratch directory with --out and
fails when data/ differs, so an edit of the data alone, or of this file alone, does not pass.

The city is the CityBuilder's grid: 8 blocks of 40 with 14-wide roads, so the road centre lines
run at -216, -162, ..., 216 on both axes and the middle crossing is the open central square.
Every place below (start poses, spawn groups, the level-1 car and destination, the sleeping
robots) stands on a road or a square, where the navigation mesh is.
"""
import argparse
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SCENE_PATH = os.path.join(ROOT, "data", "scenes", "Gameplay.json")
VARIANT_DIR = os.path.join(ROOT, "data", "templates", "mission")

ROAD = [-216 + 54 * k for k in range(9)]  # road centre lines, both axes

# Colours of the heads-up display and dialogs.
INK = "#ffffff"
GOLD = "#ffd84a"
PANEL = "#16213e"
PANEL_EDGE = "#2c3e66"
DIM = [0.02, 0.03, 0.06, 0.72]


# --- small builders -------------------------------------------------------------------------

def obj(name, tag=None, active=True, pos=None, rot=None, scale=None, comps=None, children=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    t = {}
    if pos is not None:
        t["position"] = list(pos)
    if rot is not None:
        t["rotation"] = list(rot)
    if scale is not None:
        t["scale"] = list(scale)
    if t:
        o["transform"] = t
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def inst(template, name=None, tag=None, active=True, pos=None, rot=None, overrides=None, comps=None, children=None):
    o = {"template": template}
    if name:
        o["name"] = name
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    t = {}
    if pos is not None:
        t["position"] = list(pos)
    if rot is not None:
        t["rotation"] = list(rot)
    if t:
        o["transform"] = t
    if overrides:
        o["overrides"] = overrides
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def comp(type_, enabled=True, **fields):
    c = {"type": type_}
    if not enabled:
        c["enabled"] = False
    if fields:
        c["fields"] = fields
    return c


def ref(path, component=None):
    r = {"ref": path}
    if component:
        r["component"] = component
    return r


def find_comp(o, type_):
    return next(c for c in o["components"] if c["type"] == type_)


def mesh(name, shape, material, pos, scale, rot=None, shadows=True):
    fields = {"mesh": shape, "material": material}
    if not shadows:
        fields["castShadows"] = False
    return obj(name, pos=pos, rot=rot, scale=scale, comps=[comp("MeshRenderer", **fields)])


# UI: every element is laid out by anchors (0..1 in the parent), a pivot and a size; its
# position is the anchored position in canvas units (1280 x 720 reference).
def ui(name, anchor=(0.5, 0.5), pivot=None, pos=(0, 0), size=(100, 100), comps=None, children=None, active=True,
       stretch=False, scale=None):
    if stretch:
        rt = comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], pivot=[0.5, 0.5], sizeDelta=[0, 0])
    else:
        rt = comp("RectTransform", anchorMin=list(anchor), anchorMax=list(anchor),
                  pivot=list(pivot if pivot is not None else anchor), sizeDelta=list(size))
    return obj(name, active=active, pos=[pos[0], pos[1], 0], scale=scale, comps=[rt] + (comps or []),
               children=children)


def image(sprite=None, color=None, rounded=None, raycast=True, enabled=True, **extra):
    fields = {}
    if sprite is not None:
        fields["sprite"] = sprite
    if color is not None:
        fields["color"] = color
    if rounded is not None:
        fields["rounded"] = rounded
    if not raycast:
        fields["raycastTarget"] = False
    fields.update(extra)
    return comp("Image", enabled=enabled, **fields)


def text(s, size=24, color=INK, align="MiddleCenter", best_fit=False, min_size=None):
    fields = {"text": s, "fontSize": size, "color": color, "alignment": align, "raycastTarget": False}
    if best_fit:
        fields["bestFit"] = True
        fields["minFontSize"] = min_size or max(10, size // 2)
    return comp("Text", **fields)


def label(name, s, size=24, color=INK, align="MiddleCenter", anchor=(0.5, 0.5), pos=(0, 0), box=(300, 40),
          pivot=None, active=True, best_fit=False):
    return ui(name, anchor=anchor, pivot=pivot, pos=pos, size=box, active=active,
              comps=[text(s, size, color, align, best_fit)])


def call(target, component, op, arg_type=None, **args):
    b = {"target": ref(target), "component": component, "op": op}
    if arg_type:
        b["argType"] = arg_type
    b.update(args)
    return b


def button(name, sprite, bindings, anchor=(0.5, 0.5), pos=(0, 0), size=(120, 120), pivot=None, active=True,
           caption=None, caption_size=26, caption_color=INK, color=None, rounded=None):
    children = []
    if caption:
        children.append(label("Caption", caption, caption_size, caption_color, box=size))
    return ui(name, anchor=anchor, pivot=pivot, pos=pos, size=size, active=active,
              comps=[image(sprite, color=color, rounded=rounded), comp("Button", onClick=bindings)],
              children=children)


def hold_button(name, sprite, anchor, pos, size, active=True, caption=None, color=None, caption_size=26,
                caption_color=INK):
    # A control the vehicle kits read while it is held down: no binding of its own.
    children = [label("Caption", caption, caption_size, caption_color, box=size)] if caption else None
    return ui(name, anchor=anchor, pos=pos, size=size, active=active,
              comps=[image(sprite, color=color), comp("Button", onClick=[])], children=children)


def settings_button(anchor, pos, size, pivot=None, path="Canvas/PauseDialog/Panel/Settings"):
    # Opens the settings screen over the dialog (SettingsButton, its click bound to itself at `path`).
    b = button("Settings", None, [call(path, "SettingsButton", "OpenSettings")], anchor=anchor, pivot=pivot,
               pos=pos, size=size, caption="SETTINGS", caption_size=24, color=PANEL_EDGE, rounded=14)
    b["components"].append(comp("SettingsButton"))
    return b


def round_button(name, color, caption, bindings, anchor, pos, diameter, caption_size=26, caption_color=INK,
                 active=True):
    return button(name, "circle", bindings, anchor=anchor, pos=pos, size=(diameter, diameter), active=active,
                  caption=caption, caption_size=caption_size, caption_color=caption_color, color=color)


def pill_button(name, color, caption, bindings, anchor, pos, size=(170, 70), active=True):
    return button(name, None, bindings, anchor=anchor, pos=pos, size=size, active=active, caption=caption,
                  caption_size=32, color=color, rounded=size[1] / 2)


# The keys of the on-screen actions: each control named here gets a KeyShortcut per key, the pause
# dialog lists them (LEGEND) and docs/controls.md has the same table. Escape is the back key: it
# pauses, resumes, closes and leaves a result for the level select. Walking, driving, flying and
# climbing are the kits' own keys (W A S D or the arrows, Space and Shift).
# The mission's own actions name their key by the action (the player may rebind them; the game
# defines them with these defaults: src/game/GameKeys.cpp); the dialogs' keys are fixed.
KEYS = {
    "punch": ["punch"], "jab": ["jab"], "kick": ["kick"], "gun": ["gun"], "fire": ["fire"], "car": ["car"],
    "fly": ["fly"], "getin": ["getin"], "help": ["f1"], "pause": ["escape", "p"], "resume": ["escape", "p"], "close": ["escape"],
    "retry": ["r"], "home": ["h"], "levels": ["n", "escape"], "play": ["space"], "skip": ["space"], "aim": ["t"],
}
# A legend's keys: their text as the defaults have them, and for rebindable ones the actions whose
# keys it shows as the player has bound them (KeyLegend) and what goes between two.
LEGEND = [
    (("W A S D, arrows", "walkForward turnLeft walkBack turnRight", " "), "walk, drive, steer"),
    (("J   L   K", "punch jab kick", None), "punch, jab, kick"),
    (("G   F", "gun fire", None), "gun, fire"),
    (("C   V", "car fly", None), "car / robot, fly / land"),
    (("Space   Shift", "flyUp flyDown", None), "climb, sink"),
    (("E", "getin", None), "get in the car (level 1)"),
    ("F1", "how to play"),
    ("Esc or P", "pause, resume"),
    ("R   H   N", "retry, home, levels"),
    ("T", "aim assist on / off"),
]


def keyed(o, action):
    """Gives the control `o` the keys of `action`."""
    o["components"] += [comp("KeyShortcut", key=k) for k in KEYS[action]]
    return o


CAM = "Main Camera"


def ctl(op):
    return call(CAM, "CustomContoller", op)


# --- the city ---------------------------------------------------------------------------------

def city():
    return [
        obj("Sun", rot=[52, -35, 0], comps=[comp("Light", color="#fff4e0", intensity=1.1, ambient="#9fb4d4",
                                                  skyTop="#3f86e8", skyHorizon="#cfe8ff", ground="#6f7d62",
                                                  shadows=True)]),
        obj("City", comps=[comp("CityBuilder", seed=7, blocksAcross=8, blockSize=40, roadWidth=14,
                                 pavementWidth=3, minHeight=6, maxHeight=42, buildingTag="crash",
                                 groundTag="Battle ground")]),
    ]


# --- the player's forms -----------------------------------------------------------------------

ROBOT_GUN = {3: "yellowGun", 4: "redGun", 5: "grayGun", 6: "whiteGun"}
# Level 1 and level 2 start the first robot here: on the road south of the centre, facing east.
LEVEL1_START = (-40, 0, -111.5)
PARKED_CAR = (-14, 0.9, -111.5)
DESTINATION = (108, 0, -110)


def robot(r):
    name = "Robot%d" % r
    base = name
    comps = [
        comp("PlayerDeath", dieEffect="templates/deathEffect.json", blood="templates/blood.json",
             carPickButton=ref("Canvas/Controls7/CarPick")),
        comp("FightController", Player=ref(base), rightHand=ref(base + "/Model/Upper/ArmR/HandR"),
             leftHand=ref(base + "/Model/Upper/ArmL/HandL"), foot=ref(base + "/Model/LegR/FootR"),
             byteEffect="templates/hitEffect.json", punchSound="punch", kickSound="kick", reactSound="react",
             attackTag="Enemy"),
        comp("Radar", range=160),
    ]
    if r in ROBOT_GUN:
        # The mission's set-up gives each robot its gun's damage and pace from the garage's table
        # (RobotStats); 25 is the first gun's, for a scene played without that set-up.
        comps.insert(1, comp("PLayerFireController", bullet="templates/mission/playerBullet.json",
                             ignition="templates/muzzleFlash.json", hitParticle="templates/hitEffect.json",
                             dustParticle="templates/dust.json",
                             bulletSpawner=ref(base + "/Model/Upper/ArmR/Gun/Muzzle", "Transform"),
                             damage=25, crosshair=ref("Canvas/HUD/Crosshair", "Crosshair")))
    pos = LEVEL1_START if r == 1 else (0, 0, -60 - 4 * r)
    return inst("templates/robot%d.json" % r, active=False, pos=pos, rot=[0, 90 if r == 1 else 0, 0], comps=comps)


def car(r):
    name = "Car%d" % r
    comps = [
        comp("PlayerDeath", dieEffect="templates/explosion.json", blood="templates/dust.json",
             carPickButton=ref("Canvas/Controls7/CarPick")),
        comp("Radar", range=180),
        comp("VehicleRam"),
    ]
    if r == 1:
        # The level-1 car reports the destination marker it drives into.
        comps.append(comp("PLayerFireController", bullet="templates/mission/playerBullet.json",
                          ignition="templates/muzzleFlash.json", hitParticle="templates/hitEffect.json",
                          dustParticle="templates/dust.json", bulletSpawner=ref(name + "/Nose", "Transform"),
                          damage=0))
    # Children 0..2 come with the template (model, seat, camera anchor); 3..5 are the police kit
    # (the set-up of levels 1 and 2 switches off the line of child 5).
    children = [
        obj("Siren", pos=[0, 1.32, -0.25], children=[
            mesh("Red", "box", "taillight", [-0.35, 0, 0], [0.5, 0.14, 0.3], shadows=False),
            mesh("Blue", "box", "visor", [0.35, 0, 0], [0.5, 0.14, 0.3], shadows=False)]),
        obj("Nose", pos=[0, 0.5, 2.3], rot=[-90, 0, 0]),
        obj("Aerial", pos=[0.6, 1.0, -1.9], comps=[comp("LineRenderer", points=[[0, 0, 0], [0, 1.3, -0.15]], width=0.05,
                                                        color="#202226", useWorldSpace=False)]),
    ]
    pos = PARKED_CAR if r == 1 else (20 + 6 * r, 0.9, -70)
    return inst("templates/car%d.json" % r, active=False, pos=pos, rot=[0, 90 if r == 1 else 0, 0], comps=comps,
                children=children)


def flying_car(r):
    name = "FlyingCar%d" % r
    panel = "Canvas/Controls%d" % r
    sensor = dict(Effect="templates/explosion.json", heli=ref(name), frontoffSets=[0, 0, 0])
    return inst("templates/flyingcar%d.json" % r, active=False, pos=(40 + 8 * r, 0, -80),
                overrides={
                    ".": {"components": {"FlyingCarController": {"fields": {
                        "joystick": ref(panel + "/#8/Stick", "Joystick"),
                        "climb": ref(panel + "/#6", "Button"),
                        "sink": ref(panel + "/#7", "Button"),
                        "speed": 22, "climbSpeed": 8, "minHeight": 0.5, "maxHeight": 70,
                        "takeOffHeight": 10}}}},
                },
                comps=[
                    comp("PlayerDeath", dieEffect="templates/explosion.json", blood="templates/dust.json",
                         carPickButton=ref("Canvas/Controls7/CarPick")),
                    comp("Radar", range=200),
                    comp("VehicleRam"),
                ],
                children=[obj("CrashSensors", pos=[0, 0.6, 0], children=[
                    obj("Bottom", comps=[comp("bottomRaycast", **sensor)]),
                    obj("Left", comps=[comp("leftRaycast", **sensor)]),
                    obj("Right", comps=[comp("rightRaycast", **sensor)]),
                ])])


def forms():
    out = [robot(r) for r in range(1, 7)] + [car(r) for r in range(1, 7)] + [flying_car(r) for r in range(1, 7)]
    return out


# --- level set-up: start poses and spawn points ------------------------------------------------

# The nine start poses: (x, z, yaw).
START_POSES = [
    (0, -54, 0), (-108, -108, 0), (108, -108, 0), (108, 108, 180), (-108, 108, 180),
    (0, 162, 180), (162, 0, -90), (-162, 0, 90), (0, -162, 0),
]

# The 28 enemy spawn-point groups: the centre of each (x, z) and whether its road runs along X.
# Each group is found near the start pose of the first level that uses it.
SPAWN_GROUPS = [
    (0, 0, True),        # 0  levels 3, 7: the central square
    (-108, -20, False),  # 1  level 4
    (-54, -108, True),   # 2  level 4
    (108, -20, False),   # 3  level 5
    (54, -108, True),    # 4  level 5
    (108, 40, False),    # 5  level 6
    (54, 108, True),     # 6  level 6
    (-54, 108, True),    # 7  level 7
    (-54, 162, True),    # 8  level 8
    (54, 162, True),     # 9  level 8
    (108, 0, True),      # 10 level 9
    (162, 54, False),    # 11 level 9
    (-108, 0, True),     # 12 level 10
    (-162, -54, False),  # 13 level 10
    (-54, -162, True),   # 14 level 11
    (54, -162, True),    # 15 level 11
    (-108, 54, False),   # 16 level 12
    (-162, 108, False),  # 17 level 12
    (-54, -54, True),    # 18 levels 13, 15
    (54, -54, True),     # 19 levels 13, 15
    (162, -108, False),  # 20 level 14
    (162, 108, False),   # 21 level 14
    (216, -54, False),   # 22 levels 16, 19
    (216, 54, False),    # 23 levels 16, 20
    (-54, 216, True),    # 24 level 17
    (-216, 54, False),   # 25 levels 17, 19
    (-216, -54, False),  # 26 level 18
    (54, 216, True),     # 27 levels 18, 20
]

TANK_SPAWNS = [(-216, -216), (216, -216), (216, 216), (-216, 216), (0, 216), (0, -216)]
HELPER_SPAWNS = [(-12, -30), (12, -30), (-12, 30), (12, 30)]


def spawn_points():
    starts = [obj("Start%d" % i, pos=[x, 0, z], rot=[0, yaw, 0]) for i, (x, z, yaw) in enumerate(START_POSES)]
    groups = []
    for i, (x, z, along_x) in enumerate(SPAWN_GROUPS):
        yaw = 90 if along_x else 0
        offsets = [-9, 0, 9]
        points = []
        for j, d in enumerate(offsets):
            px, pz = (x + d, z + 3 * (j - 1)) if along_x else (x + 3 * (j - 1), z + d)
            points.append(obj("Point%d" % j, tag="Enemy spawn position", pos=[px - x, 0, pz - z],
                              rot=[0, yaw + 180 * (j % 2), 0]))
        groups.append(obj("Group%d" % i, active=False, pos=[x, 0, z], children=points))
    tanks = [obj("Tank%d" % i, tag="Tank spawn position", pos=[x, 0, z], rot=[0, 45 + 90 * i, 0])
             for i, (x, z) in enumerate(TANK_SPAWNS)]
    helpers = [obj("Helper%d" % i, tag="Player spawn position", pos=[x, 0, z]) for i, (x, z) in enumerate(HELPER_SPAWNS)]
    return [
        obj("PlayerStarts", children=starts),
        obj("EnemySpawns", children=groups),
        obj("TankSpawns", children=tanks),
        obj("HelperSpawns", children=helpers),
    ]


# --- level 1: the parked car, the destination and the end cutscene ----------------------------

def level1():
    dx, _, dz = DESTINATION
    officer_fields = dict(bulletSpaner=None, ignition="templates/muzzleFlash.json")

    def officer(name, x, z, yaw):
        path = "Level1Video/" + name
        f = dict(officer_fields)
        f["bulletSpaner"] = ref(path + "/Salute", "Transform")
        return inst("templates/police.json", name=name, tag="Untagged", active=False, pos=[x, 0, z], rot=[0, yaw, 0],
                    overrides={".": {"components": {"NavMeshAgent": {"enabled": False},
                                                    "CapsuleCollider": {"enabled": False}}}},
                    comps=[comp("VideoShooting", **f)],
                    children=[obj("Salute", pos=[0.4, 2.4, 0.3], rot=[-70, 0, 0])])

    return [
        obj("CarPickZone", tag="car", pos=list(PARKED_CAR),
            comps=[comp("BoxCollider", isTrigger=True, center=[0, 0.5, 0], size=[7, 3, 8]),
                   comp("MinimapMarker", markerActive=False, color="#ffd84a", size=12, blink=True)]),
        inst("templates/destination.json", name="Destination", active=False, pos=[dx, 0, dz],
             overrides={".": {"components": {"BoxCollider": {"fields": {"size": [12, 4, 12]}}}}},
             comps=[comp("MinimapMarker", markerActive=False, color="#ffd84a", size=14, blink=True)]),
        obj("Level1Video", children=[
            obj("Celebration", active=False, pos=[dx, 0, dz + 16], children=[
                obj("Fireworks", pos=[0, 6, 0], comps=[comp("ParticleEffect", effect="destination", loop=True)]),
                mesh("Stage", "box", "badge", [0, 0.15, 0], [8, 0.3, 3]),
                mesh("Banner", "box", "buildingBlue", [0, 3.2, 1.4], [8, 1.6, 0.2]),
            ]),
            inst("templates/police.json", name="Chief", tag="Untagged", active=False, pos=[dx, 0.3, dz + 16],
                 rot=[0, 180, 0], overrides={".": {"components": {"NavMeshAgent": {"enabled": False},
                                                                  "CapsuleCollider": {"enabled": False}}}}),
            officer("Officer1", dx - 5, dz + 12, 160),
            officer("Officer2", dx + 5, dz + 12, 200),
            obj("PlayerPose", pos=[dx, 0, dz + 8], rot=[0, 180, 0]),
            obj("CameraPoint", pos=[dx, 3.2, dz - 6], rot=[0, 0, 0]),
        ]),
    ]


# --- level 2: the sleeping robots and the opening cutscene ------------------------------------

SLEEPERS = [(2, -54, -60, 0), (3, 60, 0, 90), (4, -27, 108, 0), (5, 120, 108, 90)]


def level2():
    sleepers = []
    beacons = []
    for i, (r, x, z, yaw) in enumerate(SLEEPERS):
        root = "SleepingRobots/Robot%d" % i
        quiet = {".": {"tag": "Untagged", "components": {"CapsuleCollider": {"enabled": False}}}}
        sleepers.append(obj("Robot%d" % i, pos=[x, 0, z], rot=[0, yaw, 0], children=[
            inst("templates/robot%d.json" % r, name="Awake", tag="Untagged", active=False, overrides=quiet),
            obj("Wake", active=False, comps=[
                comp("BoxCollider", isTrigger=True, center=[0, 1.2, 0], size=[6, 3, 6]),
                comp("RobotActivator", robot=ref(root + "/Awake")),
                comp("MinimapMarker", markerActive=False, color="#3fd4e6", size=12, blink=True),
            ], children=[
                inst("templates/robot%d.json" % r, name="Sleeper", tag="Untagged", pos=[0, 0.45, 0], rot=[-90, 0, 0],
                     overrides=quiet),
                obj("Zzz", pos=[0, 1.6, 0], comps=[comp("ParticleEffect", effect="smoke", loop=True)]),
            ]),
        ]))
        beacons.append(obj("Beacon%d" % i, active=False, pos=[x, 0, z], children=[
            mesh("Beam", "cylinder", "markerGlow", [0, 30, 0], [1.4, 30, 1.4], shadows=False),
            obj("Sparkle", pos=[0, 2, 0], comps=[comp("ParticleEffect", effect="destination", loop=True)]),
        ]))
    return [obj("SleepingRobots", children=sleepers), obj("Videos", children=beacons)]


# --- walkers on the pavements ------------------------------------------------------------------

# Blocks (column, row) whose walkways have a walker; block k's centre is at -189 + 54 k.
WALKER_BLOCKS = [(3, 2), (4, 2), (2, 3), (5, 4), (1, 5), (5, 1), (6, 3), (2, 1)]


def walkers():
    out = []
    for i, (bx, bz) in enumerate(WALKER_BLOCKS):
        cx, cz = -189 + 54 * bx, -189 + 54 * bz
        w = 17.6  # between the buildings (17 out) and the kerb trees (18.7 out)
        corners = [(-w, -w), (w, -w), (w, w), (-w, w)]
        if i % 2:
            corners.reverse()
        route = obj("Route%d" % i, pos=[cx, 0.15, cz],
                    children=[obj("P%d" % j, pos=[px, 0, pz]) for j, (px, pz) in enumerate(corners)])
        sx, sz = corners[0]
        walker = inst("templates/civilian%d.json" % (1 + i % 2), name="Walker%d" % i, pos=[cx + sx, 0.15, cz + sz],
                      comps=[comp("CharacterMove", speed=2.2 + 0.2 * (i % 3), pathsGiven=ref("Walkers/Route%d" % i),
                                  frontoffSets=[0, 1, 0])])
        out += [route, walker]
    return [obj("Walkers", children=out)]


# --- the game manager ------------------------------------------------------------------------

def game_manager():
    return obj("GameManager", comps=[
        comp("EnemySpawner", enabled=False,
             enemies=["templates/mission/criminal1.json", "templates/mission/criminal2.json",
                      "templates/mission/criminal3.json"],
             Aliens=["templates/mission/alien1.json", "templates/mission/alien2.json"],
             Paths=["templates/mission/patrolPath.json"], startWait=2, randomSpawnPositions=False),
        comp("TankSpawner", enabled=False, enemies=["templates/mission/tank.json"],
             Paths=["templates/mission/tankPath.json"], startWait=4, randomSpawnPositions=True),
        comp("PlayerSpawner", enabled=False, dummyPlayers=["templates/mission/helper.json"] * 3, PlayerCount=3,
             spawnWait=1.5, waveWait=1, startWait=1, randomSpawnPositions=False),
        comp("ScoreMeter"),
        comp("PlayerHealthSystem", greenBar=ref("Canvas/HUD/#0/Fill", "Image"),
             bloodBar=ref("Canvas/HUD/#5/Fill", "Image")),
    ])


# --- cameras ---------------------------------------------------------------------------------

def cameras():
    faces = ["faceRobot%d" % r for r in range(1, 7)] + ["faceRookie"]
    car_faces = ["faceCar%d" % r for r in range(1, 7)]
    fire_pos = {"gray": [0.7, 2.35, -0.3], "yellow": [0.65, 2.3, -0.3], "red": [0.7, 2.4, -0.3],
                "white": [0.75, 2.45, -0.3]}
    fields = {
        "totalEnemies": ref("Canvas/HUD/#1/Total"),
        "EnemiesKilled": ref("Canvas/HUD/#1/Kills"),
        "timeText": ref("Canvas/HUD/#2/Seconds"),
        "cashText": ref("Canvas/HUD/#3/Cash"),
        "mainCame": ref(CAM),
        "gameManager": ref("GameManager"),
        "player": ref("Robot1"),
        "controlls": ref("Canvas/Controls7"),
        "healtbar": ref("Canvas/HUD"),
        "miniMap": ref("Canvas/MiniMap"),
        "Videos": ref("Videos"),
        "holster": "hudHolster",
        "pick": "hudGun",
        "robotFaces": faces,
        "carFaces": car_faces,
        "SkyBoxes": ["skyDay"],
        "carCamera": ref("CarCamera"),
        "carCanvas": ref("Canvas/CarControls"),
        "grayGun": ref("Robot5/Model/Upper/ArmR/Gun"),
        "yellowGun": ref("Robot3/Model/Upper/ArmR/Gun"),
        "redGun": ref("Robot4/Model/Upper/ArmR/Gun"),
        "whiteGun": ref("Robot6/Model/Upper/ArmR/Gun"),
        "Destination": ref("Destination"),
        "loseDialog": ref("Canvas/LoseDialog"),
        "pauseDialog": ref("Canvas/PauseDialog"),
        "winDialog": ref("Canvas/WinDialog"),
        "timeDialog": ref("Canvas/TimeDialog"),
        "missionDailog": ref("Canvas/Briefing"),
        "loading": ref("Canvas/Loading"),
        "Dailog": ref("Canvas/EndStory"),
        "infoDailog": ref("Canvas/InfoDialog"),
        "spawnPointsPlayer": [ref("PlayerStarts/Start%d" % i) for i in range(len(START_POSES))],
        "spawnPointsEnemies": [ref("EnemySpawns/Group%d" % i) for i in range(len(SPAWN_GROUPS))],
        "Robots": [ref("Robot%d" % r) for r in range(1, 7)],
        "Cars": [ref("Car%d" % r) for r in range(1, 7)],
        "FlyingCars": [ref("FlyingCar%d" % r) for r in range(1, 7)],
        "RobotControlls": [ref("Canvas/Controls%d" % i) for i in range(1, 8)],
        "level1Video": [ref("Level1Video/" + n) for n in ("Celebration", "Chief", "Officer1", "Officer2", "PlayerPose")],
        "level2StartVideo": [ref("SleepingRobots/Robot%d/Wake" % i) for i in range(len(SLEEPERS))],
    }
    for colour in ("gray", "yellow", "red", "white"):
        fields[colour + "RobotCameraPosFire"] = fire_pos[colour]
        fields[colour + "RobotCameraRotFire"] = [0, 0, 0]
    return [
        obj(CAM, tag="MainCamera", pos=[-60, 70, -230], rot=[24, 20, 0], comps=[
            # In portrait the view widens to a square screen's, not to a landscape one's: the robot
            # stays large and the street ahead still shows.
            comp("Camera", fieldOfView=58, farClipPlane=1400, depth=0, minAspect=1),
            comp("SmoothFollow", rotationDamping=3.5, heightDamping=2.5, target1=ref("Level1Video/CameraPoint", "Transform")),
            comp("JoystickEvent", isTank=False),
            comp("CustomContoller", **fields),
            # Hits on the player and explosions near it shake the view.
            comp("CameraShake"),
        ]),
        # Tagged as a main camera too, so the radar and the floating health bars face it while
        # the road car is driven; it comes after the mission camera, which finds-by-tag return first.
        obj("CarCamera", tag="MainCamera", active=False, pos=[0, 5, -10], comps=[
            comp("Camera", fieldOfView=60, farClipPlane=1400, depth=1, minAspect=1),
            comp("CarCamera", distance=9, height=3.6, lookHeight=1.2, positionDamping=6, rotationDamping=4),
            comp("CameraShake"),
        ]),
    ]


# --- the heads-up display ----------------------------------------------------------------------

# The advert banner's corner (320 x 50 at the top left, the house banner's box): the heads-up
# display starts below it, and every canvas fits the reference inside the screen, so the two
# never meet on any screen shape.
BANNER_HEIGHT = 50


def hud():
    bar_w = 300
    return ui("HUD", anchor=(0, 1), pivot=(0, 1), pos=(18, -18 - BANNER_HEIGHT), size=(104, 104), active=False,
              comps=[image("faceRookie")], children=[
        # 0: health
        ui("Health", anchor=(1, 1), pivot=(0, 1), pos=(14, -2), size=(bar_w, 28),
           comps=[image("barBack", raycast=False)], children=[
            ui("Fill", stretch=True, comps=[image("barHealth", raycast=False, fillMethod="Horizontal")]),
            label("Label", "HEALTH", 20, INK, box=(bar_w, 28), align="MiddleCenter")]),
        # 1: kill counter, shown by Play when the level has enemies
        ui("KillCounter", anchor=(1, 1), pivot=(0, 1), pos=(14, -64), size=(170, 40), active=False,
           comps=[image(color=[0.09, 0.13, 0.24, 0.85], rounded=12, raycast=False)], children=[
            ui("Icon", anchor=(0, 0.5), pivot=(0, 0.5), pos=(4, 0), size=(34, 34), comps=[image("iconKill", raycast=False)]),
            label("Kills", "0", 28, GOLD, anchor=(0, 0.5), pivot=(0, 0.5), pos=(44, 0), box=(56, 40), align="MiddleRight"),
            label("Total", "/ 0", 28, INK, anchor=(0, 0.5), pivot=(0, 0.5), pos=(104, 0), box=(66, 40), align="MiddleLeft")]),
        # 2: countdown, shown by Play on timed levels
        ui("Countdown", anchor=(1, 1), pivot=(0, 1), pos=(194, -64), size=(120, 40), active=False,
           comps=[image(color=[0.09, 0.13, 0.24, 0.85], rounded=12, raycast=False)], children=[
            ui("Icon", anchor=(0, 0.5), pivot=(0, 0.5), pos=(4, 0), size=(34, 34), comps=[image("iconTime", raycast=False)]),
            label("Seconds", "0", 28, INK, anchor=(0, 0.5), pivot=(0, 0.5), pos=(42, 0), box=(74, 40), align="MiddleLeft")]),
        # 3: cash
        ui("Wallet", anchor=(0, 0), pivot=(0, 1), pos=(0, -10), size=(160, 40),
           comps=[image(color=[0.09, 0.13, 0.24, 0.85], rounded=12, raycast=False)], children=[
            ui("Icon", anchor=(0, 0.5), pivot=(0, 0.5), pos=(4, 0), size=(34, 34), comps=[image("iconCash", raycast=False)]),
            label("Cash", "0", 26, "#7dffa0", anchor=(0, 0.5), pivot=(0, 0.5), pos=(44, 0), box=(110, 40), align="MiddleLeft")]),
        # 4: pause
        keyed(button("Pause", "iconPause", [ctl("PauseGame")], anchor=(0, 0), pivot=(0, 1), pos=(172, -10),
                     size=(44, 44)), "pause"),
        # 5: blood
        ui("Blood", anchor=(1, 1), pivot=(0, 1), pos=(14, -34), size=(bar_w, 22),
           comps=[image("barBack", raycast=False)], children=[
            ui("Fill", stretch=True, comps=[image("barBlood", raycast=False, fillMethod="Horizontal")]),
            label("Label", "BLOOD", 17, INK, box=(bar_w, 22))]),
        # 6: where the gun's next shot goes; it places itself, and hides with the display
        crosshair(),
    ])


def health_warning():
    # Under everything else on the canvas: a red flash when the player is hurt and, while health
    # is low, a pulsing red edge and a sign under the bars.
    red = [0.9, 0.08, 0.05, 0]
    path = "Canvas/HealthWarning"
    return ui("HealthWarning", stretch=True, comps=[
        image(color=red, raycast=False),
        comp("HealthWarning", health=ref("GameManager", "PlayerHealthSystem"), flash=ref(path, "Image"),
             lowSign=ref(path + "/Low"))], children=[
        ui("Low", stretch=True, active=False, children=[
            ui("Edges", stretch=True, children=[
                ui("Top", anchor=(0.5, 1), pivot=(0.5, 1), size=(4000, 14), comps=[image(color=red, raycast=False)]),
                ui("Bottom", anchor=(0.5, 0), pivot=(0.5, 0), size=(4000, 14), comps=[image(color=red, raycast=False)]),
                ui("Left", anchor=(0, 0.5), pivot=(0, 0.5), size=(14, 4000), comps=[image(color=red, raycast=False)]),
                ui("Right", anchor=(1, 0.5), pivot=(1, 0.5), size=(14, 4000), comps=[image(color=red, raycast=False)]),
            ]),
            ui("Sign", anchor=(0, 1), pivot=(0, 1), pos=(446, -20 - BANNER_HEIGHT), size=(190, 30),
               comps=[image(color=[0.55, 0.04, 0.03, 0.9], rounded=10, raycast=False)], children=[
                label("Label", "LOW HEALTH", 20, INK, box=(190, 30))]),
        ]),
    ])


def crosshair():
    tick = lambda name, pos, size: ui(name, pos=pos, size=size, comps=[image(raycast=False)])
    return ui("Crosshair", anchor=(0, 0), pivot=(0.5, 0.5), size=(44, 44), comps=[comp("Crosshair")], children=[
        tick("Top", (0, 13), (4, 14)), tick("Bottom", (0, -13), (4, 14)),
        tick("Left", (-13, 0), (14, 4)), tick("Right", (13, 0), (14, 4)),
        ui("Dot", size=(6, 6), comps=[image("circle", raycast=False)]),
    ])


def minimap():
    # Its four images (its own, child 0's, child 1's, child 1 of child 0) are switched on by Play.
    return ui("MiniMap", anchor=(1, 1), pivot=(1, 1), pos=(-18, -18), size=(190, 190),
              comps=[image("minimapFrame", enabled=False, raycast=False), comp("MinimapController", radius=90,
                                                                                   rotateWithTarget=True)],
              children=[
                  ui("Face", stretch=True, scale=[0.92, 0.92, 1],
                     comps=[image("circle", color=[0.2, 0.3, 0.45, 0.55], enabled=False, raycast=False)], children=[
                      ui("Rim", stretch=True),
                      ui("Centre", size=(10, 10), comps=[image("circle", color="#ffffff", enabled=False, raycast=False)]),
                  ]),
                  ui("Glass", stretch=True, scale=[0.6, 0.6, 1],
                     comps=[image("circle", color=[1, 1, 1, 0.06], enabled=False, raycast=False)]),
              ])


# --- the control panels ----------------------------------------------------------------------

def joystick(name, joystick_name, character=None, keys=True):
    comps = [image("joystickBase", color=[1, 1, 1, 0.55]),
             comp("Joystick", joystickName=joystick_name, radius=80, keys=keys, knob=None)]
    return ui(name, anchor=(0, 0), pivot=(0.5, 0.5), pos=(170, 170), size=(230, 230), comps=comps, children=[
        ui("Knob", size=(96, 96), comps=[image("joystickKnob", raycast=False)]),
    ]), character


def panel(index):
    """Control panel `index` (1..6 for the robots, 7 for level 1), children 0..9 by index."""
    name = "Controls%d" % index
    path = "Canvas/" + name
    r = index if index <= 6 else 1
    robot_path = "Robot%d" % r
    has_gun = index in ROBOT_GUN
    level1 = index == 7

    stick, _ = joystick("Stick", "Move_Turn_Joystick")
    find_comp(stick, "Joystick")["fields"]["knob"] = ref(path + "/#1/Stick/Knob", "Transform")
    # Walking speed: the set-up gives the robot its own from RobotStats; 6.5 is robot 1's.
    stick["components"].append(comp("JoystickDirectControl", joystick=ref(path + "/#1/Stick", "Joystick"),
                                    character=ref(robot_path, "Transform"), moveSpeed=6.5, turnSpeed=130))
    walk_children = [stick]
    if not level1:
        walk_children.append(keyed(pill_button("ToCar", "#2fbf71", "CAR", [ctl("Transform")], (1, 0.5), (-110, 40)),
                                   "car"))

    fly_stick, _ = joystick("Stick", "Fly_Joystick")
    find_comp(fly_stick, "Joystick")["fields"]["knob"] = ref(path + "/#8/Stick/Knob", "Transform")

    br = (1, 0)  # bottom right
    red, orange, yellow, sky = "#e0463c", "#f2863b", "#f2c230", "#3ab0ff"
    children = [
        # 0: fists and feet, while the gun is away
        ui("Melee", stretch=True, active=not level1, children=[
            keyed(round_button("Punch", red, "PUNCH",
                               [call(robot_path, "FightController", "Punch", "bool", boolArg=False)],
                               br, (-240, 100), 124, 24), "punch"),
            keyed(round_button("Jab", orange, "JAB", [call(robot_path, "FightController", "Punch2", "bool", boolArg=False)],
                               br, (-100, 210), 108, 26), "jab"),
            keyed(round_button("Kick", yellow, "KICK", [call(robot_path, "FightController", "Kick")], br, (-100, 80),
                               108, 26, "#3a2a00"), "kick"),
        ]),
        # 1: walking, and the switch into the car
        ui("Walk", stretch=True, children=walk_children),
        # 2: draw or holster the gun (its sprite says which)
        keyed(button("Gun", "hudGun", [ctl("GunPickAndHolster")], anchor=br, pos=(-300, 250), size=(170, 64),
                     active=has_gun), "gun"),
        # 3: the information panel
        keyed(round_button("Info", "#f2c230", "?", [ctl("Info")], (1, 1), (-250, -50), 58, 34, "#3a2a00"), "help"),
        # 4: fire, while the gun is drawn
        ui("Armed", stretch=True, active=False, children=[
            keyed(round_button("Fire", red, "FIRE", [call(robot_path, "PLayerFireController", "Shoot")] if has_gun else [],
                               br, (-130, 130), 160, 40), "fire"),
        ]),
        # 5: road car to flying car
        keyed(pill_button("ToFly", sky, "FLY", [ctl("TransformIntoFlyingCar")], (1, 0.5), (-110, 120), active=False),
              "fly"),
        # 6, 7: climb and sink
        hold_button("Up", "circle", br, (-110, 240), (110, 110), active=False, caption="UP", color=sky),
        hold_button("Down", "circle", br, (-110, 100), (110, 110), active=False, caption="DOWN", color=sky,
                    caption_size=24),
        # 8: flying: the stick and the landing switch
        ui("Flight", stretch=True, active=False, children=[
            fly_stick,
            keyed(pill_button("Land", "#2fbf71", "LAND", [ctl("TransformIntoFlyingCar")], (1, 0.5), (-110, 120)), "fly"),
        ]),
        # 9: back from the road car to the robot
        keyed(pill_button("ToRobot", "#2fbf71", "ROBOT", [ctl("Transform")], (1, 0.5), (-110, 30), active=False), "car"),
    ]
    if level1:
        # Shown by the robot's PlayerDeath while it stands at the parked car.
        children.append(keyed(round_button("CarPick", yellow, "GET IN", [ctl("btnCarPick")], br, (-160, 160), 170, 32,
                                           "#3a2a00", active=False), "getin"))
    return ui(name, stretch=True, active=False, children=children)


def car_controls():
    return ui("CarControls", stretch=True, active=False, comps=[comp("DrivingControls",
              accelerate=ref("Canvas/CarControls/Go", "Button"), reverse=ref("Canvas/CarControls/Brake", "Button"),
              left=ref("Canvas/CarControls/Left", "Button"), right=ref("Canvas/CarControls/Right", "Button"),
              keys=True)], children=[
        hold_button("Left", "iconLeft", (0, 0), (100, 110), (130, 130)),
        hold_button("Right", "iconRight", (0, 0), (250, 110), (130, 130)),
        hold_button("Go", "btnAccelerate", (1, 0), (-110, 150), (150, 110)),
        hold_button("Brake", "btnBrake", (1, 0), (-270, 90), (130, 90)),
    ])


# --- briefing, story dialogs and the other dialogs -------------------------------------------

def panel_box(name, size, children, pos=(0, 0), anchor=(0.5, 0.5), pivot=None, color=PANEL, active=True):
    return ui(name, anchor=anchor, pivot=pivot, pos=pos, size=size, active=active,
              comps=[image(color=color, rounded=26)], children=children)


def dim(name, children, active=False):
    return ui(name, stretch=True, active=active, comps=[image(color=DIM)], children=children)


def briefing():
    # Grown from scale 0 by the intro; the typewriter is one of its children.
    # A tap on it types the rest at once; a second tap plays.
    typewriter = call("Canvas/Briefing/Typewriter", "Missions", "Tap")
    return ui("Briefing", size=(820, 460), scale=[0, 0, 1],
              comps=[image(color=PANEL, rounded=28), comp("Button", onClick=[typewriter])], children=[
        ui("Header", anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, 0), size=(820, 74),
           comps=[image(color=PANEL_EDGE, rounded=28, raycast=False)], children=[
            label("Title", "MISSION BRIEFING", 38, GOLD, box=(760, 74))]),
        ui("Badge", anchor=(0, 1), pivot=(0, 1), pos=(30, -100), size=(120, 120), comps=[image("iconStar", raycast=False)]),
        ui("Label", anchor=(0, 1), pivot=(0, 1), pos=(176, -100), size=(610, 230), active=False,
           comps=[text("", 30, INK, "UpperLeft")]),
        obj("Typewriter", comps=[comp("AudioSource", volume=0.6),
                                 comp("Missions", enabled=False, clip="click",
                                      missionText=ref("Canvas/Briefing/Label"),
                                      audioSource=ref("Canvas/Briefing/Typewriter", "AudioSource"),
                                      next=ref("Canvas/Briefing/Play", "Button"))]),
        keyed(button("Play", "buttonGreen", [ctl("Play")], anchor=(0.5, 0), pivot=(0.5, 0), pos=(0, 30), size=(300, 84),
                     caption="PLAY", caption_size=40), "play"),
    ])


def story(name, lines, button_caption, bindings):
    # Rests off-screen to the left (x = -810); the intro or the completion slides it to x = 0.
    return ui(name, anchor=(0, 0.5), pivot=(0, 0.5), pos=(-810, 0), size=(780, 420), children=[
        ui("Panel", anchor=(0, 0.5), pivot=(0, 0.5), pos=(40, 0), size=(720, 400),
           comps=[image(color=PANEL, rounded=28)], children=[
            ui("Portrait", anchor=(0, 1), pivot=(0, 1), pos=(28, -28), size=(130, 130),
               comps=[image("faceChief", raycast=False)]),
            label("Speaker", "CHIEF MARLOW", 30, GOLD, anchor=(0, 1), pivot=(0, 1), pos=(180, -36), box=(500, 40),
                  align="MiddleLeft"),
            label("Words", lines, 27, INK, anchor=(0, 1), pivot=(0, 1), pos=(180, -84), box=(510, 210),
                  align="UpperLeft"),
            keyed(button("Continue", "buttonGreen", bindings, anchor=(1, 0), pivot=(1, 0), pos=(-28, 26),
                         size=(260, 74), caption=button_caption, caption_size=32), "skip"),
        ]),
    ])


def aim_switch():
    # Aim assist, a saved setting: the switch says which it is and flips it.
    path = "Canvas/PauseDialog/Panel/AimAssist"
    o = keyed(button("AimAssist", None, [call(path, "AimAssist", "Toggle")], anchor=(0.5, 1), pivot=(0.5, 1),
                     pos=(0, -214), size=(300, 60), caption="AIM ASSIST: ON", caption_size=24, color=PANEL_EDGE,
                     rounded=14), "aim")
    o["components"].append(comp("AimAssist", caption=ref(path + "/Caption", "Text")))
    return o


def dialogs():
    def row(buttons, y=40):
        out = []
        n = len(buttons)
        for i, (nm, sprite, caption, op) in enumerate(buttons):
            out.append(keyed(button(nm, sprite, [ctl(op)], anchor=(0.5, 0), pivot=(0.5, 0),
                                    pos=((i - (n - 1) / 2) * 200, y), size=(180, 76), caption=caption,
                                    caption_size=30), ROW_KEYS[nm]))
        return out

    ROW_KEYS = {"Replay": "retry", "Home": "home", "Levels": "levels", "Next": "levels"}
    retry = ("Replay", "button", "RETRY", "Replay")
    home = ("Home", "buttonBlue", "HOME", "Home")
    levels = ("Levels", "buttonGray", "LEVELS", "NextLevel")
    nxt = ("Next", "buttonGreen", "NEXT", "NextLevel")

    win = dim("WinDialog", [
        # 0: shown on level 1 only
        panel_box("Welcome", (640, 110), [
            label("Text", "Welcome to the force, officer! Win missions to earn cash and unlock new robots in the garage.",
                  24, INK, box=(600, 100), best_fit=True)], pos=(0, 250), color="#1f5f3a", active=False),
        panel_box("Panel", (660, 380), [
            label("Title", "MISSION COMPLETE", 48, GOLD, anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, -30), box=(620, 70)),
            ui("Stars", anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, -110), size=(300, 90), children=[
                ui("Star%d" % i, pos=((i - 1) * 100, 0), size=(80, 80), comps=[image("iconStar", raycast=False)])
                for i in range(3)]),
            label("Reward", "Your reward has been paid into your account.", 26, "#7dffa0", anchor=(0.5, 1),
                  pivot=(0.5, 1), pos=(0, -210), box=(600, 40)),
        ] + row([retry, home, nxt])),
    ])
    lose = dim("LoseDialog", [
        # 0: the failure message, above the panel
        label("Statement", "", 32, GOLD, pos=(0, 228), box=(760, 60)),
        panel_box("Panel", (660, 360), [
            label("Title", "MISSION FAILED", 48, "#ff6b5e", anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, -30), box=(620, 70)),
            label("Hint", "The city still needs you. Try again!", 26, INK, anchor=(0.5, 1), pivot=(0.5, 1),
                  pos=(0, -120), box=(600, 40)),
        ] + row([retry, home, levels])),
    ])
    time_up = dim("TimeDialog", [
        panel_box("Panel", (660, 360), [
            label("Title", "TIME UP!", 52, "#ffb14a", anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, -30), box=(620, 70)),
            ui("Clock", anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, -110), size=(90, 90), comps=[image("iconTime", raycast=False)]),
            label("Hint", "Be quicker next time: use the car to get around.", 26, INK, anchor=(0.5, 1),
                  pivot=(0.5, 1), pos=(0, -210), box=(600, 40)),
        ] + row([retry, home, levels])),
    ])
    # The keys, beside the pause panel: what the desktop player may not know from the buttons.
    legend = [label("Title", "KEYS", 34, GOLD, anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, -18), box=(380, 50))]
    for i, (keys, action) in enumerate(LEGEND):
        y = -74 - 33 * i
        shown = keys if isinstance(keys, str) else keys[0]
        keys_label = label("Keys%d" % i, shown, 22, GOLD, anchor=(0, 1), pivot=(0, 1), pos=(24, y), box=(170, 32),
                           align="MiddleRight")
        if not isinstance(keys, str):
            legend_fields = {"actions": keys[1]}
            if keys[2] is not None:
                legend_fields["joiner"] = keys[2]
            keys_label["components"].append(comp("KeyLegend", **legend_fields))
        legend.append(keys_label)
        legend.append(label("Action%d" % i, action, 22, INK, anchor=(0, 1), pivot=(0, 1), pos=(208, y), box=(250, 32),
                            align="MiddleLeft"))
    pause = dim("PauseDialog", [
        panel_box("Keys", (480, 500), legend, pos=(260, 0)),
        panel_box("Panel", (460, 500), [
            label("Title", "PAUSED", 52, GOLD, anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, -30), box=(420, 70)),
            keyed(button("Resume", "buttonGreen", [ctl("ResumeGame")], anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, -120),
                         size=(300, 80), caption="RESUME", caption_size=34), "resume"),
            aim_switch(),
            settings_button(anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, -288), size=(300, 60)),
        ] + row([("Replay", "button", "RETRY", "Replay"), ("Home", "buttonBlue", "HOME", "Home")]), pos=(-240, 0)),
    ])
    info = ui("InfoDialog", size=(760, 470), scale=[0, 0, 1], comps=[image(color=PANEL, rounded=28)], children=[
        label("Title", "HOW TO PLAY", 40, GOLD, anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, -24), box=(580, 60)),
        label("Body",
              "Drag the stick (or W A S D) to walk and turn.\n"
              "PUNCH, JAB and KICK fight up close; robots 3 to 6 draw a GUN.\n"
              "CAR turns you into your police car: GO, BRAKE and the arrows drive it.\n"
              "FLY takes off: the stick steers, UP and DOWN climb and sink. Keep clear of the buildings!\n"
              "Red arrows point at criminals; the radar shows your goals.",
              24, INK, anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, -96), box=(690, 270), align="UpperLeft"),
        keyed(button("Close", "iconClose", [ctl("Cross")], anchor=(1, 1), pivot=(0.5, 0.5), pos=(-14, -14),
                     size=(64, 64)), "close"),
    ])
    loading = dim("Loading", [
        label("Text", "LOADING...", 56, GOLD, box=(700, 90)),
        ui("Bar", pos=(0, -80), size=(420, 22), comps=[image("barLoading", raycast=False)]),
    ])
    find_comp(loading, "Image")["fields"]["color"] = [0.03, 0.05, 0.1, 0.96]
    return [info, pause, win, lose, time_up, loading]


def canvas():
    start_story = story("StartStory",
                        "Officer, the gangs are back on our streets. Every patrol car is out, so it is up to you. "
                        "Check your briefing, then go and bring them in!",
                        "TO THE BRIEFING", [call("Intro", "LevelStart", "skip2")])
    end_story = story("EndStory",
                      "Outstanding work! The district is quiet again and the people are cheering for you. "
                      "Take a breather, officer, you have earned it.",
                      "CONTINUE", [ctl("Skip")])
    skip = keyed(button("SkipButton", "btnSkip", [call("Intro", "LevelStart", "skip")], anchor=(1, 0), pivot=(1, 0),
                        pos=(-30, 30), size=(200, 70)), "skip")
    children = [health_warning(), hud(), minimap()] + [panel(i) for i in range(1, 8)] + [car_controls(), briefing(), start_story,
                                                                           end_story, skip] + dialogs()
    # Expand: the whole 1280 x 720 layout fits inside any screen, as the advert overlays do, so
    # nothing is cut off in portrait and the banner's corner stays clear on every shape.
    return obj("Canvas", comps=[comp("Canvas", referenceWidth=1280, referenceHeight=720, matchWidthOrHeight=0.5,
                                     screenMatchMode="Expand"),
                                comp("RectTransform")], children=children)


def intro():
    return obj("Intro", comps=[comp("LevelStart", Md=ref("Canvas/Briefing"), Dailog=ref("Canvas/StartStory"),
                                    btn_skip=ref("Canvas/SkipButton"),
                                    level2Video=[ref("Videos/Beacon%d" % i) for i in range(len(SLEEPERS))])])


def scene():
    objects = city() + [game_manager()] + cameras() + forms() + spawn_points() + level1() + level2() + walkers() + [
        intro(), canvas()]
    return {"name": "Gameplay", "objects": objects}


# --- the mission's characters: the art's models with their behaviours ---------------------------

def gunner(base, name, lives, damage, speed, marker, die="templates/deathEffect.json", tank=False,
           helper=False, stopping=None):
    muzzle = "./Model/Turret/Barrel/Muzzle" if tank else "./Model/Upper/ArmR/Gun/Muzzle"
    shooter = dict(dieEffect=die, attackTag="Enemy" if helper else "DummyPlayer", attackCastleTag="Player",
                   minAttackDistance=32 if helper else 26, castleStoppingDistance=70 if tank else 48,
                   damage=damage, lives=lives, isMayPlayerisTank=tank, amIPlayerHelper=helper, amIPolice=False)
    fire = dict(arrow="templates/mission/enemyArrow.json", arrowSpawner={"ref": muzzle, "component": "Transform"},
                animationArrow="templates/mission/enemyBullet.json", fireRate=1.2 if tank else 0.45, amITank=tank,
                frontoffSets=[0, 0, 0])
    comps = [comp("Shooter", **shooter), comp("FireController", **fire),
             comp("MinimapMarker", markerActive=True, color=marker, size=9)]
    if not helper:
        comps.append(comp("AgentPathMover", loop="PingPong", reachDistance=1.5))
    agent = {"speed": speed}
    if stopping is not None:
        agent["stoppingDistance"] = stopping
    v = {"template": base, "name": name, "overrides": {".": {"components": {"NavMeshAgent": {"fields": agent}}}},
         "components": comps}
    if helper:
        v["tag"] = "DummyPlayer"
    return v


def variants():
    out = {
        "criminal1.json": gunner("templates/criminal1.json", "Criminal1", 50, 3, 3.5, "#ff4a3d", stopping=10),
        "criminal2.json": gunner("templates/criminal2.json", "Criminal2", 75, 4, 3.0, "#ff4a3d", stopping=8),
        "criminal3.json": gunner("templates/criminal3.json", "Criminal3", 40, 3, 4.5, "#ff4a3d", stopping=12),
        "alien1.json": gunner("templates/alien1.json", "Alien1", 80, 5, 4.0, "#b6ff5a",
                              die="templates/alienDeathEffect.json", stopping=12),
        "alien2.json": gunner("templates/alien2.json", "Alien2", 100, 6, 3.2, "#b6ff5a",
                              die="templates/alienDeathEffect.json", stopping=9),
        "tank.json": gunner("templates/tank.json", "Tank", 180, 8, 3.0, "#ff8a1f", die="templates/explosion.json",
                            tank=True),
        "helper.json": gunner("templates/helper.json", "Helper", 90, 14, 6, "#3fd4e6", helper=True),
        # F2 shows the routes in play.
        "patrolPath.json": {"name": "PatrolPath", "components": [comp("PathContainer", points=[[0, 0, 14], [0, 0, -14]]),
                                                                 comp("PathGizmo")]},
        "tankPath.json": {"name": "TankPath", "components": [comp("PathContainer", points=[[0, 0, 0], [0, 0, 40]]),
                                                             comp("PathGizmo", color="#ff8a1f")]},
        "playerBullet.json": {"template": "templates/bullet.json", "name": "PlayerBullet",
                              "components": [comp("PlayerFire", hitParticle="templates/hitEffect.json")]},
        "enemyBullet.json": {"template": "templates/bullet.json", "name": "EnemyBullet",
                             "components": [comp("bulletCollision")]},
        # The launchers' push (forward 105 newtons a unit of distance, for one physics step) is
        # sized for a shell of a kilogram: it reaches its target in about half a second.
        "enemyArrow.json": {"template": "templates/arrow.json", "name": "EnemyArrow",
                            "overrides": {".": {"components": {"Rigidbody": {"fields": {"mass": 1}}}}},
                            "components": [comp("Arrow")]},
    }
    return out


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--out", metavar="DIR",
                        help="the data directory to write into, laid out as data/ (default: data/)")
    args = parser.parse_args()
    data = os.path.join(ROOT, "data")
    out = os.path.abspath(args.out) if args.out else data
    scene_path = os.path.join(out, os.path.relpath(SCENE_PATH, data))
    variant_dir = os.path.join(out, os.path.relpath(VARIANT_DIR, data))
    write(scene_path, scene())
    for name, variant in variants().items():
        write(os.path.join(variant_dir, name), variant)
    shown = (lambda path: path) if args.out else (lambda path: os.path.relpath(path, ROOT))
    print("wrote", shown(scene_path), "and", len(variants()), "templates in", shown(variant_dir))


if __name__ == "__main__":
    main()
