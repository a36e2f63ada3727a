#!/usr/bin/env python3
"""Writes the story campaign: the twenty timed-mission scenes data/scenes/level1.json ... level16.json,
survival1..3.json and police.json, their characters under data/templates/timed/ and the wolf's
animator data/animators/wolf.json, from the one table SCENES below. Edit this file (or the art in
timed/art.py, the screen in timed/ui.py), run it, and commit it with what it writes:

    python3 tools/scenes/make_timed.py

A test (tests/tools/generated_data_test.py) writes it into a scratch directory with --out and
fails when data/ differs.

The scenes sit at build indices 3 to 22 (data/scenes/build.json), which their rules are keyed on;
a scene's row says which rule it is built for. Each scene is a walled clearing of 120 x 120 units
(the navigation mesh covers its floor) with the player's three forms at its south side, the spawn
points on a ring around the middle, and the objects its rule needs.

Scenes whose rule has no end of its own (9, 10, 13, 14, 16, 17, 18 by build index) carry an
ObjectiveTrigger, the place or the target that ends them: it starts TimeController.levelComplete.
"""
import argparse
import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_gameplay as g  # noqa: E402
from timed import art as timed_art  # noqa: E402
from timed import ui as timed_ui  # noqa: E402
from make_gameplay import obj, inst, comp, ref, call  # noqa: E402

ROOT = g.ROOT
ART = "templates/timed/"
CAM = timed_ui.CAM
HALF = 60  # the clearing runs from -HALF to HALF on both axes
START = (0, -34)

# --- the table ---------------------------------------------------------------------------------
#
# rule: "animals" (hunt), "kills", "objective" (the scene's ObjectiveTrigger ends it), "survive"
# (the countdown's end is the success) or "police" (survive the police hunt).
# waves: (total, wave size, seconds between waves, the waves follow each other from the first).
# goal: what the ObjectiveTrigger is: "captive", "zombie" (scene 10's captureZombie), "door"
# (through the door that the rule opens) or "king" (a boss to take down).

TIPS = ("Drag the stick (or W A S D) to walk and turn. The boy SHOOTS with his slingshot; the wolf boy "
        "PUNCHES, CLAWS and KICKS; the wolf BITES and runs fast. Tap the faces at the top to change form.")

SCENES = [
    dict(name="level1", rule="animals", art="forest", sky="morning", animals=6,
         title="THE FIRST HUNT", win="The village eats tonight!",
         story="Winter is coming and the village has nothing left in its stores. Grandma says the deer are "
               "back in the pine wood. Be careful out there, and be back before dark.",
         statement="Hunt five animals in the pine wood. The wolf runs fast and bites hard."),
    dict(name="level2", rule="kills", art="graveyard", sky="dusk", waves=(10, 10, 8, False), police=2,
         title="THE OLD CHAPEL", win="The chapel is quiet again.",
         story="Strange noises come from the old chapel graveyard. Something crawled out of the graves "
               "last night. Two village guards keep the gate; they are on your side.",
         statement="Defeat ten zombies. Do not hurt the guards in blue!"),
    dict(name="level3", rule="kills", art="graveyard", sky="night", waves=(16, 4, 6, False),
         title="MORE OF THEM", win="You held the graveyard.",
         story="The dead do not rest. As soon as you strike, more of them will come from the dark.",
         statement="Defeat twelve zombies. More will come once the fight starts."),
    dict(name="level4", rule="kills", art="village", sky="dusk", waves=(110, 8, 4, False), enemies=["zombieHordeVariant.json"],
         alert="THE HORDE IS COMING!",
         title="THE HORDE", win="The village is saved!",
         story="A whole horde marches on the village. Hold the square. When they sound the bell, the horde "
               "is right behind it.",
         statement="Defeat one hundred zombies in the village square."),
    dict(name="level5", rule="animals", art="forest", sky="day", animals=7,
         title="BOAR SEASON", win="A feast for the whole village!",
         story="The wild boars have eaten the turnip fields again. The farmers want them gone, and the "
               "butcher wants them on his table.",
         statement="Hunt six animals in the forest."),
    dict(name="level6", rule="kills", art="farm", sky="dusk", waves=(25, 5, 5, True), dog=True,
         title="RUFUS", win="You and Rufus make a fine team.",
         story="Rufus the farm dog followed you out of the village. The zombies smell him too. Keep him "
               "alive: he is your best friend.",
         statement="Defeat twenty-five zombies. The dog must not be killed!"),
    dict(name="level7", rule="objective", goal="captive", art="forest", sky="dusk", waves=(30, 4, 6, True),
         title="LOST IN THE WOODS", win="Little Mira is home safe.",
         story="Mira, the miller's daughter, went picking mushrooms and never came back. Zombies were seen "
               "near the old oak.",
         statement="Find Mira and bring her to safety. The arrow shows the way."),
    dict(name="level8", rule="objective", goal="zombie", art="graveyard", sky="night", waves=(60, 5, 4, True),
         title="THE NECROMANCER'S MARK", win="You found the necromancer's lair.",
         story="Someone is raising the dead on purpose. Fight the zombies until their master shows his mark, "
               "then follow it.",
         statement="Defeat thirty-five zombies, then reach the mark that appears."),
    dict(name="level9", rule="kills", art="swamp", sky="storm", waves=(50, 5, 4, True), police=2,
         title="THE BLACK SWAMP", win="The swamp is clear.",
         story="The trail leads into the black swamp. The guards came along this time: keep them safe.",
         statement="Defeat forty zombies. Do not hurt the guards in blue!"),
    dict(name="level10", rule="kills", art="swamp", sky="night", waves=(55, 5, 4, True),
         title="DEEPER STILL", win="Nothing moves in the swamp now.",
         story="The swamp is full of them. Every one you stop now will not reach the village.",
         statement="Defeat forty-five zombies."),
    dict(name="level11", rule="objective", goal="king", art="graveyard", sky="storm", waves=(40, 4, 6, True),
         title="THE GRAVE KING", win="The Grave King has fallen!",
         story="The necromancer's champion, the Grave King, leads the dead. He is huge and slow. Bring him down.",
         statement="Defeat the Grave King. The arrow shows where he is."),
    dict(name="level12", rule="objective", goal="door", art="fort", sky="dusk", waves=(40, 5, 5, True),
         alert="THE GATE IS OPEN!",
         title="THE OLD FORT", win="You made it into the fort.",
         story="The necromancer hides in the old fort. Its gate is shut from the inside. Make enough noise "
               "and they will open it to send more zombies out.",
         statement="Defeat ten zombies; when the gate opens, go through it."),
    dict(name="level13", rule="kills", art="fort", sky="night", waves=(60, 5, 4, False), police=2,
         title="THE COURTYARD", win="The courtyard is yours.",
         story="Inside the fort the dead keep coming. The guards followed you in: keep them safe.",
         statement="Defeat forty-five zombies. Do not hurt the guards in blue!"),
    dict(name="level14", rule="objective", goal="door", art="fort", sky="storm", waves=(40, 5, 5, True),
         alert="THE TOWER DOOR IS OPEN!",
         title="THE TOWER", win="You are in the tower.",
         story="The necromancer is at the top of the tower. The door will open when his guards come out.",
         statement="Defeat nine zombies; when the tower door opens, go through it."),
    dict(name="level15", rule="objective", goal="captive", art="village", sky="night", waves=(40, 5, 5, False),
         title="THE PRISONER", win="The prisoner is free.",
         story="The necromancer has taken the blacksmith prisoner in the burnt village. Free him before the "
               "dead come back.",
         statement="Reach the prisoner and set him free."),
    dict(name="level16", rule="objective", goal="king", art="fort", sky="storm", waves=(50, 5, 5, True), heli=True,
         title="THE LAST NIGHT", win="The necromancer is beaten. The valley is free!",
         story="This is it: the necromancer himself, in the body of the Grave King. The police helicopter from "
               "the town keeps watch over the fort.",
         statement="Defeat the necromancer."),
    dict(name="survival1", rule="survive", art="forest", sky="night", waves=(100000, 4, 8, True), helpers=3, squads=2,
         title="SURVIVAL: PINE WOOD", win="You survived the night!",
         story="No mission, no way out: just you, your friends and the dead. Last until dawn.",
         statement="Survive until the countdown runs out. Your friends fight beside you."),
    dict(name="survival2", rule="survive", art="graveyard", sky="night", waves=(100000, 5, 8, True), helpers=3,
         title="SURVIVAL: GRAVEYARD", win="You survived the night!",
         story="The graveyard at midnight. How long can you last?",
         statement="Survive until the countdown runs out. Your friends fight beside you."),
    dict(name="survival3", rule="survive", art="swamp", sky="storm", waves=(100000, 6, 8, True), helpers=3,
         title="SURVIVAL: SWAMP", win="You survived the night!",
         story="The swamp in a storm, and the dead everywhere.",
         statement="Survive until the countdown runs out. Your friends fight beside you."),
    dict(name="police", rule="police", art="village", sky="dusk", hunters=300,
         title="WANTED: THE WOLF", win="The police gave up the hunt!",
         story="Someone saw the wolf in the village and called the town police. They will not listen: they "
               "want the beast. Hold out until they give up.",
         statement="Survive the police hunt until the countdown runs out."),
]

SKIES = {
    "day": dict(color="#fff4e0", intensity=1.1, ambient="#9fb4d4", skyTop="#3f86e8", skyHorizon="#cfe8ff", ground="#5f7d52"),
    "morning": dict(color="#ffe2c0", intensity=1.0, ambient="#a8b0c8", skyTop="#5a8fd8", skyHorizon="#ffd9b0", ground="#5f7052"),
    "dusk": dict(color="#ffb27a", intensity=0.9, ambient="#8a7aa0", skyTop="#3a3f7a", skyHorizon="#ff9a6a", ground="#4a4a3a"),
    "night": dict(color="#9fb4ff", intensity=0.75, ambient="#4a5a88", skyTop="#0c1430", skyHorizon="#34477a", ground="#2a3228"),
    "storm": dict(color="#c8d0dc", intensity=0.8, ambient="#66707e", skyTop="#2e3440", skyHorizon="#7a8494", ground="#3a4036"),
}

GROUND = {"forest": "grassForest", "graveyard": "grassDark", "village": "dirt", "farm": "grassForest", "swamp": "swampMud",
          "fort": "dirt"}


# --- the clearing ----------------------------------------------------------------------------------

def tree(name, x, z, rnd):
    h = rnd.uniform(5, 9)
    pine = rnd.random() < 0.6
    crown = ([g.mesh("Crown%d" % i, "cone", "treeLeaves" if i % 2 else "treeLeavesLight", [0, h * 0.45 + i * 1.6, 0],
                     [3.6 - i * 0.9, 1.8, 3.6 - i * 0.9]) for i in range(3)] if pine else
             [g.mesh("Crown", "sphere", "treeLeaves", [0, h * 0.75, 0], [4.2, 3.6, 4.2])])
    return obj(name, pos=[x, 0, z], rot=[0, rnd.uniform(0, 360), 0], children=[
        g.mesh("Trunk", "cylinder", "treeTrunk", [0, h * 0.3, 0], [0.6, h * 0.3, 0.6])] + crown,
        comps=[comp("CapsuleCollider", center=[0, 2, 0], radius=0.45, height=4)])


def rock(name, x, z, rnd):
    s = rnd.uniform(0.8, 1.8)
    return obj(name, pos=[x, 0, z], children=[g.mesh("Stone", "sphere", "rock", [0, 0.3 * s, 0], [1.6 * s, 1.0 * s, 1.3 * s])],
               comps=[comp("SphereCollider", center=[0, 0.3 * s, 0], radius=0.6 * s)])


def grave(name, x, z, rnd):
    return obj(name, pos=[x, 0, z], rot=[0, rnd.uniform(-8, 8), 0], children=[
        g.mesh("Stone", "box", "stone", [0, 0.6, 0], [0.9, 1.2, 0.22]),
        g.mesh("Top", "cylinder", "stone", [0, 1.2, 0], [0.9, 0.11, 0.9], rot=[90, 0, 0]),
        g.mesh("Mound", "box", "dirt", [0, 0.08, -1.1], [1.1, 0.16, 1.9], shadows=False)],
        comps=[comp("BoxCollider", center=[0, 0.7, 0], size=[1.0, 1.4, 0.4])])


def house(name, x, z, yaw, rnd, burnt=False):
    wall = "charred" if burnt else rnd.choice(["plaster", "plasterWarm"])
    roof = "charred" if burnt else "roofRed"
    return obj(name, pos=[x, 0, z], rot=[0, yaw, 0], children=[
        g.mesh("Walls", "box", wall, [0, 2, 0], [7, 4, 6]),
        g.mesh("RoofL", "box", roof, [-1.9, 4.8, 0], [4.4, 0.3, 6.6], rot=[0, 0, 32]),
        g.mesh("RoofR", "box", roof, [1.9, 4.8, 0], [4.4, 0.3, 6.6], rot=[0, 0, -32]),
        g.mesh("Door", "box", "wood", [0, 1.2, 3.02], [1.3, 2.4, 0.1]),
        g.mesh("Window", "box", "lampLight", [2.2, 2.4, 3.02], [1.0, 1.0, 0.1], shadows=False)],
        comps=[comp("BoxCollider", center=[0, 2, 0], size=[7, 4, 6])])


def wall_ring(kind):
    # The clearing's edge: a fence or a stone wall the player cannot pass, with posts for show.
    mat = {"fort": "stone", "village": "wood", "farm": "wood"}.get(kind, "treeTrunk" if kind == "forest" else "stone")
    height = 4 if kind == "fort" else 2.2
    out = []
    for i, (x, z, sx, sz) in enumerate([(0, HALF, 2 * HALF + 2, 1), (0, -HALF, 2 * HALF + 2, 1), (HALF, 0, 1, 2 * HALF),
                                        (-HALF, 0, 1, 2 * HALF)]):
        out.append(obj("Wall%d" % i, pos=[x, 0, z], children=[g.mesh("Fence", "box", mat, [0, height / 2, 0], [sx, height, sz])],
                       comps=[comp("BoxCollider", center=[0, height / 2, 0], size=[sx, height, sz])]))
    return out


def keep_clear(x, z, s):
    # The middle, the way from the start to it, the spawn ring and the scene's own places stay open.
    if math.hypot(x, z) < 16 or abs(x) < 6 and z < 0:
        return False
    r = math.hypot(x, z)
    if 36 < r < 46:
        return False
    for px, pz in places(s):
        if math.hypot(x - px, z - pz) < 9:
            return False
    return abs(x) < HALF - 4 and abs(z) < HALF - 4


def props(s, rnd):
    kind = s["art"]
    out = []
    counts = {"forest": (70, 12, 0, 0), "graveyard": (14, 8, 40, 0), "village": (16, 6, 0, 9), "farm": (18, 6, 0, 5),
              "swamp": (34, 20, 0, 0), "fort": (10, 16, 0, 0)}[kind]
    makers = [(tree, counts[0]), (rock, counts[1]), (grave, counts[2])]
    n = 0
    for make, count in makers:
        placed = 0
        tries = 0
        while placed < count and tries < 2000:
            tries += 1
            x, z = rnd.uniform(-HALF + 4, HALF - 4), rnd.uniform(-HALF + 4, HALF - 4)
            if not keep_clear(x, z, s):
                continue
            out.append(make("%s%d" % (make.__name__.capitalize(), n), round(x, 2), round(z, 2), rnd))
            n += 1
            placed += 1
    for i in range(counts[3]):
        a = 2 * math.pi * (i + 0.5) / max(counts[3], 1)
        x, z = 27 * math.cos(a), 27 * math.sin(a)
        if keep_clear(x, z, s) or kind in ("village", "farm"):
            if math.hypot(x - START[0], z - START[1]) > 12 and all(math.hypot(x - px, z - pz) > 10 for px, pz in places(s)):
                out.append(house("House%d" % i, round(x, 2), round(z, 2), round(-math.degrees(a) - 90, 1), rnd,
                                 burnt=s["name"] == "level15"))
    if kind == "swamp":
        out.append(obj("Pools", children=[g.mesh("Pool%d" % i, "cylinder", "swampWater", [x, 0.02, z], [9, 0.02, 7], shadows=False)
                                          for i, (x, z) in enumerate([(-30, 18), (28, 30), (34, -16), (-38, -30)])]))
    return out


def world(s):
    rnd = random.Random(s["name"])
    sky = SKIES[s["sky"]]
    ground = obj("Ground", comps=[comp("BoxCollider", center=[0, -0.5, 0], size=[2 * HALF + 20, 1, 2 * HALF + 20]),
                                  comp("NavMeshSurface")],
                 children=[g.mesh("Floor", "plane", GROUND[s["art"]], [0, 0, 0], [2 * HALF + 20, 1, 2 * HALF + 20],
                                  shadows=False)])
    # The navigation mesh lies a voxel (0.2) above the floor; the forms walk on a plate at its
    # height, so the walkers' distance to them is the distance on the ground. The plate's body
    # keeps it out of the mesh, and bodies pass each other unreported.
    plate = obj("WalkPlate", comps=[comp("Rigidbody", isKinematic=True, useGravity=False),
                                   comp("BoxCollider", center=[0, 0.1, 0], size=[2 * HALF + 20, 0.2, 2 * HALF + 20])])
    return [obj("Sun", rot=[48, -30, 0], comps=[comp("Light", shadows=True, **sky)]), ground, plate] + wall_ring(
        s["art"]) + props(s, rnd)


# --- where things stand ----------------------------------------------------------------------------

RING = 40


def spawn_ring(n, phase=0.0):
    return [(round(RING * math.sin(2 * math.pi * (i + phase) / n), 2), round(RING * math.cos(2 * math.pi * (i + phase) / n), 2))
            for i in range(n)]


def goal_place(s):
    return {"captive": (30, 42), "zombie": (-34, 44), "door": (0, 52), "king": (0, 30)}.get(s.get("goal"), None)


def places(s):
    out = []
    if goal_place(s):
        out.append(goal_place(s))
    if s.get("police"):
        out += [(-10, -48), (10, -48)]
    if s.get("heli"):
        out.append((0, 0))
    return out


def spawn_points(s):
    enemies = [obj("Enemy%d" % i, tag="Enemy spawn position", pos=[x, 0, z], rot=[0, math.degrees(math.atan2(-x, -z)), 0])
               for i, (x, z) in enumerate(spawn_ring(6, 0.5) if s["rule"] != "objective" else spawn_ring(5, 0.5))]
    out = [obj("EnemySpawns", children=enemies)]
    if s.get("animals"):
        out.append(obj("AnimalSpawns", children=[obj("Animal%d" % i, tag="Animal spawn position", pos=[x, 0, z])
                                                 for i, (x, z) in enumerate([(-30, 20), (26, 28), (32, -12), (-24, -8)])]))
    if s.get("police"):
        out.append(obj("PoliceSpawns", children=[obj("Post%d" % i, tag="Police spawn position", pos=[x, 0, z], rot=[0, 0, 0])
                                                 for i, (x, z) in enumerate([(-10, -48), (10, -48)])]))
    if s.get("hunters"):
        out.append(obj("PoliceSpawns", children=[obj("Gate%d" % i, tag="Police spawn position", pos=[x, 0, z])
                                                 for i, (x, z) in enumerate(spawn_ring(4))]))
    if s.get("helpers"):
        out.append(obj("HelperSpawns", children=[obj("Helper%d" % i, tag="Player spawn position", pos=[x, 0, z])
                                                 for i, (x, z) in enumerate([(-4, -30), (4, -30), (0, -26)])]))
    return out


# --- the player's forms ----------------------------------------------------------------------------

def forms(s):
    x, z = START
    radar = {"animals": "animal", "objective": "Objective"}.get(s["rule"], "Enemy")
    if s.get("goal") in ("zombie", "king"):
        # The mark is shown later (until then the zombies are the way to it); the king is an enemy.
        radar = "Enemy"
    death = comp("PlayerDeath", dieEffect="templates/deathEffect.json", blood="templates/blood.json")

    def radar_comp():
        return comp("Radar", enabled=False, targetTag=radar, range=120)

    def fists(name, limbs):
        return comp("FightController", Player=ref(name), rightHand=ref(name + "/" + limbs[0]),
                    leftHand=ref(name + "/" + limbs[1]), foot=ref(name + "/" + limbs[2]),
                    byteEffect=ART + "hit.json", punchSound=limbs[3], kickSound="kick", reactSound="react",
                    attackTag=radar if radar == "animal" else "Enemy")

    boy = inst(ART + "boy.json", name="Boy", active=False, pos=[x, 0, z], comps=[
        death, radar_comp(),
        comp("PLayerFireController", bullet="templates/mission/playerBullet.json", ignition=ART + "slingshot.json",
             hitParticle=ART + "hit.json", dustParticle="templates/dust.json",
             bulletSpawner=ref("Boy/FirePoint", "Transform"), damage=25)])
    wolf_boy = inst(ART + "wolfBoy.json", name="WolfBoy", active=False, pos=[x, 0, z], comps=[
        death, radar_comp(),
        fists("WolfBoy", ("Model/Upper/ArmR/HandR", "Model/Upper/ArmL/HandL", "Model/LegR/FootR", "punch"))])
    wolf = inst(ART + "wolf.json", name="Wolf", active=False, pos=[x, 0, z], comps=[
        death, radar_comp(),
        fists("Wolf", ("Model/Head/Jaw", "Model/LegFL/Paw", "Model/LegRR/Paw", "bite"))])
    return [boy, wolf_boy, wolf]


# --- the game manager ------------------------------------------------------------------------------

# The six squads of a scene with a score board. ScoreMeter.addScore knows "Pakistan" as it is and
# the others with the "(Clone)" of a spawned copy, so Pakistan's squad is placed in the scene and
# comes with play, and the others' templates (squadChina.json ...) are the spawner's.
SQUADS = ["Pakistan", "China", "Rusia", "UK", "Srilanka", "India"]


def squads(s):
    if not s.get("squads"):
        return []
    return [obj("PakistanSquad", active=False, children=[
        inst(ART + "hunterVariant.json", name="Pakistan", pos=[-8 + 16 * i, 0, -30]) for i in range(s["squads"])])]


def game_manager(s):
    comps = []
    total, size, wait, follow = s.get("waves", (0, 0, 0, False))
    enemies = [ART + e for e in s.get("enemies", ["zombieVariant.json", "zombieBruteVariant.json"])]
    comps.append(comp("EnemySpawner", enabled=False, Player=ref("Boy"), enemies=enemies,
                      Paths=["templates/mission/patrolPath.json"], startWait=2, randomSpawnPositions=True,
                      sceneWaves=True, sceneTotal=total, sceneWaveSize=size, sceneWaveWait=wait,
                      sceneWavesFollow=follow))
    if s.get("police"):
        comps.append(comp("PoliceSpawner", Player=ref("Boy"), Police=[ART + "policeGuard.json"], policeCount=s["police"],
                          spawnWait=0.5, waveWait=0, startWait=0))
    if s.get("hunters"):
        comps.append(comp("PoliceSpawner", Player=ref("Boy"), Police=[ART + "policeHunter.json"],
                          policeCount=s["hunters"], spawnWait=2.5, waveWait=1, startWait=4, randomSpawnPositions=True))
    if s.get("animals"):
        comps.append(comp("AnimalSpawner", Player=ref("Boy"), animals=[ART + "deer.json", ART + "boar.json"],
                          Paths=[ART + "animalPath.json"], animalCount=s["animals"], spawnWait=1.5))
    if s.get("squads"):
        # The score board's countries: each enemy's death scores for the squad it fought last.
        # Pakistan's squad stands in the scene (squads()), the others come from the spawner.
        comps.append(comp("ScoreMeter"))
        spawned = [ART + "squad%s.json" % country for country in SQUADS[1:]] * s["squads"]
        comps.append(comp("PlayerSpawner", enabled=False, dummyPlayers=spawned, PlayerCount=len(spawned), spawnWait=1,
                          waveWait=1, startWait=1))
    elif s.get("helpers"):
        comps.append(comp("PlayerSpawner", enabled=False, dummyPlayers=[ART + "hunterVariant.json"] * s["helpers"],
                          PlayerCount=s["helpers"], spawnWait=1, waveWait=1, startWait=1))
    comps.append(comp("PlayerHealthSystem", greenBar=ref("Canvas/HUD/Corner/Health/Fill", "Image"),
                      bloodBar=ref("Canvas/HUD/Corner/Blood/Fill", "Image"),
                      onLifeOut=[call(CAM, "GameDialogs", "Dia_GameOver")]))
    return obj("GameManager", comps=comps)


# --- what the rules need ---------------------------------------------------------------------------

def complete_binding():
    return [call(CAM, "TimeController", "levelComplete")]


def goal_marker(colour="#ffd84a"):
    return comp("MinimapMarker", markerActive=True, color=colour, size=13, blink=True)


def rule_objects(s):
    out = []
    goal = s.get("goal")
    gx, gz = goal_place(s) or (0, 0)
    if goal == "captive":
        out.append(inst(ART + "captive.json", name="Captive", pos=[gx, 0, gz], rot=[0, 200, 0], comps=[
            comp("BoxCollider", isTrigger=True, center=[0, 1, 0], size=[4, 3, 4]),
            comp("ObjectiveTrigger", enteredBy="Player", onReached=complete_binding()), goal_marker()],
            children=[obj("Stake", children=[g.mesh("Post", "cylinder", "wood", [0, 1.2, -0.45], [0.25, 1.2, 0.25])])]))
    if goal == "zombie":
        # captureZombie: the necromancer's mark, shown by the rule once enough zombies are down.
        out.append(obj("Mark", tag="Objective", active=False, pos=[gx, 0, gz], comps=[
            comp("BoxCollider", isTrigger=True, center=[0, 1.5, 0], size=[6, 3, 6]),
            comp("ObjectiveTrigger", enteredBy="Player", onReached=complete_binding()), goal_marker("#c070ff")],
            children=[g.mesh("Circle", "cylinder", "markGlow", [0, 0.05, 0], [6, 0.05, 6], shadows=False),
                      g.mesh("Beam", "cylinder", "markGlow", [0, 12, 0], [1.2, 12, 1.2], shadows=False),
                      obj("Sparks", pos=[0, 1, 0], comps=[comp("ParticleEffect", effect="destination", loop=True)])]))
    if goal == "door":
        # A walled yard north of the clearing's middle; the rule turns the gate open and the way in
        # ends the scene.
        yard = [(-12, 54, 16, 1), (12, 54, 16, 1), (-20, 57, 1, 6), (20, 57, 1, 6)]
        out.append(obj("Yard", children=[
            obj("YardWall%d" % i, pos=[x, 0, z], children=[g.mesh("Stone", "box", "stone", [0, 2, 0], [sx, 4, sz])],
                comps=[comp("BoxCollider", center=[0, 2, 0], size=[sx, 4, sz])])
            for i, (x, z, sx, sz) in enumerate(yard)] + [
            obj("Arch", pos=[0, 4.4, 54], children=[g.mesh("Lintel", "box", "stone", [0, 0, 0], [9, 0.8, 1.2])])]))
        out.append(inst(ART + "door.json", name="Door", pos=[-4, 0, 54], rot=[0, 90, 0]))
        out.append(obj("Doorway", tag="Objective", pos=[0, 0, 57.5], comps=[
            comp("BoxCollider", isTrigger=True, center=[0, 1.5, 0], size=[8, 3, 4]),
            comp("ObjectiveTrigger", enteredBy="Player", onReached=complete_binding()), goal_marker()]))
    if goal == "king":
        out.append(inst(ART + "zombieKingVariant.json", name="GraveKing", tag="Enemy", pos=[gx, 0, gz], rot=[0, 180, 0]))
        out.append(obj("KingObjective", tag="Objective", comps=[
            comp("ObjectiveTrigger", watched=ref("GraveKing"), onReached=complete_binding())]))
    if s.get("dog"):
        out.append(inst(ART + "dogVariant.json", name="Rufus", pos=[START[0] + 3, 0, START[1] + 2]))
    if s.get("heli"):
        out.append(obj("HeliRoute", comps=[comp("PathContainer", points=[[28 * math.sin(a * math.pi / 4), 22,
                                                                          28 * math.cos(a * math.pi / 4)] for a in range(8)])]))
        sensor = dict(Effect="templates/explosion.json", heli=ref("Helicopter"), frontoffSets=[0, 0, 0])
        out.append(inst(ART + "helicopter.json", name="Helicopter", pos=[0, 22, 28], comps=[
            goal_marker("#3ab0ff")],
            overrides={".": {"components": {"SplinePathMover": {"fields": {"pathContainer": ref("HeliRoute", "PathContainer")}}}}},
            children=[obj("Crash", children=[obj("Bottom", comps=[comp("bottomRaycast", **sensor)]),
                                             obj("Left", comps=[comp("leftRaycast", **sensor)]),
                                             obj("Right", comps=[comp("rightRaycast", **sensor)])])]))
    return out


# --- the life about the clearing ------------------------------------------------------------------

def villagers(s):
    """Walkers and followers that take no part in the fight: villagers pacing between the houses
    (charterscript2), a cat at the boy's heels (FollowPlayer), a black cat that watches whoever
    plays (lookAtPlayer), and at the prisoner's stake his jailer (Tutorial)."""
    out = []
    pet = {"tag": "Untagged", "components": {"NavMeshAgent": {"fields": {"speed": 4, "stoppingDistance": 2.5}}}}
    if s["art"] in ("village", "farm"):
        for i, (a, b) in enumerate([((-48, -20), (-48, 20)), ((48, 18), (48, -22))]):
            route = "Villagers/Route%d" % i
            out += [obj("Route%d" % i, children=[obj("P0", pos=[a[0], 0.2, a[1]]), obj("P1", pos=[b[0], 0.2, b[1]])]),
                    inst("templates/civilian%d.json" % (1 + i), name="Villager%d" % i, pos=[a[0], 0.2, a[1]],
                         comps=[comp("charterscript2", speed=1.8 + 0.3 * i, pathsGiven=ref(route), frontoffSets=[0, 1, 0])])]
    if s["art"] == "forest":
        out.append(inst("templates/cat.json", name="Cat", pos=[START[0] - 3, 0, START[1] - 2], overrides={".": pet},
                        comps=[comp("FollowPlayer", player=ref("Boy"))]))
    if s["art"] == "graveyard":
        out.append(inst("templates/cat.json", name="BlackCat", pos=[-6, 0, -50], overrides={".": pet},
                        comps=[comp("lookAtPlayer")]))
    if s.get("goal") == "captive" and s["art"] == "village":
        gx, gz = goal_place(s)
        out.append(inst(ART + "zombie.json", name="Jailer", tag="Untagged", pos=[gx + 6, 0, gz - 4],
                        comps=[comp("Tutorial", target=ref("Captive"))]))
    return [obj("Villagers", children=out)] if out else []


# --- the camera, the controllers and the opening flight ---------------------------------------------

def cameras(s):
    timer = comp("TimeController", enabled=False, EnemyKilled=ref("Canvas/HUD/Corner/Kills/Count"),
                 AnimalKilled=ref("Canvas/HUD/Corner/Animals/Count"), maincamera=ref(CAM))
    if s.get("goal") == "zombie":
        timer["fields"]["captureZombie"] = ref("Mark")
    if s.get("alert"):
        timer["fields"]["alertDialoge"] = ref("Canvas/Alert")
    if s.get("goal") == "door":
        timer["fields"]["door"] = ref("Door")
    c = "Canvas/"
    dialogs = comp("GameDialogs",
                   success=ref(c + "Success"), failed=ref(c + "Failed"), timesup=ref(c + "TimesUp"),
                   gameover=ref(c + "GameOver"), paused=ref(c + "Paused"), allBG=ref(c + "AllBG"),
                   btn_Shoot=ref(c + "Forms"), btn_Simple=ref(c + "Forms/Boy"), btn_Wolf=ref(c + "Forms/Wolf"),
                   fighter=ref("Boy"), gameManager=ref("GameManager"),
                   simpleBoy=ref("Boy"), wolfBoy=ref("WolfBoy"), wolf=ref("Wolf"),
                   simpleBoyControlls=ref(c + "Controls/Boy"), wolfBoyControlls=ref(c + "Controls/WolfBoy"),
                   wolfControlls=ref(c + "Controls/Wolf"), face=ref(c + "HUD/Corner/Face"), video=ref("Video"),
                   joyStick=ref(c + "Controls"), MD=ref(c + "Mission"), dailauge1=ref(c + "Briefing/Story"),
                   dialauge2=ref(c + "Briefing/Tips"), heathBar=ref(c + "HUD"), btn_Paused=ref(c + "HUD/Corner/Pause"),
                   simpleImage="faceBoy", wBoyImage="faceWolfBoy", wolfImage="faceWolf",
                   isServivalMode=bool(s.get("helpers")), Cam=ref(CAM, "Camera"), loading=ref(c + "Loading"))
    x, z = START
    main = obj(CAM, tag="MainCamera", pos=[x, 6, z - 9], rot=[18, 0, 0], comps=[
        comp("Camera", fieldOfView=60, farClipPlane=400, depth=0, minAspect=1),
        comp("SmoothFollow", target=ref("Boy/CameraAnchor", "Transform"), distance=7.5, height=4.2,
             rotationDamping=3.5, heightDamping=2.5),
        comp("AudioListener"),
        comp("JoystickEvent", person=ref("Boy")), timer, dialogs])
    # The opening: a camera flying round the clearing above the rest, until play destroys it.
    flight = [[46 * math.sin(a * math.pi / 6), 16 + 4 * math.sin(a * math.pi / 3), 46 * math.cos(a * math.pi / 6)]
              for a in range(12)]
    # The rig flies along the circle facing its way; the camera on it looks in, at the middle.
    video = obj("Video", children=[
        obj("FlightPath", comps=[comp("PathContainer", points=[[round(v, 2) for v in p] for p in flight])]),
        obj("FlightRig", pos=flight[0], comps=[
            comp("SplinePathMover", pathContainer=ref("Video/FlightPath", "PathContainer"), speed=7, loop="Loop",
                 orient=True)], children=[
            obj("FlightCamera", rot=[22, 90, 0], comps=[comp("Camera", fieldOfView=55, farClipPlane=400, depth=5, minAspect=1)])])])
    return [main, video]


def scene(s):
    objects = (world(s) + [game_manager(s)] + forms(s) + spawn_points(s) + rule_objects(s) + squads(s) + villagers(s)
               + cameras(s) + [timed_ui.canvas(dict(s, tips=TIPS, portrait="faceBoy"))])
    return {"name": s["name"], "objects": objects}


# --- the characters' behaviours ------------------------------------------------------------------

def gunner(base, name, lives, damage, speed, marker, stopping, tag="Enemy", rival="DummyPlayer", castle="Player",
           reach=20, siege=400, police=False, helper=False, path=True, die=ART + "zombieDeath.json", fire=False):
    shooter = dict(dieEffect=die, attackTag=rival, attackCastleTag=castle, minAttackDistance=reach,
                   castleStoppingDistance=siege, damage=damage, lives=lives, isMayPlayerisTank=False,
                   amIPlayerHelper=helper, amIPolice=police)
    comps = [comp("Shooter", **shooter), comp("MinimapMarker", markerActive=True, color=marker, size=9)]
    if fire:
        muzzle = "./Model/Upper/ArmR/Gun/Muzzle"
        comps.append(comp("FireController", arrow="templates/mission/enemyArrow.json",
                          arrowSpawner={"ref": muzzle, "component": "Transform"},
                          animationArrow="templates/mission/enemyBullet.json", fireRate=0.6, amITank=False,
                          frontoffSets=[0, 0, 0]))
    if path:
        comps.append(comp("AgentPathMover", loop="PingPong", reachDistance=1.5))
    v = {"template": base, "name": name, "tag": tag,
         "overrides": {".": {"components": {"NavMeshAgent": {"fields": {"speed": speed, "stoppingDistance": stopping}}}}},
         "components": comps}
    return v


def variants():
    zombie_red, police_blue = "#ff4a3d", "#3a7bff"
    return {
        "zombieVariant.json": gunner(ART + "zombie.json", "Zombie", 20, 6, 2.8, zombie_red, 1.6),
        # The horde's walkers: many, slow, and each one bites less.
        "zombieHordeVariant.json": gunner(ART + "zombie.json", "Zombie", 20, 2, 2.4, zombie_red, 1.6),
        "zombieBruteVariant.json": gunner(ART + "zombieBrute.json", "ZombieBrute", 45, 9, 2.3, zombie_red, 1.9),
        "zombieKingVariant.json": gunner(ART + "zombieKing.json", "ZombieKing", 2500, 16, 2.0, "#c070ff", 2.4,
                                         path=False, die="templates/alienDeathEffect.json"),
        # Guards fight the zombies from their post and besiege nobody; the player's weapons hurt
        # them as they hurt any "Enemy", which is what the police rule is about.
        "policeGuard.json": gunner("templates/police.json", "Police", 50, 30, 0.0, police_blue, 18, rival="Enemy",
                                   castle="NoCastle", reach=18, siege=0, police=True, path=False,
                                   die="templates/deathEffect.json", fire=True),
        # The police scene's officers hunt the wolf.
        "policeHunter.json": gunner("templates/police.json", "Police", 30, 8, 3.6, police_blue, 6, rival="DummyPlayer",
                                    castle="Player", reach=20, siege=400, police=True, path=False,
                                    die="templates/deathEffect.json", fire=True),
        "hunterVariant.json": gunner(ART + "hunter.json", "Hunter", 150, 25, 6, "#3fd4e6", 3, tag="DummyPlayer",
                                     rival="Enemy", castle="Player", reach=24, helper=True, path=False,
                                     die="templates/deathEffect.json", fire=True),
        "dogVariant.json": dict(gunner("templates/dog.json", "Rufus", 40, 15, 6, "#7dffa0", 2, tag="DummyPlayer",
                                       rival="Enemy", castle="Player", reach=14, helper=True, path=False,
                                       die="templates/blood.json"),
                                overrides={".": {"components": {"NavMeshAgent": {"fields": {"speed": 6, "stoppingDistance": 2}},
                                                                "Animator": {"fields": {"controller": "animal"}}}}}),
        "zombieDeath.json": {"name": "ZombieDeath", "components": [
            comp("ParticleEffect", effect="zombieDust"), comp("AudioSource", clip="groan", playOnAwake=True, volume=0.7),
            comp("destroy")]},
        # The slingshot's release and a blow or stone that lands, each with its sound.
        "slingshot.json": {"name": "Slingshot", "components": [
            comp("ParticleEffect", effect="dust"), comp("AudioSource", clip="whoosh", playOnAwake=True, volume=0.6),
            comp("DestroyAfter", seconds=0.6)]},
        "hit.json": {"template": "templates/hitEffect.json", "name": "Hit", "components": [
            comp("AudioSource", clip="hit", playOnAwake=True, volume=0.8)]},
        "animalDeath.json": {"name": "AnimalDeath", "components": [
            comp("ParticleEffect", effect="blood"), comp("AudioSource", clip="bite", playOnAwake=True, volume=0.8),
            comp("destroyAnimal", destroyTime=1.5)]},
        "animalPath.json": {"name": "AnimalPath", "components": [comp("PathContainer", points=[
            [round(9 * math.sin(a * math.pi / 4), 2), 0, round(9 * math.cos(a * math.pi / 4) - 9, 2)] for a in range(8)])]},
    }


def squad_variants():
    return {"squad%s.json" % country: {"template": ART + "hunterVariant.json", "name": country}
            for country in SQUADS[1:]}


# --- writing -----------------------------------------------------------------------------------

def write(out, rel, data):
    path = os.path.join(out, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--out", metavar="DIR",
                        help="the data directory to write into, laid out as data/ (default: data/)")
    args = parser.parse_args()
    out = os.path.abspath(args.out) if args.out else os.path.join(ROOT, "data")
    for s in SCENES:
        write(out, "scenes/%s.json" % s["name"], scene(s))
    art = dict(timed_art.templates(), **variants(), **squad_variants())
    for name, data in art.items():
        write(out, ART + name, data)
    write(out, "animators/wolf.json", timed_art.wolf_animator())
    # The story screens come last, reached by name (tools/scenes/make_story_screens.py writes them).
    build = ["MainMenu", "Garage", "LevelSelect"] + [s["name"] for s in SCENES] + ["Gameplay", "StorySelect",
                                                                                 "NumberedSelect"]
    os.makedirs(os.path.join(out, "scenes"), exist_ok=True)
    with open(os.path.join(out, "scenes", "build.json"), "w", encoding="utf-8") as f:
        json.dump({"scenes": build}, f)
        f.write("\n")
    print("wrote", len(SCENES), "scenes,", len(art), "templates in data/" + ART, "and the build list")


if __name__ == "__main__":
    main()
