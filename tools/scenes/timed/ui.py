"""The story scenes' screen: the heads-up display, the three forms' control panels, the form strip,
the briefing panels, the mission panel and the dialogs, for tools/scenes/make_timed.py.

Everything fits a 720-wide canvas, so the screen reads in portrait as well as landscape: the
canvas scales by the geometric mean of width and height (match 0.5), which makes a 720 x 1280
screen a canvas of 720 x 1280 units.
"""
import make_gameplay as g
from make_gameplay import ui, image, label, button, round_button, pill_button, comp, ref, call, find_comp, keyed, INK, GOLD, PANEL

CAM = "Main Camera"
DIM = [0.02, 0.03, 0.06, 0.72]
WIDE = 680
# The form strip's keys, in the strip's order from the left, as its cells are: no key of the robot
# missions does the same, and none of these is taken in a story mission.
FORM_KEYS = {"Boy": "z", "WolfBoy": "x", "Wolf": "c"}


def form_keyed(o, form):
    o["components"].append(comp("KeyShortcut", key=FORM_KEYS[form]))
    return o


def dlg(op, arg_type=None, **args):
    return call(CAM, "GameDialogs", op, arg_type, **args)


def hud(rule_kind):
    """heathBar: health, blood, kills and animals, shown by play."""
    corner = hud_corner(rule_kind)
    # The portrait, the pause button and the minimap come with it at play.
    pause = keyed(button("Pause", "iconPause", [dlg("Pause")], anchor=(0, 0), pivot=(0, 1), pos=(0, -12), size=(52, 52)),
                  "pause")
    face = ui("Face", anchor=(0, 0), pivot=(0, 0), pos=(0, 0), size=(96, 96), comps=[image("faceBoy", raycast=False)])
    # Below the top-left 320 x 50, which the advert banner keeps for itself on every screen.
    return ui("HUD", stretch=True, active=False, children=[ui("Corner", anchor=(0, 1), pivot=(0, 1), pos=(16, -66),
                                                                size=(96, 96), children=[face, pause] + corner)
                                                             , minimap()])


def hud_corner(rule_kind):
    bar_w = 250
    show_animals = rule_kind == "animals"
    return [
        ui("Health", anchor=(1, 1), pivot=(0, 1), pos=(12, -4), size=(bar_w, 28),
           comps=[image("barBack", raycast=False)], children=[
            ui("Fill", stretch=True, comps=[image("barHealth", raycast=False, fillMethod="Horizontal")]),
            label("Label", "HEALTH", 17, INK, box=(bar_w, 28))]),
        ui("Blood", anchor=(1, 1), pivot=(0, 1), pos=(12, -36), size=(bar_w, 14),
           comps=[image("barBack", raycast=False)], children=[
            ui("Fill", stretch=True, comps=[image("barBlood", raycast=False, fillMethod="Horizontal")])]),
        ui("Kills", anchor=(1, 1), pivot=(0, 1), pos=(12, -58), size=(118, 38), active=not show_animals,
           comps=[image(color=[0.09, 0.13, 0.24, 0.85], rounded=12, raycast=False)], children=[
            ui("Icon", anchor=(0, 0.5), pivot=(0, 0.5), pos=(4, 0), size=(30, 30), comps=[image("iconKill", raycast=False)]),
            label("Count", "0", 26, GOLD, anchor=(0, 0.5), pivot=(0, 0.5), pos=(40, 0), box=(74, 38), align="MiddleLeft")]),
        ui("Animals", anchor=(1, 1), pivot=(0, 1), pos=(136 if not show_animals else 12, -58), size=(118, 38),
           active=show_animals,
           comps=[image(color=[0.09, 0.13, 0.24, 0.85], rounded=12, raycast=False)], children=[
            ui("Icon", anchor=(0, 0.5), pivot=(0, 0.5), pos=(4, 0), size=(30, 30), comps=[image("iconDeer", raycast=False)]),
            label("Count", "0", 26, "#7dffa0", anchor=(0, 0.5), pivot=(0, 0.5), pos=(40, 0), box=(74, 38),
                  align="MiddleLeft")]),
    ]


def minimap():
    return ui("MiniMap", anchor=(1, 1), pivot=(1, 1), pos=(-16, -16), size=(150, 150),
              comps=[image("minimapFrame", raycast=False), comp("MinimapController", target=ref(CAM, "Transform"),
                                                                  radius=55, rotateWithTarget=True)],
              children=[ui("Face", stretch=True, scale=[0.92, 0.92, 1],
                           comps=[image("circle", color=[0.2, 0.3, 0.45, 0.55], raycast=False)], children=[
                               ui("Centre", size=(10, 10), comps=[image("circle", color="#ffffff", raycast=False)])])])


def stick(panel_path, form):
    s, _ = g.joystick("Stick", "Move_Turn_Joystick")
    s["transform"]["position"] = [150, 160, 0]
    s["components"][0]["fields"]["sizeDelta"] = [210, 210]
    find_comp(s, "Joystick")["fields"]["knob"] = ref(panel_path + "/Stick/Knob", "Transform")
    speed = {"Boy": (4.5, 180), "WolfBoy": (5.5, 150), "Wolf": (9.5, 160)}[form]
    s["components"].append(comp("JoystickDirectControl", joystick=ref(panel_path + "/Stick", "Joystick"),
                                character=ref(form, "Transform"), moveSpeed=speed[0], turnSpeed=speed[1],
                                groundReach=6, radius=0.6))
    return s


def panels():
    """joyStick: the three forms' control panels (children 0 boy, 1 wolf boy, 2 wolf)."""
    br = (1, 0)
    boy = "Canvas/Controls/Boy"
    wboy = "Canvas/Controls/WolfBoy"
    wolf = "Canvas/Controls/Wolf"
    children = [
        ui("Boy", stretch=True, children=[
            stick(boy, "Boy"),
            keyed(round_button("Fire", "#e0463c", "SHOOT", [call("Boy", "PLayerFireController", "Shoot")], br,
                               (-110, 120), 150, 30), "fire")]),
        ui("WolfBoy", stretch=True, active=False, children=[
            stick(wboy, "WolfBoy"),
            keyed(round_button("Punch", "#e0463c", "PUNCH",
                               [call("WolfBoy", "FightController", "Punch", "bool", boolArg=False)], br, (-220, 90), 118,
                               24), "punch"),
            keyed(round_button("Jab", "#f2863b", "CLAW",
                               [call("WolfBoy", "FightController", "Punch2", "bool", boolArg=False)], br, (-90, 200), 104,
                               24), "jab"),
            keyed(round_button("Kick", "#f2c230", "KICK", [call("WolfBoy", "FightController", "Kick")], br, (-90, 76),
                               104, 24, "#3a2a00"), "kick")]),
        ui("Wolf", stretch=True, active=False, children=[
            stick(wolf, "Wolf"),
            # The wolf's bite is its punch and its pounce its kick, on the same keys.
            keyed(round_button("Bite", "#b0303a", "BITE", [call("Wolf", "FightController", "Punch", "bool", boolArg=True)],
                               br, (-110, 110), 140, 30), "punch"),
            keyed(round_button("Pounce", "#f2863b", "POUNCE", [call("Wolf", "FightController", "Kick")], br, (-250, 70),
                               100, 22), "kick")]),
    ]
    return ui("Controls", stretch=True, active=False, children=children)


def form_strip():
    """btn_Shoot, the wolf boy's cell of the form strip, with the boy's and the wolf's cells as its
    children: the strip comes with play and goes with every dialog, as the fire button does."""
    cell = (84, 84)
    return ui("Forms", anchor=(1, 1), pivot=(0.5, 1), pos=(-240, -178), size=cell, active=False,
              comps=[image("faceWolfBoy"), comp("Button", onClick=[dlg("TransfarmWBoy")]),
                     comp("KeyShortcut", key=FORM_KEYS["WolfBoy"])], children=[
        ui("Boy", anchor=(0.5, 0.5), pos=(-94, 0), size=cell,
           comps=[image("faceBoy", color=[0.5, 0.5, 0.5, 1]), comp("Button", onClick=[dlg("TransfarmSimple")]),
                  comp("KeyShortcut", key=FORM_KEYS["Boy"])]),
        ui("Wolf", anchor=(0.5, 0.5), pos=(94, 0), size=cell,
           comps=[image("faceWolf"), comp("Button", onClick=[dlg("TransfarmWolf")]),
                  comp("KeyShortcut", key=FORM_KEYS["Wolf"])]),
        label("Hint", "CHANGE", 18, INK, anchor=(0.5, 0), pivot=(0.5, 1), pos=(0, -4), box=(270, 24)),
    ])


def panel_box(name, size, children, pos=(0, 0), color=PANEL, active=True, scale=None):
    return ui(name, pos=pos, size=size, active=active, scale=scale, comps=[image(color=color, rounded=26)],
              children=children)


def briefing(title, story, tips, statement, portrait):
    """The two briefing panels slide on a rig scaled 1.7 times, so their tweens' x of -810 and 810
    put them wholly off a landscape or a portrait screen."""
    k = 1.7

    def card(name, x, heading, words, op, caption):
        return ui(name, pos=(x, 0), size=(WIDE, 400), scale=[1 / k, 1 / k, 1],
                  comps=[image(color=PANEL, rounded=28)], children=[
            ui("Portrait", anchor=(0, 1), pivot=(0, 1), pos=(24, -24), size=(110, 110),
               comps=[image(portrait, raycast=False)]),
            label("Title", heading, 32, GOLD, anchor=(0, 1), pivot=(0, 1), pos=(150, -30), box=(500, 44),
                  align="MiddleLeft"),
            label("Words", words, 25, INK, anchor=(0, 1), pivot=(0, 1), pos=(150, -84), box=(505, 210),
                  align="UpperLeft"),
            keyed(button("Next", "buttonGreen", [dlg(op)], anchor=(1, 0), pivot=(1, 0), pos=(-24, 22), size=(230, 70),
                         caption=caption, caption_size=30), "skip")])

    rig = ui("Briefing", size=(WIDE, 400), scale=[k, k, 1], children=[
        card("Story", 0, title, story, "skip1", "NEXT"),
        card("Tips", 810, "HOW TO PLAY", tips, "skip2", "GOT IT"),
    ])
    mission = ui("Mission", size=(WIDE, 420), scale=[0, 0, 1], comps=[image(color=PANEL, rounded=28)], children=[
        ui("Header", anchor=(0.5, 1), pivot=(0.5, 1), size=(WIDE, 70),
           comps=[image(color="#2c3e66", rounded=28, raycast=False)], children=[
            label("Title", "YOUR MISSION", 36, GOLD, box=(640, 70))]),
        ui("Badge", anchor=(0, 1), pivot=(0, 1), pos=(26, -96), size=(104, 104), comps=[image("iconStar", raycast=False)]),
        ui("Label", anchor=(0, 1), pivot=(0, 1), pos=(150, -96), size=(505, 200), active=False,
           comps=[g.text("", 28, INK, "UpperLeft")]),
        g.obj("Typewriter", comps=[comp("AudioSource", volume=0.6),
                                   comp("Missions", enabled=False, clip="click", sceneStatement=statement,
                                        missionText=ref("Canvas/Mission/Label"),
                                        audioSource=ref("Canvas/Mission/Typewriter", "AudioSource"))]),
        keyed(button("Play", "buttonGreen", [dlg("Play")], anchor=(0.5, 0), pivot=(0.5, 0), pos=(0, 26), size=(280, 80),
                     caption="PLAY", caption_size=40), "play"),
    ])
    return rig, mission


def dim(name, children, active=False):
    return ui(name, stretch=True, active=active, comps=[image(color=DIM)], children=children)


ROW_KEYS = {"Restart": "retry", "Home": "home", "Levels": "levels", "Next": "levels"}


def row(buttons, y=34):
    out = []
    n = len(buttons)
    for i, (nm, sprite, caption, op) in enumerate(buttons):
        out.append(keyed(button(nm, sprite, [dlg(op)], anchor=(0.5, 0), pivot=(0.5, 0),
                                pos=((i - (n - 1) / 2) * 200, y), size=(180, 74), caption=caption, caption_size=28),
                         ROW_KEYS[nm]))
    return out


# The keys the buttons do not show, as the robot missions' pause dialog lists its own: each row's
# keys (the text, and for rebindable ones the actions whose keys KeyLegend shows as bound) and what
# they do.
LEGEND = [
    (("W A S D", "walkForward turnLeft walkBack turnRight", " "), "walk, turn"),
    (("F", "fire", None), "shoot (boy)"),
    (("J   L   K", "punch jab kick", None), "punch, claw, kick"),
    (("J   K", "punch kick", None), "bite, pounce (wolf)"),
    (("   ".join(k.upper() for k in FORM_KEYS.values()), None, None), "boy, wolf boy, wolf"),
    (("Esc or P", None, None), "pause, resume"),
]


def key_legend(top):
    out = []
    for i, ((keys, actions, joiner), action) in enumerate(LEGEND):
        y = top - 31 * i
        keys_label = label("Keys%d" % i, keys, 22, GOLD, anchor=(0, 1), pivot=(0, 1), pos=(24, y), box=(190, 30),
                           align="MiddleRight")
        if actions:
            fields = {"actions": actions}
            if joiner is not None:
                fields["joiner"] = joiner
            keys_label["components"].append(comp("KeyLegend", **fields))
        out += [keys_label, label("Action%d" % i, action, 22, INK, anchor=(0, 1), pivot=(0, 1), pos=(230, y),
                                  box=(270, 30), align="MiddleLeft")]
    return out


def dialogs(win_words, board=False):
    retry = ("Restart", "button", "RETRY", "Btn_Restart")
    home = ("Home", "buttonBlue", "HOME", "Home")
    levels = ("Levels", "buttonGray", "LEVELS", "Btn_Next")

    def card(title, colour, words, buttons, extra=()):
        # Title, words and stars above the row of buttons (whose tops are 108 up from the bottom).
        return panel_box("Panel", (WIDE - 40, 360), [
            label("Title", title, 46, colour, anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, -26), box=(600, 64)),
            label("Words", words, 25, INK, anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, -98), box=(580, 62), best_fit=True),
        ] + list(extra) + row(buttons))

    stars = ui("Stars", anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, -168), size=(300, 60), children=[
        ui("Star%d" % i, pos=((i - 1) * 80, 0), size=(56, 56), comps=[image("iconStar", raycast=False)]) for i in range(3)])
    success = g.obj("Success", active=False, children=[card("WELL DONE!", GOLD, win_words + " +100 cash",
                                                            [retry, home, ("Next", "buttonGreen", "NEXT", "Btn_Next")],
                                                            [stars])])
    if board:
        # The country score board above the card; it ranks the squads as it opens, and freezes the
        # game four seconds later.
        success["children"][0]["transform"]["position"] = [0, -180, 0]
        success["children"].insert(0, g.inst("templates/frontend/scoreBoard.json", pos=[0, 170, 0]))
    # Child 0 carries the failure's statement.
    failed = g.obj("Failed", active=False, children=[
        label("Statement", "", 34, GOLD, pos=(0, 222), box=(WIDE, 60), best_fit=True),
        card("MISSION FAILED", "#ff6b5e", "The night is not over yet. Try again!", [retry, home, levels])])
    gameover = g.obj("GameOver", active=False, children=[card("GAME OVER", "#ff6b5e", "You were overwhelmed.",
                                                              [retry, home, levels])])
    timesup = g.obj("TimesUp", active=False, children=[card("TIME'S UP", "#ffb14a", "Be quicker next time.",
                                                            [retry, home, levels])])
    # Resume, then the settings and the keys, above the row of retry and home (whose tops are 108 up
    # from the bottom).
    paused = g.obj("Paused", active=False, children=[panel_box("Panel", (520, 600), [
        label("Title", "PAUSED", 50, GOLD, anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, -28), box=(480, 66)),
        keyed(button("Resume", "buttonGreen", [dlg("Btn_Resume")], anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, -112),
                     size=(300, 80), caption="RESUME", caption_size=34), "resume"),
        g.settings_button(anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, -208), size=(300, 60),
                          path="Canvas/Paused/Panel/Settings")] + key_legend(-280) + row([retry, home]))])
    loading = dim("Loading", [label("Text", "LOADING...", 54, GOLD, box=(600, 90))])
    find_comp(loading, "Image")["fields"]["color"] = [0.03, 0.05, 0.1, 0.96]
    return [dim("AllBG", []), paused, success, failed, gameover, timesup, loading]


def alert(words):
    return ui("Alert", anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, -120), size=(560, 110), scale=[0, 0, 1],
              comps=[image(color="#8a1c1c", rounded=22, raycast=False)], children=[
        label("Words", words, 30, "#ffe0a0", box=(530, 100), best_fit=True)])


def canvas(s):
    rig, mission = briefing(s["title"], s["story"], s["tips"], s["statement"], s["portrait"])
    if s.get("squads"):
        # Pakistan's squad, placed in the scene, comes with play as the spawned squads do.
        play = next(o for o in mission["children"] if o["name"] == "Play")
        find_comp(play, "Button")["fields"]["onClick"].append(
            {"target": ref("PakistanSquad"), "component": "GameObject", "op": "SetActive", "argType": "bool",
             "boolArg": True})
    children = [panels(), hud(s["rule"]), form_strip(), rig, mission]
    if s.get("alert"):
        children.append(alert(s["alert"]))
    children += dialogs(s["win"], board=bool(s.get("squads")))
    return g.obj("Canvas", comps=[comp("Canvas", referenceWidth=1280, referenceHeight=720, matchWidthOrHeight=0.5),
                                  comp("RectTransform")], children=children)
