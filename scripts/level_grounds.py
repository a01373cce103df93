#!/usr/bin/env python3
"""Writes the walkable ground of each level (assets/prefabs/levels/levelN_ground.json) and the
two transformation displays of the robot/excavator swap.

Each level gets a slab of ground around its spawn point, ramps up to platforms, walls, crates
and barrels, and climbable geometry on layer 9 named as the climbing code expects
("climbWall", "climbObject", "climbObjectTop", "climbArea") plus a balance beam. Positions are
given in the spawn point's frame (x right, z ahead) and written in world coordinates.

    python3 scripts/level_grounds.py
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

# Spawn position and heading of each level (from the gameplay scene).
SPAWNS = {1: ((0, 0, 0), 0), 2: ((40, 0, 10), 45), 3: ((-35, 0, 30), 90), 4: ((10, 0, 60), 135),
          5: ((60, 0, -40), 180), 6: ((-60, 0, -60), 225)}

THEMES = {
    1: {"ground": "#7fa65aff", "rock": "#9c9486ff", "wall": "#b8b2a6ff"},   # meadow by the quarry
    2: {"ground": "#8e9196ff", "rock": "#6f747cff", "wall": "#c9c4b8ff"},   # concrete yard
    3: {"ground": "#cdb482ff", "rock": "#a48a62ff", "wall": "#b9a27aff"},   # sandy river banks
    4: {"ground": "#6f6a62ff", "rock": "#57524bff", "wall": "#8d857aff"},   # tunnel mouth
    5: {"ground": "#55595fff", "rock": "#7d8187ff", "wall": "#a3a7acff"},   # asphalt depot
    6: {"ground": "#8a8f94ff", "rock": "#6a6f75ff", "wall": "#d2d0caff"},   # city blocks
}

# The surface of each level's ground (texture, metres per repeat, tint over it) and its sky:
# zenith, horizon (also the fog), the far land beyond the ground, cloud cover, fog reach.
TEX = "textures/materials/"
SURFACES = {
    1: ("grass", 6, "#ffffffff"),
    2: ("concrete", 6, "#f2f2eeff"),
    3: ("sand", 7, "#ffffffff"),
    4: ("dirt", 5, "#e8e4dcff"),
    5: ("asphalt", 16, "#ffffffff"),
    6: ("concrete", 5, "#e6e8eaff"),
}
SKIES = {
    1: {"zenith": "#3f7fd0ff", "horizon": "#c4dcecff", "ground": "#6f9450ff", "cloudCover": 0.45, "fogEnd": 420},
    2: {"zenith": "#5a8cc4ff", "horizon": "#cdd6dcff", "ground": "#8a8d8eff", "cloudCover": 0.55, "fogEnd": 380},
    3: {"zenith": "#4a8ad2ff", "horizon": "#e8dfc8ff", "ground": "#c2a878ff", "cloudCover": 0.3, "fogEnd": 450},
    4: {"zenith": "#6a7d92ff", "horizon": "#aeb7bfff", "ground": "#6a655cff", "cloudCover": 0.75, "fogEnd": 300},
    5: {"zenith": "#3f64a0ff", "horizon": "#eccaa4ff", "ground": "#5d5a56ff", "cloudCover": 0.4, "fogEnd": 400},
    6: {"zenith": "#33507eff", "horizon": "#d8ab8cff", "ground": "#7d8084ff", "cloudCover": 0.5, "fogEnd": 360},
}
DETAIL = {"detailTexture": TEX + "detail.png"}
CRATE = "#b07a3cff"
BARREL = "#c8452fff"
STEEL = "#5a6a7aff"


class Level:
    def __init__(self, n):
        self.n = n
        (self.ox, _, self.oz), self.yaw = SPAWNS[n]
        self.theme = THEMES[n]
        self.objects = []

    def world(self, x, z):
        a = math.radians(self.yaw)
        # Right = (cos, -sin), ahead = (sin, cos) for a heading of `yaw` degrees.
        return (self.ox + x * math.cos(a) + z * math.sin(a), self.oz - x * math.sin(a) + z * math.cos(a))

    def box(self, name, x, y, z, size, color, layer=0, tag=None, pitch=0.0, turn=0.0, mesh="Box", collider="box",
            texture=None, scale=4, detail=0.5):
        wx, wz = self.world(x, z)
        o = {"name": name, "position": [round(wx, 3), round(y, 3), round(wz, 3)],
             "rotation": [pitch, (self.yaw + turn) % 360, 0], "scale": list(size),
             "components": [{"type": "MeshRenderer", "mesh": mesh, "color": color}]}
        if texture:
            o["components"][0].update({"texture": TEX + texture + ".png", "textureScale": scale, **DETAIL,
                                       "detailStrength": detail})
        if collider == "box":
            o["components"].append({"type": "BoxCollider", "size": [1, 1, 1]})
        elif collider == "capsule":
            o["components"].append({"type": "CapsuleCollider", "radius": 0.5, "height": 2})
        if layer:
            o["layer"] = layer
        if tag:
            o["tag"] = tag
        self.objects.append(o)
        return o


def ramp(L, name, x, z, length, width, height, color, turn=0.0):
    """A ramp rising toward +z from the ground up to `height`, then a platform at that height."""
    a = math.degrees(math.asin(height / length))
    run = length * math.cos(math.radians(a))
    cz = z + run / 2
    thick = 0.5
    L.box(name, x, height / 2 - thick / 2 * math.cos(math.radians(a)), cz, (width, thick, length),
          L.theme["rock"], pitch=-a, turn=turn, texture="concrete", scale=3)
    L.box(name + "Top", x, height / 2, z + run + 4, (width, height, 8), L.theme["wall"], turn=turn,
          texture="panel", scale=6, detail=0.35)


def build(n):
    L = Level(n)
    t = L.theme
    surface, metres, tint = SURFACES[n]
    L.box("Terrain", 0, -0.48, 20, (150, 1, 150), tint, tag="Terrain", texture=surface, scale=metres)
    # Ramps up to platforms on both flanks.
    ramp(L, "Ramp", -16, 2, 12, 6, 2.5, t["rock"])
    ramp(L, "RampSteep", 20, -4 + n, 9, 5, 3.0, t["rock"])
    # Walls: a long side wall and a low wall across the field, with a gap to walk through.
    L.box("SideWall", 30, 2.5, 14, (1.2, 5, 30), t["wall"], texture="panel", scale=8, detail=0.35)
    L.box("LowWallL", -9, 0.6, 13, (10, 1.2, 1), t["wall"], texture="panel", scale=8, detail=0.35)
    L.box("LowWallR", 9, 0.6, 13, (10, 1.2, 1), t["wall"], texture="panel", scale=8, detail=0.35)
    L.box("BackWall", 0, 3, -14, (36, 6, 1.2), t["wall"], texture="panel", scale=8, detail=0.35)
    # Obstacles: crates (one stacked) and barrels beside the path.
    L.box("Crate", 6, 1, 6, (2, 2, 2), CRATE)
    L.box("Crate", 8.3, 1, 6.6, (2, 2, 2), CRATE, turn=15)
    L.box("Crate", 7.2, 3, 6.3, (2, 2, 2), CRATE, turn=40)
    L.box("Barrel", -6, 0.8, 5, (1.2, 0.8, 1.2), BARREL, mesh="Cylinder", collider="capsule")
    L.box("Barrel", -7.4, 0.8, 5.6, (1.2, 0.8, 1.2), BARREL, mesh="Cylinder", collider="capsule")
    L.box("Barrel", -6.6, 0.8, 6.8, (1.2, 0.8, 1.2), "#2f6fb0ff", mesh="Cylinder", collider="capsule")
    L.box("Boulder", -3 - n, 1.2, 30 + n, (3, 2.4, 3), t["rock"], mesh="Sphere", texture="rock", scale=3)
    # Climbable geometry (layer 9).
    L.box("climbWall", -28, 5, 10, (10, 10, 1.2), "#8fa3b5ff", layer=9, texture="concrete", scale=4)
    L.box("climbObjectTop", 24, 3, 24, (8, 6, 4), "#9fb3c4ff", layer=9)
    L.box("LedgeWall", -26, 4.5, 26, (8, 9, 1.2), t["wall"], texture="panel", scale=8, detail=0.35)
    L.box("climbObject", -26, 7.2, 25.2, (8, 0.4, 0.6), STEEL, layer=9)
    L.box("climbObjectOh", -26, 9.25, 25.4, (8, 0.5, 2.2), STEEL, layer=9)
    L.box("climbArea", 40, 6, 14, (0.8, 12, 10), "#7f93a6ff", layer=9, turn=0)
    # A balance beam on two posts.
    L.box("BeamPost", 8, 0.8, -6, (0.6, 1.6, 0.6), STEEL)
    L.box("BeamPost", 20, 0.8, -6, (0.6, 1.6, 0.6), STEEL)
    L.box("Beam", 14, 1.8, -6, (13, 0.4, 0.7), "#c9a14aff", layer=9)
    L.objects.append({"name": "Sky", "components": [{"type": "Sky", **SKIES[n]}]})
    return {"name": "Ground", "components": [], "children": L.objects}


def display(name, ring, core):
    """The swirl shown at the machine while it changes form: two counter-turning rings of
    plates around a glowing core, rising through the machine's height."""
    plates = []
    for i in range(8):
        a = 2 * math.pi * i / 8
        plates.append({"name": "Plate%d" % i, "position": [round(2.6 * math.cos(a), 3), 0, round(2.6 * math.sin(a), 3)],
                       "rotation": [0, -math.degrees(a), 0], "scale": [0.4, 1.2, 1.3],
                       "components": [{"type": "MeshRenderer", "mesh": "Box", "color": ring[i % 2]}]})
    sparks = []
    for i in range(6):
        a = 2 * math.pi * i / 6 + 0.3
        sparks.append({"name": "Spark%d" % i, "position": [round(1.8 * math.cos(a), 3), 0, round(1.8 * math.sin(a), 3)],
                       "scale": [0.35, 0.35, 0.35],
                       "components": [{"type": "MeshRenderer", "mesh": "Sphere", "color": core,
                                       "emissive": core, "castShadows": False}]})
    return {
        "name": name,
        "components": [{"type": "Animator", "controller": "anim/transformation.json"},
                       {"type": "TransformationDisplay"}],
        "children": [
            {"name": "RingLow", "position": [0, 1, 0], "components": [], "children": plates[:4] + plates[4:]},
            {"name": "RingHigh", "position": [0, 3, 0], "scale": [0.8, 0.8, 0.8], "components": [],
             "children": json.loads(json.dumps(plates))},
            {"name": "Sparks", "position": [0, 2, 0], "components": [], "children": sparks},
            {"name": "Core", "position": [0, 2, 0], "scale": [1.6, 3.6, 1.6],
             "components": [{"type": "MeshRenderer", "mesh": "Capsule", "color": core, "emissive": core,
                             "alpha": 0.55, "castShadows": False}]},
        ],
    }


def transformation_controller():
    def track(path, length, y0, y1, turns, n=8):
        keys = []
        for i in range(n + 1):
            u = i / n
            keys.append({"time": round(u * length, 3), "rotation": [0, round(360 * turns * u % 360, 1), 0],
                         "position": [0, round(y0 + (y1 - y0) * math.sin(math.pi * u), 3), 0]})
        return {"path": path, "keys": keys}
    return {"layers": [{"name": "Base", "defaultState": "Swirl", "states": [{
        "name": "Swirl", "length": 1.0, "loop": True,
        "bones": [track("RingLow", 1.0, 0.6, 2.2, 1), track("RingHigh", 1.0, 3.6, 2.4, -1),
                  track("Sparks", 1.0, 1.0, 3.4, 2)]}]}]}


def write(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    for n in SPAWNS:
        write("prefabs/levels/level%d_ground.json" % n, build(n))
    write("prefabs/vehicles/transformation_to_car.json",
          display("RoboTransformation", ["#eef2f7ff", "#f2c230ff"], "#ff8a1fff"))
    write("prefabs/vehicles/transformation_to_robot.json",
          display("NewTransformation", ["#f2c230ff", "#5cb8f0ff"], "#7ff6ffff"))
    write("anim/transformation.json", transformation_controller())


if __name__ == "__main__":
    main()
