#!/usr/bin/env python3
"""Writes the story screens and the country score board:

- data/scenes/StorySelect.json: the story screen (LevelSelection). The fifteen story levels in
  three groups of five, each button opening its level's briefing (the level's card and, below it,
  its goal) with START and CLOSE; a night wood behind, where the full moon rises, the 3D object
  "level16", once the three groups are won: touching it opens the last night.
- data/scenes/NumberedSelect.json: the numbered screen (LevelSelection1), the robot missions'
  second level select, where every robot plays from level 3 on. It carries the level select's
  records, loading panel and padlock, read from data/scenes/LevelSelect.json, so that a level
  opened on either screen is the same mission: after an edit of the level select's records, run
  this script again.
- data/templates/frontend/scoreBoard.json: the score board's panel (ScoreScreen), for a scene
  that counts country points to show when its play ends (a child of its success dialog).

Edit this file, run it, and commit both it and what it writes:

    python3 tools/scenes/make_story_screens.py

A test (tests/tools/generated_data_test.py) writes them into a scratch directory with --out and
fails when data/ differs.

Both screens are reached by name ("StorySelect" from the main menu's STORY, "NumberedSelect"
from the level select's ALL ROBOTS) and their back moves are aimed by name, so they work at any
place in the build list. Their canvases fit a 720 x 720 square in the middle (the story screen
from its top), so they read in landscape and in portrait alike.
"""
import argparse
import copy
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_gameplay as g  # noqa: E402
from make_gameplay import obj, comp, ref, ui, image, text, label, call, button, pill_button, mesh  # noqa: E402
from make_gameplay import GOLD, INK, PANEL, PANEL_EDGE, DIM  # noqa: E402

ROOT = g.ROOT
STORY = "StorySelect"
NUMBERED = "NumberedSelect"
BOARD = "templates/frontend/scoreBoard.json"

# --- the story levels ---------------------------------------------------------------------------
#
# By level: its title and the line its card tells; the goal under it says what its scene's rule
# asks (the timed scenes' rules are keyed on build index: level K is the scene at K + 2).

GROUPS = [
    ("STORY 1", "The village", "#2f9e62"),
    ("STORY 2", "The necromancer", "#7a4bc2"),
    ("STORY 3", "The fort", "#b8433a"),
]

LEVELS = [
    ("THE FIRST HUNT", "Winter is coming and the stores are empty. The deer are back in the pine wood.",
     "Hunt five animals in the pine wood."),
    ("THE OLD CHAPEL", "Something crawled out of the chapel's graves last night. Two guards keep the gate.",
     "Defeat ten zombies. Do not hurt the guards in blue!"),
    ("MORE OF THEM", "The dead do not rest. As soon as you strike, more of them come from the dark.",
     "Defeat twelve zombies. More will come once the fight starts."),
    ("THE HORDE", "A whole horde marches on the village. When the bell rings, the horde is right behind it.",
     "Defeat one hundred zombies in the village square."),
    ("BOAR SEASON", "The wild boars have eaten the turnip fields again, and the butcher wants them.",
     "Hunt six animals in the forest."),
    ("RUFUS", "Rufus the farm dog followed you out of the village. The zombies smell him too.",
     "Defeat twenty-five zombies. The dog must not be killed!"),
    ("LOST IN THE WOODS", "Mira, the miller's daughter, went picking mushrooms and never came back.",
     "Find Mira and bring her to safety."),
    ("THE NECROMANCER'S MARK", "Someone raises the dead on purpose. Fight until their master shows his mark.",
     "Defeat thirty-five zombies, then reach the mark."),
    ("THE BLACK SWAMP", "The trail leads into the black swamp, and the guards came along this time.",
     "Defeat forty zombies. Do not hurt the guards in blue!"),
    ("DEEPER STILL", "The swamp is full of them. Every one you stop here will not reach the village.",
     "Defeat forty-five zombies."),
    ("THE GRAVE KING", "The necromancer's champion leads the dead. He is huge and slow. Bring him down.",
     "Defeat the Grave King."),
    ("THE OLD FORT", "The necromancer hides in the old fort, its gate shut from the inside.",
     "Defeat ten zombies; when the gate opens, go through it."),
    ("THE COURTYARD", "Inside the fort the dead keep coming. The guards followed you in.",
     "Defeat forty-five zombies. Do not hurt the guards in blue!"),
    ("THE TOWER", "The necromancer waits at the top of the tower. Its door opens when his guards come out.",
     "Defeat nine zombies; when the tower door opens, go through it."),
    ("THE PRISONER", "The blacksmith is a prisoner in the burnt village. Free him before the dead come back.",
     "Reach the prisoner and set him free."),
    ("THE LAST NIGHT", "The full moon is up. The necromancer himself waits in the fort, in the body of the "
     "Grave King. Finish it.", "Defeat the necromancer."),
]

MOON = "#fff1c4"


def group_of(level):
    return (level - 1) // 5


# --- the story screen ---------------------------------------------------------------------------

CAM = "Main Camera"
CAM_POS = (0, 2, 0)
CAM_PITCH = -10  # looking up a little: the trees along the bottom, the sky behind the screen
FOV = 50
ASPECT = 1280 / 720


def ahead(nx, ny, distance):
    """The world point at `distance` whose view from the camera is at (nx, ny) of the landscape
    screen (-1 to 1 from the middle, y up)."""
    t = math.tan(math.radians(FOV / 2))
    d = (nx * t * ASPECT, ny * t, 1.0)
    n = math.sqrt(sum(c * c for c in d))
    d = [c / n for c in d]
    up = math.radians(-CAM_PITCH)
    y = d[1] * math.cos(up) + d[2] * math.sin(up)
    z = d[2] * math.cos(up) - d[1] * math.sin(up)
    return [round(CAM_POS[0] + d[0] * distance, 3), round(CAM_POS[1] + y * distance, 3),
            round(CAM_POS[2] + z * distance, 3)]


def tree(name, x, z, h):
    return obj(name, pos=[x, 0, z], children=[
        mesh("Trunk", "cylinder", "treeTrunk", [0, h * 0.15, 0], [h * 0.06, h * 0.15, h * 0.06], shadows=False),
        mesh("Crown", "cone", "treeLeaves", [0, h * 0.6, 0], [h * 0.32, h * 0.6, h * 0.32], shadows=False),
    ])


def night_wood():
    """The wood behind the screen; nothing but the moon takes a touch."""
    trees = []
    rows = [(46, 12, 9), (70, 16, 13), (100, 20, 18)]
    for r, (z, spacing, h) in enumerate(rows):
        for i in range(-5, 6):
            x = i * spacing + (r * 5 % spacing)
            trees.append(tree("Pine%d_%d" % (r, i + 5), x, z + (i * 7 % 5), h + (i * 3 % 4)))
    # A few close by, which a tall screen shows below the canvas, none in the way of the moon.
    near = [tree("Near%d" % i, x, z, h) for i, (x, z, h) in enumerate([(-9, 14, 7), (5, 18, 8), (-16, 24, 9),
                                                                        (-3, 30, 9)])]
    ground = mesh("Ground", "plane", "ground", [0, 0, 150], [600, 1, 400], shadows=False)
    # Moonlit grass: blue-grey rather than the day's green.
    ground["components"][0]["fields"]["color"] = [0.62, 0.72, 1.0, 1]
    # The moon sits low over the trees at the right, clear of the grid and the briefing in
    # landscape and below them in portrait.
    moon_at = ahead(0.70, -0.2, 160)
    moon = obj("level16", active=False, pos=moon_at, scale=[19, 19, 19], comps=[
        comp("MeshRenderer", mesh="sphere", material="lampLight", color=MOON, castShadows=False),
        comp("SphereCollider", radius=0.5, isTrigger=True)])
    return [
        obj("Moonlight", rot=[35, -150, 0], comps=[comp("Light", color="#9fb4ff", intensity=0.55, ambient="#1c2540",
                                                        skyTop="#050a1e", skyHorizon="#27386a", ground="#0c1014",
                                                        shadows=False)]),
        obj(CAM, tag="MainCamera", pos=list(CAM_POS), rot=[CAM_PITCH, 0, 0],
            comps=[comp("Camera", fieldOfView=FOV, farClipPlane=400, minAspect=round(ASPECT, 4),
                        background="#050a1e")]),
        obj("Wood", children=[ground] + trees + near),
        moon,
    ]


def story_ops(op, arg_type=None, **args):
    return call(STORY, "LevelSelection", op, arg_type, **args)


def keyed(o, *keys):
    o["components"] += [comp("KeyShortcut", key=k) for k in keys]
    return o


def padlock():
    """The lock over a locked story button: a shade and a padlock, hidden once it is open."""
    return ui("Lock", stretch=True, comps=[image(color=[0.03, 0.05, 0.1, 0.74], rounded=12, raycast=False)], children=[
        ui("Badge", anchor=(1, 0.5), pivot=(1, 0.5), pos=(-8, 0), size=(38, 38),
           comps=[image("uiCircle", color="#0a1122", raycast=False)], children=[
            ui("Shackle", pos=(0, 5), size=(20, 20), comps=[image("uiCircle", color="#ffc83d", raycast=False)]),
            ui("Hole", pos=(0, 5), size=(10, 10), comps=[image("uiCircle", color="#0a1122", raycast=False)]),
            ui("Body", pos=(0, -5), size=(24, 17), comps=[image(color="#ffc83d", rounded=4, raycast=False)]),
        ]),
    ])


def story_button(level):
    title = LEVELS[level - 1][0]
    first = (level - 1) % 5 == 0
    children = [
        label("Number", str((level - 1) % 5 + 1), 30, INK, anchor=(0, 0.5), pivot=(0, 0.5), pos=(10, 0), box=(34, 56)),
        # Clear of the padlock, which goes once the level is open, and of the foot's 20 units, where
        # a won level shows its result (LevelBadge).
        ui("Name", anchor=(0, 0.5), pivot=(0, 0.5), pos=(46, 10), size=(148 if first else 106, 36),
           comps=[text(title, 17, INK, "MiddleLeft", best_fit=True, min_size=11)]),
    ]
    if not first:
        children.append(padlock())
    b = ui("Level%d" % level, anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, -64 - ((level - 1) % 5) * 70), size=(200, 60),
           comps=[image(color=GROUPS[group_of(level)][2], rounded=12),
                  comp("Button", enabled=first, onClick=[story_ops("button%d" % level)], pressedColor="#c8c8c8")],
           children=children)
    return b


def story_group(g_index):
    name, subtitle, _ = GROUPS[g_index]
    return ui("Group%d" % (g_index + 1), anchor=(0.5, 1), pivot=(0.5, 1), pos=((g_index - 1) * 232, 0),
              size=(220, 426), comps=[image(color=[0.06, 0.09, 0.17, 0.86], rounded=18)], children=[
        label("Name", name, 24, GOLD, anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, -6), box=(200, 27)),
        label("Subtitle", subtitle, 16, "#b9c6e6", anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, -34), box=(200, 22)),
    ] + [story_button(g_index * 5 + i + 1) for i in range(5)])


def briefing_card(level):
    title, line, goal = LEVELS[level - 1]
    if level == 16:
        where = "THE FULL MOON"
    else:
        where = "%s  ·  LEVEL %d" % (GROUPS[group_of(level)][0], (level - 1) % 5 + 1)
    children = [
        label("Where", where, 18, "#b9c6e6", anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, -18), box=(620, 24)),
        label("Title", title, 38, GOLD, anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, -46), box=(640, 52), best_fit=True),
        ui("Story", anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, -112), size=(600, 80),
           comps=[text(line, 22, INK, "UpperCenter")]),
    ]
    if level == 16:
        # The moon's level has no second panel: its goal is on the card.
        children.append(label("Heading", "YOUR GOAL", 18, GOLD, anchor=(0.5, 0), pivot=(0.5, 0), pos=(0, 64),
                              box=(600, 24)))
        children.append(label("Goal", goal, 21, INK, anchor=(0.5, 0), pivot=(0.5, 0), pos=(0, 26), box=(600, 30)))
    # The moon's card reaches down to the buttons, where the others' goal panel is.
    return ui("M%d" % level, anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, -104), size=(680, 346 if level == 16 else 230),
              active=False,
              comps=[image(color=PANEL, rounded=24)], children=children)


def goal_panel(level):
    goal = LEVELS[level - 1][2]
    return ui("MS%d" % level, anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, -346), size=(680, 104), active=False,
              comps=[image(color=PANEL_EDGE, rounded=20)], children=[
        label("Heading", "YOUR GOAL", 18, GOLD, anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, -10), box=(600, 24)),
        ui("Goal", anchor=(0.5, 0), pivot=(0.5, 0), pos=(0, 12), size=(620, 56),
           comps=[text(goal, 21, INK, "MiddleCenter", best_fit=True, min_size=14)]),
    ])


def story_canvas():
    top = dict(anchor=(0.5, 1), pivot=(0.5, 1))
    back = keyed(pill_button("Back", "#ff8a1f", "< BACK", [story_ops("Back_btn")], anchor=(0, 0), pos=(30, 26),
                             size=(170, 64)), "escape")
    close = keyed(pill_button("Close", "#5b6b8c", "CLOSE", [story_ops("close_func")], anchor=(0.5, 1),
                              pos=(-150, -470), size=(230, 70), active=False), "escape")
    start = keyed(pill_button("Start", "#2fbf71", "START", [story_ops("start_func")], anchor=(0.5, 1),
                              pos=(150, -470), size=(230, 70), active=False), "space")
    loading = ui("Loading", stretch=True, active=False, comps=[image(color=[0.02, 0.03, 0.08, 0.97])], children=[
        label("Text", "LOADING...", 56, GOLD, box=(700, 90)),
        ui("Moon", pos=(0, 110), size=(80, 80), comps=[image("uiCircle", color=MOON, raycast=False)]),
    ])
    children = [
        label("Title", "STORY", 46, GOLD, pos=(0, -20), box=(300, 50), **top),
        label("Subtitle", "Win a level to open the next one of its story", 18, "#b9c6e6", pos=(0, -74),
              box=(560, 24), **top),
        ui("Levels", pos=(0, -110), size=(700, 426), children=[story_group(i) for i in range(3)], **top),
        back,
        ui("Briefings", stretch=True, children=[briefing_card(k) for k in range(1, 17)] +
           [goal_panel(k) for k in range(1, 16)]),
        close, start, loading,
    ]
    return obj("Canvas", comps=[comp("Canvas", referenceWidth=1280, referenceHeight=720, matchWidthOrHeight=0.5),
                                comp("RectTransform")], children=children)


def story_scene():
    fields = {
        "levels": [ref("Canvas/Levels/Group%d/Level%d" % (group_of(k) + 1, k)) for k in range(1, 16)],
        "close": ref("Canvas/Close"), "start": ref("Canvas/Start"), "lvl": ref("Canvas/Levels"),
        "back": ref("Canvas/Back"), "loading": ref("Canvas/Loading"), "level16": ref("level16"),
        "backScene": "MainMenu", "backTouchScene": "MainMenu",
    }
    for k in range(1, 17):
        fields["m%d" % k] = ref("Canvas/Briefings/M%d" % k)
    for k in range(1, 16):
        fields["ms%d" % k] = ref("Canvas/Briefings/MS%d" % k)
    return {"name": STORY, "objects": night_wood() + [obj(STORY, comps=[comp("LevelSelection", **fields)]),
                                                      story_canvas()]}


# --- the numbered screen ------------------------------------------------------------------------

def level_select():
    with open(os.path.join(ROOT, "data", "scenes", "LevelSelect.json"), encoding="utf-8") as f:
        return json.load(f)


def find(o, name):
    for c in o.get("children", []):
        if c["name"] == name:
            return c
    raise KeyError(name)


def numbered_scene():
    select = level_select()
    selection = next(c for o in select["objects"] for c in o.get("components", []) if c["type"] == "SelectionScene")
    records = selection["fields"]["levels"][:15]
    canvas = next(o for o in select["objects"] if o["name"] == "Canvas")
    loading = copy.deepcopy(find(canvas, "Loading"))
    lock = find(find(find(canvas, "Grid"), "Level2"), "Lock")

    ops = lambda op, arg_type=None, **a: call(NUMBERED, "LevelSelection1", op, arg_type, **a)  # noqa: E731
    buttons = []
    for n in range(1, 16):
        row, col = (n - 1) // 5, (n - 1) % 5
        children = [copy.deepcopy(lock)]
        if n <= 2:
            children.append(label("Rookie", "ROBOT 1", 15, "#ffffff", anchor=(0.5, 0), pivot=(0.5, 0), pos=(0, 6),
                                  box=(150, 20)))
        buttons.append(ui("Level%d" % n, pos=(-380 + col * 190, 104 - row * 104), size=(164, 92),
                          comps=[image("level%d" % n), comp("Button", enabled=False, pressedColor="#c8c8c8",
                                                            onClick=[ops("button", "int", intArg=n)])],
                          children=children))
    back = keyed(pill_button("Back", "#ff8a1f", "< BACK", [ops("backbuttton")], anchor=(0, 0), pos=(30, 26),
                             size=(170, 64)), "escape")
    canvas_children = [
        ui("Background", stretch=True, comps=[image(color="#101c33")]),
        ui("Header", anchor=(0, 1), pivot=(0.5, 1), size=(0, 116), comps=[image(color="#16264a", raycast=False)]),
        label("Title", "ALL ROBOTS", 46, GOLD, anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, -30), box=(560, 60)),
        label("Subtitle", "Levels 1 and 2 are robot 1's; from level 3 on, every robot plays", 22, "#b9c6e6",
              anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, -90), box=(900, 28)),
        ui("Row", size=(960, 320), children=buttons),
        back,
        loading,
    ]
    canvas_children[1]["components"][0]["fields"]["anchorMax"] = [1, 1]
    fields = {
        "backBtn": ref("Canvas/Back"), "loading": ref("Canvas/Loading"),
        "levels": [ref("Canvas/Row/Level%d" % n) for n in range(1, 16)],
        "bsound": "click", "levelRecords": records, "backScene": "LevelSelect", "backKeyScene": "LevelSelect",
    }
    objects = [
        obj(CAM, tag="MainCamera", pos=[0, 10, -20], comps=[comp("Camera", background="#101c33")]),
        # Every touch meets it, so every touch clicks.
        obj("Backdrop", pos=[0, 10, 30], comps=[comp("BoxCollider", size=[400, 400, 1], isTrigger=True)]),
        obj(NUMBERED, comps=[comp("AudioSource", volume=0.8), comp("LevelSelection1", **fields)]),
        obj("Canvas", comps=[comp("Canvas", screenMatchMode="Expand"), comp("RectTransform")],
            children=canvas_children),
    ]
    return {"name": NUMBERED, "objects": objects}


# --- the score board ----------------------------------------------------------------------------

# The name each country's fields carry, its row's name on the board and its colour.
COUNTRIES = [
    ("Pakistan", "Pak", "PAKISTAN", "#2f9e62"),
    ("China", "China", "CHINA", "#d7263d"),
    ("Rusia", "Rusia", "RUSSIA", "#3d8bfd"),
    ("UK", "UK", "UK", "#5b6b8c"),
    ("Srilanka", "Srilanka", "SRI LANKA", "#ff8a1f"),
    ("India", "India", "INDIA", "#f2a93b"),
]
BOARD_MAX = 40  # a bar is full at this many points


def board_row(country, shown, colour):
    # Every row starts in the middle of the ranks; the board spreads them up and down.
    return ui(country, pos=(0, -68), size=(500, 28), children=[
        ui("Chip", anchor=(0, 0.5), pivot=(0, 0.5), pos=(0, 0), size=(10, 24),
           comps=[image(color=colour, rounded=3, raycast=False)]),
        label("Name", shown, 18, INK, align="MiddleLeft", anchor=(0, 0.5), pivot=(0, 0.5), pos=(18, 0), box=(140, 28)),
        ui("Bar", anchor=(0, 0.5), pivot=(0, 0.5), pos=(164, 0), size=(260, 16),
           comps=[image(color=[1, 1, 1, 0.12], rounded=8, raycast=False),
                  comp("Slider", interactable=False, minValue=0, maxValue=BOARD_MAX, wholeNumbers=True,
                       fillRect=ref("./Rows/%s/Bar/Fill" % country, "Image"))],
           children=[ui("Fill", anchor=(0, 0), pivot=(0, 0.5), size=(0, 0),
                        comps=[image(color=colour, rounded=8, raycast=False)])]),
        label("Score", "0", 20, GOLD, align="MiddleRight", anchor=(1, 0.5), pivot=(1, 0.5), pos=(0, 0), box=(64, 28)),
    ])


def score_board():
    rows = [board_row(c, shown, colour) for c, _, shown, colour in COUNTRIES]
    for r in rows:
        fill = r["children"][2]["children"][0]["components"][0]["fields"]
        fill["anchorMax"] = [0, 1]
    fields = {}
    for country, prefix, _, _ in COUNTRIES:
        fields[country] = ref("./Rows/%s/Score" % country, "RectTransform")
        fields[prefix + "Slide"] = ref("./Rows/%s" % country)
        fields[prefix + "Slider"] = ref("./Rows/%s/Bar" % country, "RectTransform")
    return ui("ScoreBoard", size=(540, 300), comps=[image(color=PANEL, rounded=24), comp("ScoreScreen", **fields)],
              children=[
                  label("Title", "COUNTRY SCORES", 30, GOLD, anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, -14),
                        box=(500, 40)),
                  label("Caption", "The squads' kills, most at the top", 16, "#b9c6e6", anchor=(0.5, 1),
                        pivot=(0.5, 1), pos=(0, -54), box=(500, 22)),
                  ui("Rows", pos=(0, 35), size=(500, 0), children=rows),
              ])


# --- writing ------------------------------------------------------------------------------------

def outputs():
    return {
        os.path.join("scenes", STORY + ".json"): story_scene(),
        os.path.join("scenes", NUMBERED + ".json"): numbered_scene(),
        BOARD.replace("/", os.sep): score_board(),
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--out", metavar="DIR",
                        help="the data directory to write into, laid out as data/ (default: data/)")
    args = parser.parse_args()
    out = os.path.abspath(args.out) if args.out else os.path.join(ROOT, "data")
    for rel, data in outputs().items():
        g.write(os.path.join(out, rel), data)
    print("wrote", ", ".join(sorted(outputs())), "in", out if args.out else "data/")


if __name__ == "__main__":
    main()
