"""The story scenes' characters and props, built from the engine's primitives in the style of the
art in data/templates: the boy, the wolf boy, the wolf (on four legs, with its animator), the
zombies, the village's animals, the captive, the door and the helicopter. make_timed.py writes
them under data/templates/timed/ (and the wolf's animator under data/animators/).

Every character keeps the art's layout: child 0 "Model" (the animator's limbs), 1 "FirePoint",
2 "CameraAnchor", 3 "Health" with its floating bar (inactive).
"""


def mr(name, mesh, material, pos=None, scale=None, rot=None, shadows=True, comps=None):
    fields = {"mesh": mesh, "material": material}
    if not shadows:
        fields["castShadows"] = False
    o = {"name": name}
    t = {}
    if pos is not None:
        t["position"] = [round(v, 4) for v in pos]
    if rot is not None:
        t["rotation"] = list(rot)
    if scale is not None:
        t["scale"] = [round(v, 4) for v in scale]
    if t:
        o["transform"] = t
    o["components"] = [{"type": "MeshRenderer", "fields": fields}] + (comps or [])
    return o


def node(name, pos=None, rot=None, children=None, scale=None, active=True):
    o = {"name": name}
    if not active:
        o["active"] = False
    t = {}
    if pos is not None:
        t["position"] = [round(v, 4) for v in pos]
    if rot is not None:
        t["rotation"] = list(rot)
    if scale is not None:
        t["scale"] = list(scale)
    if t:
        o["transform"] = t
    if children:
        o["children"] = children
    return o


STRIKE = {"type": "CapsuleCollider", "enabled": False, "fields": {"radius": 0.5, "height": 1.0}}


def health(height):
    return node("Health", pos=[0, height, 0], active=False, children=[
        {"name": "Healthbar", "components": [
            {"type": "Slider", "fields": {"maxValue": 100, "value": 100}},
            {"type": "SliderGauge", "fields": {"fill": {"ref": "./Health/Healthbar/Fill"}, "width": 1.2}}],
         "children": [
            mr("Back", "box", "healthRed", [0, 0, 0.01], [1.26, 0.2, 0.04], shadows=False),
            mr("Fill", "box", "healthGreen", [0, 0, -0.02], [1.2, 0.14, 0.04], shadows=False)]}])


# --- people on two legs --------------------------------------------------------------------------

def humanoid(name, tag, c, size=1.0, head_extra=(), hand_extra=(), back_extra=(), animator="robot",
             bulky=1.0, gun=None):
    """c: colours {skin, shirt, pants, shoes, hair}; size scales the whole body from the feet."""
    s = size
    w = bulky

    def leg(side, x):
        foot = mr("Foot" + side, "box", c["shoes"], [0, -0.93, 0.07], [0.28 * w, 0.14, 0.44],
                  comps=[STRIKE] if side == "R" else None)
        return node("Leg" + side, pos=[x, 1.0, 0], children=[
            mr("Thigh", "box", c["pants"], [0, -0.27, 0], [0.25 * w, 0.5, 0.28 * w]),
            mr("Shin", "box", c["pants"], [0, -0.72, 0], [0.22 * w, 0.46, 0.25 * w]), foot])

    def arm(side, x):
        hand = mr("Hand" + side, "sphere", c["skin"], [0, -0.82, 0], [0.24, 0.24, 0.24], comps=[STRIKE])
        kids = [mr("Shoulder", "sphere", c["shirt"], None, [0.24 * w, 0.24 * w, 0.24 * w]),
                mr("UpperArm", "box", c["shirt"], [0, -0.22, 0], [0.19 * w, 0.39, 0.19 * w]),
                mr("Forearm", "box", c.get("sleeve", c["skin"]), [0, -0.56, 0], [0.17 * w, 0.34, 0.17 * w]), hand]
        kids += [dict(k) for k in hand_extra]
        if side == "R" and gun:
            kids.append(gun)
        return node("Arm" + side, pos=[x, 0.64, 0], children=kids)

    head = node("Head", pos=[0, 0.76, 0], children=[
        mr("Neck", "cylinder", c["skin"], [0, 0.04, 0], [0.16, 0.06, 0.16]),
        mr("Skull", "sphere", c["skin"], [0, 0.28, 0], [0.4, 0.44, 0.4]),
        mr("EyeL", "box", c.get("eyes", "robotJoint"), [-0.09, 0.31, 0.18], [0.06, 0.06, 0.04], shadows=False),
        mr("EyeR", "box", c.get("eyes", "robotJoint"), [0.09, 0.31, 0.18], [0.06, 0.06, 0.04], shadows=False),
        mr("Hair", "sphere", c["hair"], [0, 0.38, -0.04], [0.42, 0.32, 0.42]),
    ] + list(head_extra))
    upper = node("Upper", pos=[0, 1.0, 0], children=[
        mr("Torso", "box", c["shirt"], [0, 0.38, 0], [0.66 * w, 0.68, 0.38 * w]),
        mr("Belt", "box", c.get("belt", "robotJoint"), [0, 0.06, 0], [0.64 * w, 0.1, 0.4 * w]),
        arm("L", -0.45 * w), arm("R", 0.45 * w), head] + list(back_extra))
    model = node("Model", scale=[s, s, s], children=[
        mr("Hips", "box", c["pants"], [0, 1.0, 0], [0.58 * w, 0.22, 0.36 * w]), leg("L", -0.16 * w), leg("R", 0.16 * w),
        upper])
    top = 2.3 * s
    return {"name": name, "tag": tag, "components": [
        {"type": "Animator", "fields": {"controller": animator}},
        {"type": "CapsuleCollider", "fields": {"center": [0, top / 2, 0], "radius": 0.42 * s * w, "height": top}},
        {"type": "AudioSource", "fields": {"volume": 0.8}}],
        "children": [model, node("FirePoint", pos=[0, 1.25 * s, 0.5]), node("CameraAnchor", pos=[0, top + 0.3, -0.6]),
                     health(top + 0.4)]}


SLINGSHOT = node("Gun", pos=[0, -0.86, 0.1], rot=[90, 0, 0], children=[
    mr("Grip", "box", "wood", [0, 0, 0.05], [0.07, 0.07, 0.3]),
    mr("ForkL", "box", "wood", [-0.07, 0, 0.25], [0.04, 0.04, 0.18], rot=[0, -20, 0]),
    mr("ForkR", "box", "wood", [0.07, 0, 0.25], [0.04, 0.04, 0.18], rot=[0, 20, 0]),
    node("Muzzle", pos=[0, 0, 0.4])])


def boy():
    c = {"skin": "skinLight", "shirt": "shirtRed", "pants": "jeansBlue", "shoes": "robotJoint", "hair": "hairBrown"}
    cap = mr("Cap", "box", "shirtRed", [0, 0.47, 0.06], [0.44, 0.1, 0.5])
    b = humanoid("Boy", "Player", c, size=0.78, head_extra=[cap], gun=SLINGSHOT)
    b["components"].insert(1, {"type": "Rigidbody", "fields": {"mass": 50, "isKinematic": True, "useGravity": False,
                                                                "freezeRotationX": True, "freezeRotationZ": True}})
    return b


def wolf_head(fur, dark):
    return [
        mr("Snout", "box", fur, [0, 0.22, 0.26], [0.24, 0.2, 0.3]),
        mr("Nose", "box", "dogNose", [0, 0.27, 0.42], [0.09, 0.07, 0.06], shadows=False),
        mr("Fangs", "box", "white", [0, 0.13, 0.36], [0.16, 0.04, 0.05], shadows=False),
        mr("EarL", "cone", dark, [-0.14, 0.56, -0.02], [0.14, 0.13, 0.08], rot=[0, 0, 12]),
        mr("EarR", "cone", dark, [0.14, 0.56, -0.02], [0.14, 0.13, 0.08], rot=[0, 0, -12]),
    ]


def claws(fur):
    return [mr("Claw%d" % i, "cone", "white", [(i - 1) * 0.07, -0.96, 0.06], [0.04, 0.06, 0.04], rot=[180, 0, 0],
               shadows=False) for i in range(3)]


def wolf_boy():
    c = {"skin": "furGrey", "shirt": "shirtTorn", "pants": "jeansBlue", "shoes": "furDark", "hair": "furDark",
         "sleeve": "furGrey", "eyes": "wolfEye"}
    tail = mr("Tail", "box", "furDark", [0, -0.02, -0.32], [0.16, 0.16, 0.6], rot=[-35, 0, 0])
    b = humanoid("WolfBoy", "Player", c, size=1.02, bulky=1.2, head_extra=wolf_head("furGrey", "furDark"),
                 hand_extra=claws("furGrey"), back_extra=[tail])
    b["components"].insert(1, {"type": "Rigidbody", "fields": {"mass": 90, "isKinematic": True, "useGravity": False,
                                                                "freezeRotationX": True, "freezeRotationZ": True}})
    return b


def zombie(name, skin, cloth, size=1.0, bulky=1.0):
    c = {"skin": skin, "shirt": cloth, "pants": "zombiePants", "shoes": "robotJoint", "hair": "zombieHair",
         "sleeve": skin, "eyes": "zombieEye"}
    jaw = mr("Jaw", "box", "zombieMouth", [0, 0.16, 0.17], [0.2, 0.06, 0.06], shadows=False)
    z = humanoid(name, "Enemy", c, size=size, bulky=bulky, head_extra=[jaw], animator="criminal")
    z["components"].insert(2, {"type": "NavMeshAgent", "fields": {"speed": 3.0, "stoppingDistance": 1.8,
                                                                   "radius": 0.5, "height": 2.2}})
    return z


RIFLE = node("Gun", pos=[0, -0.86, 0.12], rot=[90, 0, 0], children=[
    mr("Stock", "box", "wood", [0, 0, -0.1], [0.1, 0.16, 0.4]),
    mr("Barrel", "cylinder", "metalDark", [0, 0.03, 0.4], [0.06, 0.35, 0.06], rot=[90, 0, 0]),
    node("Muzzle", pos=[0, 0.03, 0.78])])


def hunter():
    """The villagers who come to help in the survival nights: a hunter with his rifle."""
    c = {"skin": "skinLight", "shirt": "hunterCoat", "pants": "civilianPants", "shoes": "robotJoint", "hair": "hairBrown"}
    hat = mr("Hat", "cylinder", "hunterCoat", [0, 0.5, 0], [0.5, 0.08, 0.5])
    crown = mr("Crown", "cylinder", "hunterCoat", [0, 0.58, 0], [0.34, 0.1, 0.34])
    h = humanoid("Hunter", "DummyPlayer", c, head_extra=[hat, crown], animator="helper", gun=RIFLE)
    h["components"].insert(2, {"type": "NavMeshAgent", "fields": {"speed": 6, "stoppingDistance": 3,
                                                                   "radius": 0.5, "height": 2.2}})
    return h


def captive():
    c = {"skin": "skinLight", "shirt": "civilianShirt2", "pants": "civilianPants", "shoes": "robotJoint",
         "hair": "hair"}
    rope = mr("Rope", "cylinder", "wood", [0, 0.35, 0], [0.72, 0.06, 0.72], shadows=False)
    h = humanoid("Captive", "Objective", c, size=0.85)
    h["children"][0]["children"][-1]["children"].append(rope)
    return h


# --- on four legs --------------------------------------------------------------------------------

def quadruped(name, tag, fur, dark, size, head_kind="wolf", tail=True, strikers=False, animator="animal",
              height=0.6, length=1.0):
    s = size
    legs = []
    for nm, x, z in (("LegFL", -0.17, 0.38), ("LegFR", 0.17, 0.38), ("LegRL", -0.17, -0.38), ("LegRR", 0.17, -0.38)):
        z *= length
        paw = mr("Paw", "box", dark, [0, -height + 0.04, 0.03], [0.13, 0.08, 0.17],
                 comps=[STRIKE] if strikers and nm in ("LegFL", "LegRR") else None)
        legs.append(node(nm, pos=[x, height, z], children=[
            mr("Upper", "box", fur, [0, -height * 0.3, 0], [0.14, height * 0.6, 0.16]),
            mr("Lower", "box", dark, [0, -height * 0.72, 0], [0.11, height * 0.5, 0.12]), paw]))
    body = node("Body", children=[
        mr("Trunk", "box", fur, [0, height + 0.08, 0], [0.44, 0.4, 1.0 * length]),
        mr("Chest", "box", fur, [0, height + 0.12, 0.38 * length], [0.48, 0.46, 0.34]),
        mr("Back", "box", dark, [0, height + 0.3, -0.05], [0.3, 0.06, 0.8 * length])])
    if head_kind == "wolf":
        head_kids = [
            mr("Skull", "box", fur, [0, 0.08, 0.05], [0.34, 0.3, 0.34]),
            mr("Snout", "box", dark, [0, 0, 0.28], [0.18, 0.14, 0.26]),
            mr("Nose", "box", "dogNose", [0, 0.05, 0.42], [0.08, 0.06, 0.04], shadows=False),
            mr("Fangs", "box", "white", [0, -0.07, 0.34], [0.14, 0.03, 0.04], shadows=False),
            mr("EarL", "cone", dark, [-0.11, 0.3, -0.02], [0.11, 0.12, 0.06], rot=[0, 0, 8]),
            mr("EarR", "cone", dark, [0.11, 0.3, -0.02], [0.11, 0.12, 0.06], rot=[0, 0, -8]),
            mr("EyeL", "box", "wolfEye", [-0.09, 0.13, 0.22], [0.05, 0.04, 0.02], shadows=False),
            mr("EyeR", "box", "wolfEye", [0.09, 0.13, 0.22], [0.05, 0.04, 0.02], shadows=False)]
        if strikers:
            head_kids.append(node("Jaw", pos=[0, -0.02, 0.36], children=[], ))
            head_kids[-1]["components"] = [STRIKE]
    elif head_kind == "deer":
        head_kids = [
            mr("Skull", "box", fur, [0, 0.1, 0.05], [0.24, 0.26, 0.3]),
            mr("Snout", "box", dark, [0, 0.02, 0.24], [0.15, 0.14, 0.2]),
            mr("AntlerL", "box", "wood", [-0.12, 0.42, 0], [0.04, 0.4, 0.04], rot=[0, 0, 25]),
            mr("AntlerR", "box", "wood", [0.12, 0.42, 0], [0.04, 0.4, 0.04], rot=[0, 0, -25]),
            mr("TineL", "box", "wood", [-0.2, 0.5, 0.08], [0.03, 0.2, 0.03], rot=[40, 0, 10]),
            mr("TineR", "box", "wood", [0.2, 0.5, 0.08], [0.03, 0.2, 0.03], rot=[40, 0, -10]),
            mr("EyeL", "box", "robotJoint", [-0.1, 0.15, 0.15], [0.04, 0.04, 0.02], shadows=False),
            mr("EyeR", "box", "robotJoint", [0.1, 0.15, 0.15], [0.04, 0.04, 0.02], shadows=False)]
    else:  # boar
        head_kids = [
            mr("Skull", "box", fur, [0, 0.02, 0.05], [0.36, 0.32, 0.34]),
            mr("Snout", "cylinder", "boarSnout", [0, -0.02, 0.27], [0.16, 0.08, 0.16], rot=[90, 0, 0]),
            mr("TuskL", "cone", "white", [-0.1, -0.02, 0.3], [0.04, 0.07, 0.04], shadows=False),
            mr("TuskR", "cone", "white", [0.1, -0.02, 0.3], [0.04, 0.07, 0.04], shadows=False),
            mr("EyeL", "box", "robotJoint", [-0.12, 0.1, 0.2], [0.04, 0.04, 0.02], shadows=False),
            mr("EyeR", "box", "robotJoint", [0.12, 0.1, 0.2], [0.04, 0.04, 0.02], shadows=False)]
    kids = [body, node("Head", pos=[0, height + 0.28, 0.6 * length], children=head_kids)]
    if tail:
        kids.append(node("Tail", pos=[0, height + 0.14, -0.5 * length], rot=[-40, 0, 0], children=[
            mr("Tip", "box", dark, [0, 0, -0.22], [0.1, 0.1, 0.44])]))
    kids += legs
    top = (height + 0.6) * s
    o = {"name": name, "tag": tag, "components": [
        {"type": "Animator", "fields": {"controller": animator}},
        {"type": "CapsuleCollider", "fields": {"center": [0, top * 0.55, 0], "radius": 0.32 * s,
                                               "height": 1.3 * s * length, "direction": 2}},
        {"type": "AudioSource", "fields": {"volume": 0.8}}],
        "children": [node("Model", scale=[s, s, s], children=kids), node("FirePoint", pos=[0, top * 0.7, 0.8 * s]),
                     node("CameraAnchor", pos=[0, top + 0.5, -0.8]), health(top + 0.3)]}
    return o


def wolf():
    w = quadruped("Wolf", "Player", "furGrey", "furDark", 1.7, strikers=True, animator="wolf", height=0.62, length=1.1)
    w["components"].insert(1, {"type": "Rigidbody", "fields": {"mass": 70, "isKinematic": True, "useGravity": False,
                                                                "freezeRotationX": True, "freezeRotationZ": True}})
    return w


def animal(name, kind):
    if kind == "deer":
        a = quadruped(name, "animal", "deerBrown", "deerDark", 1.25, head_kind="deer", height=0.75, length=1.0)
    else:
        a = quadruped(name, "animal", "boarDark", "boarBristle", 1.15, head_kind="boar", height=0.42, length=1.1)
    a["components"].append({"type": "AnimalController", "fields": {"lives": 10, "dieEffect": "templates/timed/animalDeath.json"}})
    a["components"].append({"type": "SplinePathMover", "fields": {"speed": 3.2 if kind == "deer" else 2.6,
                                                                   "loop": "Loop", "orient": True}})
    a["components"].append({"type": "MinimapMarker", "fields": {"markerActive": True, "color": "#ffd84a", "size": 9}})
    return a


# --- the wolf's moves ------------------------------------------------------------------------------

def wolf_animator():
    legs = ("Model/LegFL", "Model/LegFR", "Model/LegRL", "Model/LegRR")

    def pose(**limbs):
        clip = {"Model": [{"time": 0, "position": [0, 0, 0]}], "Model/Head": [{"time": 0, "rotation": [0, 0, 0]}],
                "Model/Tail": [{"time": 0, "rotation": [-40, 0, 0]}]}
        for l in legs:
            clip[l] = [{"time": 0, "rotation": [0, 0, 0]}]
        for k, v in limbs.items():
            clip[k.replace("_", "/")] = v
        return clip

    def keys(*tv, what="rotation"):
        return [{"time": t, what: list(v)} for t, v in tv]

    run = pose(**{
        "Model": keys((0, (0, 0, 0)), (0.19, (0, 0.14, 0)), (0.38, (0, 0, 0)), what="position"),
        "Model_LegFL": keys((0, (45, 0, 0)), (0.19, (-45, 0, 0)), (0.38, (45, 0, 0))),
        "Model_LegFR": keys((0, (30, 0, 0)), (0.19, (-50, 0, 0)), (0.38, (30, 0, 0))),
        "Model_LegRL": keys((0, (-45, 0, 0)), (0.19, (45, 0, 0)), (0.38, (-45, 0, 0))),
        "Model_LegRR": keys((0, (-30, 0, 0)), (0.19, (50, 0, 0)), (0.38, (-30, 0, 0))),
        "Model_Head": keys((0, (6, 0, 0)), (0.19, (-6, 0, 0)), (0.38, (6, 0, 0))),
        "Model_Tail": keys((0, (-20, 0, 0)), (0.38, (-20, 0, 0)))})
    idle = pose(**{
        "Model": keys((0, (0, 0, 0)), (0.9, (0, -0.03, 0)), (1.8, (0, 0, 0)), what="position"),
        "Model_Head": keys((0, (0, 0, 0)), (0.9, (-8, 12, 0)), (1.8, (0, 0, 0))),
        "Model_Tail": keys((0, (-40, -20, 0)), (0.45, (-40, 20, 0)), (0.9, (-40, -20, 0)), (1.35, (-40, 20, 0)),
                           (1.8, (-40, -20, 0)))})
    bite = pose(**{
        "Model": keys((0, (0, 0, 0)), (0.15, (0, 0.05, 0.5)), (0.45, (0, 0, 0)), what="position"),
        "Model_Head": keys((0, (0, 0, 0)), (0.12, (-25, 0, 0)), (0.22, (25, 0, 0)), (0.45, (0, 0, 0))),
        "Model_LegFL": keys((0, (0, 0, 0)), (0.15, (-30, 0, 0)), (0.45, (0, 0, 0))),
        "Model_LegFR": keys((0, (0, 0, 0)), (0.15, (-30, 0, 0)), (0.45, (0, 0, 0)))})
    swipe = pose(**{
        "Model_LegFL": keys((0, (0, 0, 0)), (0.15, (-100, 0, -20)), (0.3, (-30, 0, 10)), (0.5, (0, 0, 0))),
        "Model_Head": keys((0, (0, 0, 0)), (0.2, (-10, -15, 0)), (0.5, (0, 0, 0)))})
    kick = pose(**{
        "Model": keys((0, (0, 0, 0)), (0.2, (0, 0.1, 0)), (0.55, (0, 0, 0)), what="position"),
        "Model_LegRL": keys((0, (0, 0, 0)), (0.2, (-80, 0, 0)), (0.55, (0, 0, 0))),
        "Model_LegRR": keys((0, (0, 0, 0)), (0.2, (-80, 0, 0)), (0.55, (0, 0, 0))),
        "Model_Head": keys((0, (0, 0, 0)), (0.2, (20, 0, 0)), (0.55, (0, 0, 0)))})
    react = pose(**{
        "Model": keys((0, (0, 0, 0)), (0.15, (0, 0, -0.3)), (0.4, (0, 0, 0)), what="position"),
        "Model_Head": keys((0, (0, 0, 0)), (0.15, (-20, 10, 0)), (0.4, (0, 0, 0)))})
    states = [
        {"name": "Idle", "tag": "idle", "length": 1.8, "loop": True, "clip": idle},
        {"name": "Run", "tag": "Move", "length": 0.38, "loop": True, "clip": run},
        {"name": "Attacking", "tag": "Action", "length": 0.45, "loop": False, "clip": bite},
        {"name": "Punch2", "tag": "Action", "length": 0.5, "loop": False, "clip": swipe},
        {"name": "Kick", "tag": "Action", "length": 0.55, "loop": False, "clip": kick},
        {"name": "React", "tag": "React", "length": 0.4, "loop": False, "clip": react},
    ]
    transitions = [
        {"from": "Idle", "to": "Run", "conditions": {"Attacking": True}},
        {"from": "Idle", "to": "Run", "conditions": {"isRunning": True}},
        {"from": "Run", "to": "Idle", "conditions": {"Attacking": False, "isRunning": False}},
    ] + [{"from": s, "to": "Idle", "exitTime": 1.0} for s in ("Attacking", "Punch2", "Kick", "React")]
    return {"defaultState": "Idle",
            "parameters": {"Attacking": False, "canidle": False, "isPicked": False, "isFlying": False, "isRunning": False},
            "states": states, "transitions": transitions}


# --- props -----------------------------------------------------------------------------------------

def door():
    # The hinge is the door's origin and the leaf runs along its z: at a yaw of 90 it shuts an
    # 8-wide gateway to its east, at the rule's -10 it stands open inwards.
    return {"name": "Door", "children": [
        mr("Leaf", "box", "wood", [0, 1.8, 4.0], [0.3, 3.6, 8.0],
           comps=[{"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}]),
        mr("BandTop", "box", "metalDark", [0.18, 2.9, 4.0], [0.06, 0.2, 7.9]),
        mr("BandLow", "box", "metalDark", [0.18, 0.7, 4.0], [0.06, 0.2, 7.9]),
        mr("Ring", "cylinder", "metalDark", [0.2, 1.6, 6.8], [0.3, 0.03, 0.3], rot=[0, 0, 90])]}


def helicopter():
    return {"name": "Helicopter", "components": [
        {"type": "Rigidbody", "fields": {"mass": 900, "isKinematic": True, "useGravity": False}},
        {"type": "BoxCollider", "fields": {"center": [0, 1.2, 0], "size": [2.4, 2.2, 6], "layer": 2}},
        {"type": "SplinePathMover", "fields": {"speed": 9, "loop": "Loop", "orient": True}},
        {"type": "AudioSource", "fields": {"clip": "engine", "loop": True, "playOnAwake": True, "volume": 0.35}}],
        "children": [
            node("Model", children=[
                mr("Cabin", "sphere", "police", [0, 1.3, 0.6], [2.3, 2.1, 3.4]),
                mr("Glass", "sphere", "carGlass", [0, 1.6, 1.6], [1.7, 1.3, 1.6]),
                mr("Boom", "box", "police", [0, 1.5, -2.6], [0.45, 0.45, 3.6]),
                mr("Fin", "box", "policeDark", [0, 2.2, -4.3], [0.1, 1.2, 0.7]),
                mr("SkidL", "box", "skid", [-0.9, 0.05, 0.5], [0.12, 0.1, 3.2]),
                mr("SkidR", "box", "skid", [0.9, 0.05, 0.5], [0.12, 0.1, 3.2]),
                mr("Stripe", "box", "badge", [0, 1.1, 0.6], [2.34, 0.25, 2.6]),
                dict(node("MainRotor", pos=[0, 2.55, 0.4], children=[
                    mr("Hub", "cylinder", "metalDark", None, [0.35, 0.15, 0.35]),
                    mr("BladeA", "box", "rotor", None, [9, 0.05, 0.35]),
                    mr("BladeB", "box", "rotor", None, [0.35, 0.05, 9])]), components=[{"type": "heliBigFan"}]),
                dict(node("TailRotor", pos=[0.3, 1.6, -4.3], children=[
                    mr("Blade", "box", "rotor", None, [0.05, 1.6, 0.2])]), components=[{"type": "heliSmallFan"}])]),
            node("Sensors", pos=[0, 0.6, 0]),
            node("CameraAnchor", pos=[0, 4, -8])]}


def templates():
    return {
        "boy.json": boy(),
        "wolfBoy.json": wolf_boy(),
        "wolf.json": wolf(),
        "zombie.json": zombie("Zombie", "zombieSkin", "zombieShirt"),
        "zombieBrute.json": zombie("ZombieBrute", "zombieSkinDark", "zombieShirt2", size=1.12, bulky=1.25),
        "zombieKing.json": zombie("ZombieKing", "zombieSkinDark", "zombieRobe", size=1.4, bulky=1.3),
        "deer.json": animal("Deer", "deer"),
        "boar.json": animal("Boar", "boar"),
        "captive.json": captive(),
        "hunter.json": hunter(),
        "door.json": door(),
        "helicopter.json": helicopter(),
    }
