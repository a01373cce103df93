#!/usr/bin/env python3
"""Writes the climbing yard of each level (assets/prefabs/levels/levelN_climb.json).

Every climbable piece is a node on layer 9 named as the climbing code expects, with its right
axis along the ledge, its forward axis into the wall and its origin on the front top edge of
the climbable face. Its scale is (length, 1, 1): the code reads the robot's position in the
piece's own frame, so the ledge's ends sit at local x = -0.5 and +0.5 while heights and wall
distances stay in metres. The collider and the visible lip are sized inside that frame.

Each level gets a tower to climb (a ledge to pull up onto at the front, a corner ledge on its
right, an overhang ledge on its left), a high wall climbed up a panel of grips ("climbWall")
with a climb area on its back ("climbArea"), a long wall to run along and a balance beam. In
level 1 the tower stands in the gap of the low wall, so the way to the quarry gate goes over
it. Positions are in the spawn point's frame (x right, z ahead), written in world coordinates.

    python3 scripts/level_climbs.py
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

# Spawn position and heading of each level (from the gameplay scene).
SPAWNS = {1: ((0, 0, 0), 0), 2: ((40, 0, 10), 45), 3: ((-35, 0, 30), 90), 4: ((10, 0, 60), 135),
          5: ((60, 0, -40), 180), 6: ((-60, 0, -60), 225)}

STONE = "#a49a88ff"
CONCRETE = "#b9b5aaff"
STEEL = "#4f6b86ff"
GRIPS = "#e0a43aff"
BEAM = "#c9a14aff"
LIP = 0.5      # depth of a ledge lip, metres (half of it sticks out of the wall)
LIP_H = 0.12   # thickness of a ledge lip


class Yard:
    def __init__(self, n):
        (self.ox, _, self.oz), self.yaw = SPAWNS[n]
        self.objects = []

    def world(self, x, z):
        a = math.radians(self.yaw)
        return (self.ox + x * math.cos(a) + z * math.sin(a), self.oz - x * math.sin(a) + z * math.cos(a))

    def solid(self, name, x, y, z, size, color, turn=0.0, layer=0):
        wx, wz = self.world(x, z)
        o = {"name": name, "position": [round(wx, 3), round(y, 3), round(wz, 3)],
             "rotation": [0, round((self.yaw + turn) % 360, 3), 0], "scale": list(size),
             "components": [{"type": "MeshRenderer", "mesh": "Box", "color": color},
                            {"type": "BoxCollider", "size": [1, 1, 1]}]}
        if layer:
            o["layer"] = layer
        self.objects.append(o)

    def ledge(self, name, x, y, z, length, turn=0.0, color=STEEL):
        """A ledge lip along the top edge of a face: origin on the edge, forward into the wall."""
        wx, wz = self.world(x, z)
        self.objects.append({
            "name": name, "layer": 9, "position": [round(wx, 3), round(y, 3), round(wz, 3)],
            "rotation": [0, round((self.yaw + turn) % 360, 3), 0], "scale": [length, 1, 1],
            "components": [{"type": "BoxCollider", "center": [0, -LIP_H / 2, LIP / 2 - 0.25],
                            "size": [1, LIP_H, LIP]}],
            "children": [{"name": "Lip", "position": [0, -LIP_H / 2, LIP / 2 - 0.25], "scale": [1, LIP_H, LIP],
                          "components": [{"type": "MeshRenderer", "mesh": "Box", "color": color}]}]})

    def panel(self, name, x, top, z, width, height, turn=0.0):
        """A climbable panel of grips on a face, from `top` down by `height`."""
        wx, wz = self.world(x, z)
        self.objects.append({
            "name": name, "layer": 9, "position": [round(wx, 3), round(top, 3), round(wz, 3)],
            "rotation": [0, round((self.yaw + turn) % 360, 3), 0], "scale": [width, 1, 1],
            "components": [{"type": "BoxCollider", "center": [0, -height / 2, 0], "size": [1, height, 0.3]}],
            "children": [{"name": "Grips", "position": [0, -height / 2, -0.05], "scale": [1, height, 0.2],
                          "components": [{"type": "MeshRenderer", "mesh": "Box", "color": GRIPS}]}]})

    def tower(self, x, z, w=8, d=3, h=6):
        """A block to climb: pull up at the front, turn the right corner, an overhang ledge on the left under a canopy."""
        self.solid("ClimbTower", x, h / 2, z, (w, h, d), STONE)
        front = z - d / 2
        self.ledge("climbObjectTop", x, h, front, w)
        # Right side: forward points left (-x) into the block, right along +z.
        self.ledge("climbObjectTop", x + w / 2, h, z, d, turn=-90)
        # Left side: an overhang roof over a ledge you can still pull up onto.
        self.ledge("climbObjectTopOh", x - w / 2, h, z, d, turn=90)
        self.solid("Canopy", x - w / 2 - 0.1, h + 4.4, z, (2.2, 0.3, d), CONCRETE)
        for end in (-1, 1):
            self.solid("CanopyPost", x - w / 2 - 1.05, (h + 4.25) / 2, z + end * (d / 2 - 0.15),
                       (0.3, h + 4.25, 0.3), STEEL)
        # Back: a step down to the ground.
        self.solid("TowerStep", x, h / 3, z + d / 2 + 1.5, (w, 2 * h / 3, 3), STONE)

    def high_wall(self, x, z, w=6, d=2, h=9):
        """A wall too high for a ledge grab: climb the grips up the front, a climb area behind."""
        self.solid("HighWall", x, h / 2, z, (w, h, d), CONCRETE)
        self.panel("climbWall", x, h, z - d / 2 - 0.15, w - 2, h - 5)
        self.ledge("climbObject", x, h, z - d / 2, w)
        self.panel("climbArea", x, h - 1, z + d / 2 + 0.15, w - 2, h - 6, turn=180)


# Free ground of each level's field (spawn frame), clear of the ramps, walls and obstacles.
def build(n):
    y = Yard(n)
    if n == 1:
        # The tower fills the gap of the low wall on the way to the quarry gate.
        y.tower(0, 13, w=8, d=3, h=6)
        y.high_wall(-22, -4)
    else:
        y.tower(-8, 21, w=8, d=3, h=6)
        y.high_wall(-22, -4)
    # A long wall to run along, beside the way in, and a second balance beam on posts.
    y.solid("RunWall", -11, 2.5, 4, (0.6, 5, 14), CONCRETE)
    y.solid("BeamPost", -4, 0.8, -8, (0.6, 1.6, 0.6), STEEL)
    y.solid("BeamPost", 4, 0.8, -8, (0.6, 1.6, 0.6), STEEL)
    y.solid("BalanceBeam", 0, 1.8, -8, (9, 0.4, 0.7), BEAM, layer=9)
    return {"name": "Climb", "components": [], "children": y.objects}


def main():
    for n in range(1, 7):
        path = os.path.join(ROOT, "prefabs", "levels", "level%d_climb.json" % n)
        with open(path, "w") as f:
            json.dump(build(n), f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
