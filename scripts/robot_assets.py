#!/usr/bin/env python3
"""Writes the walking robot's model and its four animation sets.

The robot is a tree of primitives (assets/prefabs/hero/robot.json) whose moving segments are
bare bone nodes with the visible parts as their children, so the animator's bone keys turn
whole limbs. The clips are sampled from small pose functions here, which keeps the gait
cycles, the foot travel and the root-motion speeds in one place:

    python3 scripts/robot_assets.py      # rewrites the prefab and assets/anim/robot_*.json
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

WHITE = "#eef2f7ff"
SKY = "#5cb8f0ff"
ORANGE = "#ff8a1fff"
GREY = "#4a5360ff"
DARK = "#2a2f38ff"
VISOR = "#7ff6ffff"

# Bone paths below the robot's root, with their rest positions (metres, parent frame).
BONES = {
    "Hips": (0, 2.0, 0),
    "Hips/Spine": (0, 0.2, 0),
    "Hips/Spine/Neck": (0, 1.25, 0),
    "Hips/Spine/Neck/head": (0, 0.12, 0),
    "Hips/Spine/ArmL": (-0.9, 1.0, 0),
    "Hips/Spine/ArmL/ForearmL": (0, -0.85, 0),
    "Hips/Spine/ArmL/ForearmL/HandL": (0, -0.8, 0),
    "Hips/Spine/ArmR": (0.9, 1.0, 0),
    "Hips/Spine/ArmR/ForearmR": (0, -0.85, 0),
    "Hips/Spine/ArmR/ForearmR/HandR": (0, -0.8, 0),
    "Hips/LegL": (-0.34, -0.1, 0),
    "Hips/LegL/ShinL": (0, -0.95, 0),
    "Hips/LegL/ShinL/FootL": (0, -0.85, 0),
    "Hips/LegR": (0.34, -0.1, 0),
    "Hips/LegR/ShinR": (0, -0.95, 0),
    "Hips/LegR/ShinR/FootR": (0, -0.85, 0),
}
SHORT = {p.split("/")[-1]: p for p in BONES}


def mesh(name, prim, pos, scale, color, emissive=None, rot=None):
    o = {"name": name, "position": list(pos), "scale": list(scale),
         "components": [{"type": "MeshRenderer", "mesh": prim, "color": color}]}
    if emissive:
        o["components"][0]["emissive"] = emissive
    if rot:
        o["rotation"] = list(rot)
    return o


def limb_collider(size, centre):
    # The ragdoll's limb shapes, switched off (and without bodies of their own) until the
    # ragdoll wakes the limbs: fifty robots of moving limb proxies would cost the physics step
    # more than everything else the robots do.
    return [{"type": "BoxCollider", "enabled": False, "size": list(size), "center": list(centre)}]


def weapon(name, parent_hint, pos, rot, parts):
    return {"id": name, "name": name, "active": False, "position": list(pos), "rotation": list(rot),
            "components": [], "children": parts}


def robot_prefab():
    def bone(short, extra_children, comps=None, layer=8):
        path = SHORT[short]
        node = {"id": short.lower(), "name": short, "position": list(BONES[path]), "layer": layer,
                "components": comps or [], "children": extra_children}
        return node

    def arm(side):
        s = -1 if side == "L" else 1
        hand_children = [
            mesh("Palm", "Box", (0, -0.16, 0.02), (0.32, 0.3, 0.24), GREY),
            mesh("Fingers", "Box", (0, -0.36, 0.04), (0.28, 0.18, 0.2), DARK),
            mesh("Thumb", "Box", (-s * 0.17, -0.2, 0.1), (0.08, 0.18, 0.1), DARK),
        ]
        if side == "R":
            hand_children += [
                weapon("sword_Hand", "HandR", (0, -0.3, 0.1), (90, 0, 0), [
                    mesh("Blade", "Box", (0, 0, 0.9), (0.08, 0.04, 1.5), "#cfd8e3ff"),
                    mesh("Guard", "Box", (0, 0, 0.12), (0.4, 0.08, 0.08), ORANGE)]),
                weapon("rifle_Hand", "HandR", (0, -0.3, 0.15), (0, 0, 0), [
                    mesh("Stock", "Box", (0, 0, 0.2), (0.14, 0.2, 0.9), DARK),
                    mesh("Barrel", "Cylinder", (0, 0.05, 0.9), (0.08, 0.35, 0.08), GREY, rot=(90, 0, 0))]),
                weapon("pistol_Hand", "HandR", (0, -0.3, 0.12), (0, 0, 0), [
                    mesh("Frame", "Box", (0, 0, 0.15), (0.1, 0.16, 0.4), DARK)]),
            ]
        else:
            hand_children += [
                weapon("bow_Hand", "HandL", (0, -0.3, 0.05), (0, 0, 0), [
                    mesh("Limb", "Box", (0, 0, 0), (0.06, 1.6, 0.08), "#8a5a2bff")]),
            ]
        hand = bone("Hand" + side, hand_children)
        forearm = bone("Forearm" + side, [
            mesh("Elbow", "Sphere", (0, 0, 0), (0.34, 0.34, 0.34), ORANGE),
            mesh("ForearmShell", "Box", (0, -0.42, 0), (0.34, 0.72, 0.36), SKY),
            mesh("Wrist", "Cylinder", (0, -0.8, 0), (0.24, 0.05, 0.24), ORANGE),
            hand,
        ], limb_collider((0.36, 0.8, 0.36), (0, -0.42, 0)))
        return bone("Arm" + side, [
            mesh("Shoulder", "Sphere", (0, 0, 0), (0.48, 0.48, 0.48), ORANGE),
            mesh("Pauldron", "Box", (s * 0.06, 0.12, 0), (0.56, 0.3, 0.6), SKY),
            mesh("UpperArm", "Box", (0, -0.44, 0), (0.34, 0.72, 0.34), WHITE),
            forearm,
        ], limb_collider((0.38, 0.85, 0.38), (0, -0.42, 0)))

    def leg(side):
        s = -1 if side == "L" else 1
        foot = bone("Foot" + side, [
            mesh("Ankle", "Sphere", (0, 0, 0), (0.3, 0.3, 0.3), ORANGE),
            mesh("Sole", "Box", (0, -0.02, 0.14), (0.46, 0.15, 0.78), GREY),
            mesh("Toe", "Box", (0, 0.04, 0.46), (0.42, 0.12, 0.16), SKY),
        ])
        shin = bone("Shin" + side, [
            mesh("Knee", "Sphere", (0, 0, 0), (0.4, 0.4, 0.4), ORANGE),
            mesh("ShinShell", "Box", (0, -0.44, 0.02), (0.42, 0.76, 0.44), SKY),
            mesh("KneePad", "Box", (0, -0.08, 0.2), (0.3, 0.26, 0.1), WHITE),
            foot,
        ], limb_collider((0.42, 0.85, 0.44), (0, -0.44, 0)))
        return bone("Leg" + side, [
            mesh("Hip", "Sphere", (0, 0, 0), (0.42, 0.42, 0.42), ORANGE),
            mesh("Thigh", "Box", (0, -0.46, 0), (0.44, 0.82, 0.46), WHITE),
            mesh("ThighStripe", "Box", (s * 0.23, -0.46, 0), (0.03, 0.6, 0.3), SKY),
            shin,
        ], limb_collider((0.46, 0.95, 0.48), (0, -0.46, 0)))

    head = bone("head", [
        mesh("Helmet", "Box", (0, 0.32, -0.02), (0.74, 0.6, 0.72), WHITE),
        mesh("Crest", "Box", (0, 0.66, -0.02), (0.14, 0.12, 0.6), SKY),
        mesh("Visor", "Box", (0, 0.36, 0.35), (0.58, 0.2, 0.06), VISOR, emissive="#3fd8ffff"),
        mesh("Jaw", "Box", (0, 0.12, 0.28), (0.5, 0.12, 0.16), GREY),
        mesh("EarL", "Cylinder", (-0.39, 0.32, 0), (0.2, 0.04, 0.2), ORANGE, rot=(0, 0, 90)),
        mesh("EarR", "Cylinder", (0.39, 0.32, 0), (0.2, 0.04, 0.2), ORANGE, rot=(0, 0, 90)),
        mesh("Antenna", "Cylinder", (0.28, 0.8, -0.15), (0.04, 0.16, 0.04), GREY),
        mesh("AntennaTip", "Sphere", (0.28, 0.97, -0.15), (0.08, 0.08, 0.08), ORANGE, emissive="#ff6a00ff"),
    ], limb_collider((0.74, 0.62, 0.72), (0, 0.32, 0)))
    neck = bone("Neck", [mesh("NeckJoint", "Cylinder", (0, 0.04, 0), (0.32, 0.08, 0.32), ORANGE), head])
    spine = bone("Spine", [
        mesh("Abdomen", "Box", (0, 0.22, 0), (0.86, 0.44, 0.56), GREY),
        mesh("Chest", "Box", (0, 0.82, -0.02), (1.5, 0.86, 0.82), WHITE),
        mesh("ChestPlate", "Box", (0, 0.86, 0.42), (1.0, 0.52, 0.08), SKY),
        mesh("Core", "Cylinder", (0, 0.86, 0.47), (0.26, 0.02, 0.26), VISOR, emissive="#3fd8ffff", rot=(90, 0, 0)),
        mesh("Backpack", "Box", (0, 0.8, -0.56), (0.9, 0.7, 0.3), SKY),
        mesh("CollarL", "Box", (-0.5, 1.22, 0), (0.4, 0.1, 0.5), ORANGE),
        mesh("CollarR", "Box", (0.5, 1.22, 0), (0.4, 0.1, 0.5), ORANGE),
        weapon("sword_Holster", "Spine", (0.3, 0.8, -0.75), (0, 0, 35), [
            mesh("Blade", "Box", (0, 0, 0), (0.08, 1.5, 0.04), "#cfd8e3ff")]),
        weapon("bow_Holster", "Spine", (-0.2, 0.8, -0.75), (0, 0, -30), [
            mesh("Limb", "Box", (0, 0, 0), (0.06, 1.6, 0.08), "#8a5a2bff")]),
        weapon("bow_Quiver", "Spine", (0.35, 0.9, -0.78), (0, 0, 15), [
            mesh("Tube", "Cylinder", (0, 0, 0), (0.22, 0.4, 0.22), "#8a5a2bff")]),
        weapon("rifle_Holster", "Spine", (0, 0.7, -0.78), (0, 0, 60), [
            mesh("Stock", "Box", (0, 0, 0), (0.14, 1.1, 0.2), DARK)]),
        # Where a shoulder launcher sits: above the right shoulder, clear of the swinging arm.
        {"id": "launcherMount", "name": "LauncherMount", "position": [0.75, 1.45, -0.1], "components": []},
        neck, arm("L"), arm("R"),
    ], limb_collider((1.5, 1.3, 0.82), (0, 0.7, 0)))
    hips = bone("Hips", [
        mesh("Pelvis", "Box", (0, -0.05, 0), (1.1, 0.4, 0.64), GREY),
        mesh("Belt", "Box", (0, 0.12, 0), (1.16, 0.1, 0.7), ORANGE),
        weapon("pistol_Holster", "Hips", (0.62, -0.1, 0), (0, 0, 0), [
            mesh("Frame", "Box", (0, 0, 0), (0.12, 0.36, 0.16), DARK)]),
        spine, leg("L"), leg("R"),
    ], limb_collider((1.1, 0.45, 0.64), (0, -0.05, 0)))

    # Every layer but the robot's own limbs (8) and "ignore raycast" (2), as a signed 32-bit mask.
    ground_mask = ~((1 << 8) | (1 << 2))
    return {
        "name": "Robot",
        "tag": "Player",
        "components": [
            {"type": "Rigidbody", "mass": 3, "constraints": 112, "canSleep": False},
            {"type": "CapsuleCollider", "center": [0, 2.05, 0], "height": 4.1, "radius": 0.8, "friction": 0},
            {"type": "Animator", "controller": "anim/robot_base.json"},
            {"type": "HeroCtrl", "groundLayers": ground_mask, "wallRunLayers": ground_mask,
             "groundedDistance": 2.35, "rootBone": "#hips",
             # A 4.1 m robot hangs with its arms up: 4.5 m below the ledge, 0.45 m off the wall.
             "climbOffsetToWall": 0.45, "heightOffsetToEdge": 4.5,
             "animCtrl": {"baseC": "anim/robot_base.json", "climb": "anim/robot_climb.json",
                          "swim": "anim/robot_swim.json", "fly": "anim/robot_fly.json"},
             "weapons": {k: "#" + k for k in ["sword_Hand", "sword_Holster", "bow_Hand", "bow_Holster",
                                              "bow_Quiver", "rifle_Hand", "rifle_Holster", "pistol_Hand",
                                              "pistol_Holster"]}},
            {"type": "HeroCamera", "collisionLayers": ground_mask, "heroHeight": 3.4, "heroDistance": 9,
             "minDistance": 2, "maxDistance": 10, "headBone": "#head"},
            {"type": "TouchController", "enabled": False, "drawItself": True, "stickCentre": [0.14, 0.72],
             "stickRadius": 0.13,
             "zones": [{"name": "", "area": [0.5, 0.08, 0.5, 0.5], "drag": True, "color": [1, 1, 1, 0.04]}]},
            {"type": "HeroTouchInput", "touch": "#robotRoot/TouchController"},
            {"type": "HeroMeleeHit", "fist": "#handr", "foot": "#footr"},
            {"type": "HeroClimbButton"},
        ],
        "id": "robotRoot",
        "children": [
            {"id": "swapPoint", "name": "SwapPoint", "components": []},
            {"id": "triggerVolume", "name": "TriggerVolume", "layer": 8, "position": [0, 2.0, 0],
             "components": [{"type": "SphereCollider", "radius": 1.4, "isTrigger": True}]},
            hips,
        ],
    }


# ---------------------------------------------------------------- animation

def zero_pose():
    return {p: [0.0, 0.0, 0.0] for p in BONES}


def rest_arms(p, out=6, elbow=-12):
    p[SHORT["ArmL"]][2] = -out
    p[SHORT["ArmR"]][2] = out
    p[SHORT["ForearmL"]][0] = elbow
    p[SHORT["ForearmR"]][0] = elbow


def sample(length, fn, n=8, loop=True):
    """Bone tracks from fn(u) -> (pose dict, hips offset), u in [0, 1]."""
    keys = {p: [] for p in BONES}
    for i in range(n + 1):
        u = i / n
        pose, hip = fn(0.0 if (loop and i == n) else u)
        for path in BONES:
            k = {"time": round(u * length, 4), "rotation": [round(a, 1) + 0.0 for a in pose[path]]}
            if path == "Hips":
                rest = BONES["Hips"]
                k["position"] = [round(rest[j] + hip[j], 3) + 0.0 for j in range(3)]
            keys[path].append(k)
    tracks = []
    for p in BONES:
        k = keys[p]
        # A bone that holds still in this clip needs one key (it still resets the pose).
        if all(x["rotation"] == k[0]["rotation"] and x.get("position") == k[0].get("position") for x in k):
            k = [dict(k[0], time=0)]
        tracks.append({"path": p, "keys": k})
    return tracks


def gait(thigh, knee, arm, elbow, bob, lean=0.0, crouch=0.0, crouch_knee=0.0):
    """A walking cycle: the left leg leads at u = 0; the swing leg bends its knee."""
    leg = 1.9  # hip pivot to sole

    def fn(u):
        p = zero_pose()
        c = math.cos(2 * math.pi * u)
        sL = -thigh * c - crouch
        sR = thigh * c - crouch
        swingR = max(0.0, math.sin(2 * math.pi * u))
        swingL = max(0.0, -math.sin(2 * math.pi * u))
        kL = crouch_knee + knee * swingL
        kR = crouch_knee + knee * swingR
        p[SHORT["LegL"]][0], p[SHORT["LegR"]][0] = sL, sR
        p[SHORT["ShinL"]][0], p[SHORT["ShinR"]][0] = kL, kR
        p[SHORT["FootL"]][0] = -(sL + kL) * 0.6
        p[SHORT["FootR"]][0] = -(sR + kR) * 0.6
        p[SHORT["ArmL"]][0] = arm * c
        p[SHORT["ArmR"]][0] = -arm * c
        p[SHORT["ArmL"]][2], p[SHORT["ArmR"]][2] = -6, 6
        p[SHORT["ForearmL"]][0] = p[SHORT["ForearmR"]][0] = elbow
        p[SHORT["Spine"]][0] = lean
        p[SHORT["Spine"]][1] = 4 * c
        p["Hips"][1] = -3 * c
        # The stance leg is the straighter one; the hips sit where it reaches the ground.
        def reach(s, k):
            return 0.95 * math.cos(math.radians(s)) + 0.95 * math.cos(math.radians(s + k))
        stance = max(reach(sL, kL), reach(sR, kR))
        drop = leg - stance
        return p, (0, -drop + bob * abs(math.sin(2 * math.pi * u)), 0)

    return fn


def still(fn_pose, hip=(0, 0, 0)):
    def fn(u):
        return fn_pose(u), hip
    return fn


def idle_pose(u):
    p = zero_pose()
    rest_arms(p)
    b = math.sin(2 * math.pi * u)
    p[SHORT["Spine"]][0] = 1.5 * b
    p[SHORT["head"]][1] = 6 * math.sin(2 * math.pi * u)
    p[SHORT["ArmL"]][2] = -6 - 1.5 * b
    p[SHORT["ArmR"]][2] = 6 + 1.5 * b
    return p


def jump_pose(u):
    p = zero_pose()
    t = math.sin(math.pi * min(1.0, u * 1.4))
    p[SHORT["LegL"]][0] = -50 * t
    p[SHORT["LegR"]][0] = -20 * t
    p[SHORT["ShinL"]][0] = 80 * t
    p[SHORT["ShinR"]][0] = 40 * t
    p[SHORT["ArmL"]][0] = p[SHORT["ArmR"]][0] = -140 * t
    p[SHORT["ArmL"]][2], p[SHORT["ArmR"]][2] = -15, 15
    p[SHORT["ForearmL"]][0] = p[SHORT["ForearmR"]][0] = -20
    return p


def fall_pose(u):
    # Arms reaching forward and up for balance, knees drawn up, a slow flail.
    p = zero_pose()
    w = math.sin(2 * math.pi * u * 4)
    p[SHORT["ArmL"]][0] = -70 - 15 * w
    p[SHORT["ArmR"]][0] = -70 + 15 * w
    p[SHORT["ArmL"]][2] = -35
    p[SHORT["ArmR"]][2] = 35
    p[SHORT["ForearmL"]][0] = p[SHORT["ForearmR"]][0] = -45
    p[SHORT["LegL"]][0] = -35 + 10 * w
    p[SHORT["LegR"]][0] = -10 - 10 * w
    p[SHORT["ShinL"]][0] = 55
    p[SHORT["ShinR"]][0] = 35
    p[SHORT["Spine"]][0] = 6
    return p


def land_fn(u):
    d = 50 * math.sin(math.pi * min(1.0, u * 1.2))
    p = zero_pose()
    rest_arms(p, out=25, elbow=-40)
    p[SHORT["LegL"]][0] = p[SHORT["LegR"]][0] = -d
    p[SHORT["ShinL"]][0] = p[SHORT["ShinR"]][0] = 2 * d
    p[SHORT["FootL"]][0] = p[SHORT["FootR"]][0] = -d
    p[SHORT["Spine"]][0] = d * 0.5
    drop = 1.9 - 1.9 * math.cos(math.radians(d))
    return p, (0, -drop, 0)


def dance(kind):
    def fn(u):
        p = zero_pose()
        w = math.sin(2 * math.pi * u * 4)
        if kind == 1:  # arms overhead, hips sway
            p[SHORT["ArmL"]][2] = -150 + 25 * w
            p[SHORT["ArmR"]][2] = 150 + 25 * w
            p[SHORT["ForearmL"]][2] = -20 * w
            p[SHORT["ForearmR"]][2] = 20 * w
            p["Hips"][2] = 8 * w
            p[SHORT["Spine"]][2] = -12 * w
            p[SHORT["head"]][2] = 10 * w
            return p, (0.15 * w, 0, 0)
        if kind == 2:  # bounce with pumping fists
            b = abs(w)
            p[SHORT["LegL"]][0] = p[SHORT["LegR"]][0] = -30 * b
            p[SHORT["ShinL"]][0] = p[SHORT["ShinR"]][0] = 60 * b
            p[SHORT["FootL"]][0] = p[SHORT["FootR"]][0] = -30 * b
            p[SHORT["ArmL"]][0] = -90 - 60 * w
            p[SHORT["ArmR"]][0] = -90 + 60 * w
            p[SHORT["ForearmL"]][0] = p[SHORT["ForearmR"]][0] = -60
            drop = 1.9 - 1.9 * math.cos(math.radians(30 * b))
            return p, (0, -drop, 0)
        # kind 3: a spin on the spot with arms out
        p["Hips"][1] = 360 * u * 2 % 360
        p[SHORT["ArmL"]][2] = -85
        p[SHORT["ArmR"]][2] = 85
        p[SHORT["ForearmL"]][1] = p[SHORT["ForearmR"]][1] = 30 * w
        p[SHORT["LegL"]][2] = -8
        p[SHORT["LegR"]][2] = 8
        return p, (0, 0.1 * abs(w), 0)
    return fn


def action(kind):
    def fn(u):
        p = zero_pose()
        rest_arms(p)
        s = math.sin(math.pi * u)
        if kind == "pull":  # reach up for a lever and haul it down
            p[SHORT["ArmR"]][0] = -160 * s + 40 * max(0, u - 0.5) * 2
            p[SHORT["ForearmR"]][0] = -20 - 60 * max(0, u - 0.5) * 2
            p[SHORT["Spine"]][0] = 10 * max(0, u - 0.5) * 2
        elif kind == "push":  # press a button in front
            p[SHORT["ArmR"]][0] = -85 * s
            p[SHORT["ForearmR"]][0] = -70 * (1 - s)
            p[SHORT["Spine"]][0] = 8 * s
        else:  # throw: wind back, then fling forward
            a = 70 * math.sin(math.pi * min(1, u * 2)) if u < 0.5 else -150 * math.sin(math.pi * (u - 0.5) * 2)
            p[SHORT["ArmR"]][0] = a
            p[SHORT["ForearmR"]][0] = -40
            p[SHORT["Spine"]][1] = -25 * math.sin(math.pi * u)
            p[SHORT["LegL"]][0] = -20 * s
            p[SHORT["LegR"]][0] = 15 * s
        return p, (0, 0, 0)
    return fn


def punch(side, kick=False):
    def fn(u):
        p = zero_pose()
        rest_arms(p, out=10, elbow=-90)
        s = math.sin(math.pi * u)
        if kick:
            leg = "LegR" if side == "R" else "LegL"
            p[SHORT[leg]][0] = -85 * s
            p[SHORT["Shin" + side]][0] = 60 * (1 - s)
            p[SHORT["Spine"]][0] = -10 * s
        else:
            p[SHORT["Arm" + side]][0] = -90 * s
            p[SHORT["Forearm" + side]][0] = -90 * (1 - s)
            p[SHORT["Spine"]][1] = (-25 if side == "R" else 25) * s
        return p, (0, 0, 0)
    return fn


def slash(dir_):
    def fn(u):
        p = zero_pose()
        rest_arms(p)
        p[SHORT["ArmR"]][0] = -150 + 120 * u if dir_ > 0 else -30 - 120 * u
        p[SHORT["ArmR"]][2] = 30
        p[SHORT["Spine"]][1] = 30 * dir_ * (u - 0.5)
        return p, (0, 0, 0)
    return fn


def aim_pose(u):
    p = zero_pose()
    p[SHORT["ArmR"]][0] = p[SHORT["ArmL"]][0] = -88
    p[SHORT["ArmL"]][1] = 25
    p[SHORT["ForearmL"]][0] = -10
    return p


def evade(dx, dz):
    def fn(u):
        p = zero_pose()
        rest_arms(p, out=30, elbow=-50)
        s = math.sin(math.pi * u)
        p[SHORT["Spine"]][0] = 25 * dz * s
        p[SHORT["Spine"]][2] = -25 * dx * s
        p[SHORT["LegL"]][0] = p[SHORT["LegR"]][0] = -40 * s
        p[SHORT["ShinL"]][0] = p[SHORT["ShinR"]][0] = 80 * s
        drop = 1.9 - 1.9 * math.cos(math.radians(40 * s))
        return p, (0, -drop, 0)
    return fn


def wallrun(side):
    def fn(u):
        p, hip = gait(40, 90, 50, -70, 0.1, lean=10)(u)
        p["Hips"][2] = 20 * side
        p[SHORT["Arm" + ("R" if side > 0 else "L")]][2] = 60 * side
        return p, hip
    return fn


def stand_up(front):
    def fn(u):
        d = 70 * (1 - u)
        p = zero_pose()
        rest_arms(p, out=20, elbow=-40)
        p[SHORT["LegL"]][0] = p[SHORT["LegR"]][0] = -d
        p[SHORT["ShinL"]][0] = p[SHORT["ShinR"]][0] = 2 * d * 0.9
        p[SHORT["FootL"]][0] = p[SHORT["FootR"]][0] = -d * 0.8
        p[SHORT["Spine"]][0] = (1 if front else 0.3) * d
        drop = 1.9 - 1.9 * math.cos(math.radians(d))
        return p, (0, -drop, 0)
    return fn


PARAMS = (["AxisX", "AxisY", "MouseX", "WaterLevel"], ["RandomM"],
          ["Grounded", "Jump", "CanLand", "Balancing", "Walking", "Sprinting", "Sneaking", "Dance", "Pull", "Push",
           "Throw", "StandUp", "Attack1", "Attack2", "Sword", "Bow", "Rifle", "Pistol", "Evade_F", "Evade_B",
           "Evade_L", "Evade_R", "WallRunL", "WallRunR", "WallRunUp", "WallLow", "WallHigh", "Climb", "ClimbShort",
           "ClimbDown", "ClimbDownShort", "Top", "Overhang", "WallClimb", "CornerL", "CornerR", "HangL", "HangR"])


def parameters():
    out = [{"name": n, "type": "float"} for n in PARAMS[0]]
    out += [{"name": n, "type": "int"} for n in PARAMS[1]]
    out += [{"name": n, "type": "bool"} for n in PARAMS[2]]
    return out


def state(name, tag, length, fn, loop=True, motion=None, n=8, speed=None, speed_by=None):
    s = {"name": name, "length": length, "loop": loop, "bones": sample(length, fn, n, loop)}
    if speed_by:
        s["speedParameter"] = speed_by
    if tag:
        s["tag"] = tag
    if motion:
        s["motion"] = motion
    if speed is not None:
        s["speed"] = speed
    return s


def cond(p, mode, value=None):
    c = {"parameter": p, "mode": mode}
    if value is not None:
        c["value"] = value
    return c


MOVING = [[cond("AxisY", "greater", 0.1)], [cond("AxisY", "less", -0.1)],
          [cond("AxisX", "greater", 0.1)], [cond("AxisX", "less", -0.1)]]
# Moving but not backing off (forward, or sideways only).
AHEAD = [[cond("AxisY", "greater", 0.1)], [cond("AxisX", "greater", 0.1), cond("AxisY", "greater", -0.1)],
         [cond("AxisX", "less", -0.1), cond("AxisY", "greater", -0.1)]]
STOPPED = [cond("AxisY", "less", 0.1), cond("AxisY", "greater", -0.1),
           cond("AxisX", "less", 0.1), cond("AxisX", "greater", -0.1)]


def tr(frm, to, conds=None, exit_time=None, duration=0.2):
    t = {"from": frm, "to": to, "duration": duration}
    if conds:
        t["conditions"] = conds
    if exit_time is not None:
        t["exitTime"] = exit_time
    return t


def ik_layers():
    return [{"name": "FeetIK", "weight": 1, "ikPass": True, "defaultState": "Empty",
             "states": [{"name": "Empty", "length": 1, "loop": True}]},
            {"name": "AimIK", "weight": 1, "ikPass": True, "defaultState": "Empty",
             "states": [{"name": "Empty", "length": 1, "loop": True}]}]


def base_controller():
    # Root-motion travel before animSpeed and moveSpeed: walk 1.5 m/s, sprint 4.5, sneak 0.8.
    walk = [{"velocity": [0, 0, 1.5], "scaleBy": "AxisY"}, {"velocity": [1.0, 0, 0], "scaleBy": "AxisX"}]
    treew = [{"velocity": [0, 0, 1.2], "scaleBy": "AxisY"}, {"velocity": [0.8, 0, 0], "scaleBy": "AxisX"}]
    sprint = [{"velocity": [0, 0, 4.5], "scaleBy": "AxisY"}, {"velocity": [1.5, 0, 0], "scaleBy": "AxisX"}]
    # The sneak plays at the forward input's rate (backwards when backing off), so one state
    # serves crouching still and creeping, and V toggles it off from either.
    sneak = [{"velocity": [0, 0, 0.8]}]
    states = [
        state("MoveTree.Idle", "MoveTree", 3.0, still(idle_pose)),
        state("MoveTree.Walk", "MoveTree", 1.0, gait(22, 45, 24, -18, 0.04), motion=walk),
        # The same cycle played backwards; the negative speed turns the travel round, so the
        # terms point the other way to carry the robot back (and sideways as pushed).
        state("MoveTree.WalkBack", "MoveTree", 1.0, gait(22, 45, 24, -18, 0.04), speed=-1,
              motion=[{"velocity": [0, 0, -1.5], "scaleBy": "AxisY"}, {"velocity": [-1.0, 0, 0], "scaleBy": "AxisX"}]),
        state("WalkTree.TreeW", "WalkTree", 1.1, gait(18, 40, 18, -15, 0.03), motion=treew),
        state("SprintTree.TreeS", "SprintTree", 0.6, gait(40, 95, 55, -75, 0.12, lean=12), motion=sprint),
        state("SneakTree.TreeSn", "SneakTree", 1.4, gait(14, 30, 10, -50, 0.02, lean=18, crouch=25,
                                                          crouch_knee=50), motion=sneak, speed_by="AxisY"),
        state("Jump.JumpUp", "Jump", 0.5, still(jump_pose), loop=False),
        state("Jump.LedgeJump", "LedgeJump", 0.6, still(jump_pose), loop=False),
        state("Jump.Fall", "Fall", 3.0, still(fall_pose), loop=False, n=24),
        state("Jump.Land", "Land", 0.45, land_fn, loop=False),
        state("Dance.Dance1", "Dance", 4.0, dance(1), loop=False, n=32),
        state("Dance.Dance2", "Dance", 4.0, dance(2), loop=False, n=32),
        state("Dance.Dance3", "Dance", 4.0, dance(3), loop=False, n=32),
        state("Action.Pull", "Action", 1.4, action("pull"), loop=False, n=12),
        state("Action.Push", "Action", 1.0, action("push"), loop=False),
        state("Action.Throw", "Action", 1.2, action("throw"), loop=False, n=12),
        state("StandUp.StandUpFront", "StandUp", 1.2, stand_up(True), loop=False),
        state("StandUp.StandUpBack", "StandUp", 1.4, stand_up(False), loop=False),
        state("Evade.Forward", "Evade", 0.6, evade(0, 1), loop=False,
              motion=[{"velocity": [0, 0, 4]}]),
        state("Evade.Back", "Evade", 0.6, evade(0, -1), loop=False, motion=[{"velocity": [0, 0, -4]}]),
        state("Evade.Left", "Evade", 0.6, evade(-1, 0), loop=False, motion=[{"velocity": [-4, 0, 0]}]),
        state("Evade.Right", "Evade", 0.6, evade(1, 0), loop=False, motion=[{"velocity": [4, 0, 0]}]),
        state("WallRun.RunL", "WallRun", 0.6, wallrun(-1)),
        state("WallRun.RunR", "WallRun", 0.6, wallrun(1)),
        state("WallRun.RunUp", "WallRun", 0.6, gait(45, 100, 60, -80, 0.1, lean=-10)),
        state("PunchCombo.Punch1", "Attack1", 0.5, punch("R"), loop=False),
        state("PunchCombo.Punch2", "Attack1", 0.5, punch("L"), loop=False),
        state("KickCombo.Kick1", "Attack2", 0.6, punch("R", kick=True), loop=False),
        state("KickCombo.Kick2", "Attack2", 0.6, punch("L", kick=True), loop=False),
        state("SwordCombo_L.slash1", "Attack1", 0.6, slash(1), loop=False),
        state("SwordCombo_L.slash2", "Attack1", 0.6, slash(-1), loop=False),
        state("SwordCombo_L.slash2.5", "Attack1", 0.6, slash(1), loop=False),
        state("SwordCombo_R.slash3", "Attack2", 0.6, slash(-1), loop=False),
        state("SwordCombo_R.slash4", "Attack2", 0.6, slash(1), loop=False),
        state("SwordCombo_R.slash5", "Attack2", 0.6, slash(-1), loop=False),
        state("Shoot.Aim", "Shoot", 1.0, still(aim_pose)),
    ]
    T = []
    ground = ["MoveTree.Idle", "MoveTree.Walk", "MoveTree.WalkBack", "WalkTree.TreeW", "SprintTree.TreeS",
              "SneakTree.TreeSn"]
    # Airborne: a jump request first, then falling off an edge.
    T.append(tr("*", "Jump.JumpUp", [cond("Jump", "true"), cond("Grounded", "true")], duration=0.1))
    T.append(tr("Jump.JumpUp", "Jump.Fall", exit_time=0.9, duration=0.15))
    T.append(tr("Jump.LedgeJump", "Jump.Fall", exit_time=0.9, duration=0.15))
    for g in ground:
        T.append(tr(g, "Jump.Fall", [cond("Grounded", "false"), cond("CanLand", "true")], duration=0.25))
    T.append(tr("Jump.Fall", "Jump.Land", [cond("Grounded", "true"), cond("CanLand", "true")], duration=0.08))
    T.append(tr("Jump.Fall", "MoveTree.Idle", [cond("Grounded", "true"), cond("CanLand", "false")], duration=0.15))
    T.append(tr("Jump.Land", "MoveTree.Idle", exit_time=0.9, duration=0.15))
    # One-shot clips from the ground states.
    for n, (st_, p, extra) in enumerate([
            ("Dance.Dance1", "Dance", [cond("RandomM", "equals", 1)]),
            ("Dance.Dance2", "Dance", [cond("RandomM", "equals", 2)]),
            ("Dance.Dance3", "Dance", [cond("RandomM", "equals", 3)]),
            ("Action.Pull", "Pull", []), ("Action.Push", "Push", []), ("Action.Throw", "Throw", []),
            ("StandUp.StandUpFront", "StandUp", [cond("RandomM", "equals", 0)]),
            ("StandUp.StandUpBack", "StandUp", [cond("RandomM", "equals", 1)]),
            ("Evade.Forward", "Evade_F", []), ("Evade.Back", "Evade_B", []),
            ("Evade.Left", "Evade_L", []), ("Evade.Right", "Evade_R", [])]):
        for g in ground:
            T.append(tr(g, st_, [cond(p, "true")] + extra, duration=0.15))
        T.append(tr(st_, "MoveTree.Idle", exit_time=0.95, duration=0.2))
    T.append(tr("*", "WallRun.RunL", [cond("WallRunL", "true")], duration=0.1))
    T.append(tr("*", "WallRun.RunR", [cond("WallRunR", "true")], duration=0.1))
    T.append(tr("*", "WallRun.RunUp", [cond("WallRunUp", "true")], duration=0.1))
    for w, p in [("WallRun.RunL", "WallRunL"), ("WallRun.RunR", "WallRunR"), ("WallRun.RunUp", "WallRunUp")]:
        T.append(tr(w, "Jump.Fall", [cond(p, "false")], duration=0.2))
    # Punches and kicks chain while the request stays set.
    for first, second, p in [("PunchCombo.Punch1", "PunchCombo.Punch2", "Attack1"),
                             ("KickCombo.Kick1", "KickCombo.Kick2", "Attack2")]:
        for g in ground:
            T.append(tr(g, first, [cond(p, "true"), cond("Sword", "false")], duration=0.1))
        T.append(tr(first, second, [cond(p, "true")], exit_time=0.8, duration=0.1))
        T.append(tr(first, "MoveTree.Idle", exit_time=0.95, duration=0.15))
        T.append(tr(second, "MoveTree.Idle", exit_time=0.95, duration=0.15))
    for chain, p in [(["SwordCombo_L.slash1", "SwordCombo_L.slash2", "SwordCombo_L.slash2.5"], "Attack1"),
                     (["SwordCombo_R.slash3", "SwordCombo_R.slash4", "SwordCombo_R.slash5"], "Attack2")]:
        for g in ground:
            T.append(tr(g, chain[0], [cond(p, "true"), cond("Sword", "true")], duration=0.1))
        for a_, b_ in zip(chain, chain[1:]):
            T.append(tr(a_, b_, [cond(p, "true")], exit_time=0.8, duration=0.1))
        for s_ in chain:
            T.append(tr(s_, "MoveTree.Idle", exit_time=0.95, duration=0.15))
    for g in ground:
        for gun in ["Rifle", "Pistol", "Bow"]:
            T.append(tr(g, "Shoot.Aim", [cond("Attack1", "true"), cond(gun, "true")], duration=0.1))
    T.append(tr("Shoot.Aim", "MoveTree.Idle", [cond("Attack1", "false")], duration=0.2))
    # Gaits: a toggle picks the moving state, no input returns to standing.
    for src in ground:
        if src != "SprintTree.TreeS":
            for m in MOVING:
                T.append(tr(src, "SprintTree.TreeS", [cond("Sprinting", "true")] + m, duration=0.2))
        if src != "SneakTree.TreeSn":
            T.append(tr(src, "SneakTree.TreeSn", [cond("Sneaking", "true")], duration=0.25))
        if src != "WalkTree.TreeW":
            for m in MOVING:
                T.append(tr(src, "WalkTree.TreeW", [cond("Walking", "true")] + m, duration=0.25))
        plain = [cond("Walking", "false"), cond("Sprinting", "false"), cond("Sneaking", "false")]
        if src != "MoveTree.Walk":
            for m in AHEAD:
                T.append(tr(src, "MoveTree.Walk", plain + m, duration=0.25))
        if src != "MoveTree.WalkBack":
            T.append(tr(src, "MoveTree.WalkBack", plain + [cond("AxisY", "less", -0.1)], duration=0.25))
        if src not in ("MoveTree.Idle", "SneakTree.TreeSn"):
            T.append(tr(src, "MoveTree.Idle", STOPPED, duration=0.3))
    T.append(tr("SneakTree.TreeSn", "MoveTree.Idle", [cond("Sneaking", "false")] + STOPPED, duration=0.3))
    # Gait changes while moving (a toggle switched off) go back to the plain walk.
    for src, p in [("SprintTree.TreeS", "Sprinting"), ("SneakTree.TreeSn", "Sneaking"), ("WalkTree.TreeW", "Walking")]:
        T.append(tr(src, "MoveTree.Walk", [cond(p, "false")], duration=0.25))
    return {"parameters": parameters(),
            "layers": [{"name": "Base", "weight": 1, "defaultState": "MoveTree.Idle", "states": states,
                        "transitions": T}] + ik_layers()}


def hang_pose(u, reach=160, sway=0.0):
    p = zero_pose()
    w = math.sin(2 * math.pi * u)
    p[SHORT["ArmL"]][0] = p[SHORT["ArmR"]][0] = -reach
    p[SHORT["ArmL"]][2], p[SHORT["ArmR"]][2] = -10 + sway * w, 10 + sway * w
    p[SHORT["ForearmL"]][0] = p[SHORT["ForearmR"]][0] = -10
    p[SHORT["LegL"]][0] = -10 + 5 * w
    p[SHORT["LegR"]][0] = -5 - 5 * w
    p[SHORT["ShinL"]][0] = p[SHORT["ShinR"]][0] = 20
    return p


def wall_pose(u):
    p = zero_pose()
    w = math.sin(2 * math.pi * u)
    p[SHORT["ArmL"]][0] = -150 + 30 * w
    p[SHORT["ArmR"]][0] = -150 - 30 * w
    p[SHORT["ForearmL"]][0] = p[SHORT["ForearmR"]][0] = -30
    p[SHORT["LegL"]][0] = -40 - 30 * w
    p[SHORT["LegR"]][0] = -40 + 30 * w
    p[SHORT["ShinL"]][0] = 70 + 20 * w
    p[SHORT["ShinR"]][0] = 70 - 20 * w
    return p


def pull_up_pose(u):
    p = hang_pose(0, reach=160 - 140 * u)
    p[SHORT["LegL"]][0] = -70 * math.sin(math.pi * u)
    p[SHORT["ShinL"]][0] = 100 * math.sin(math.pi * u)
    p[SHORT["Spine"]][0] = 30 * math.sin(math.pi * u)
    return p


def swim_pose(stroke):
    def pose(u):
        p = zero_pose()
        w = math.sin(2 * math.pi * u)
        c = math.cos(2 * math.pi * u)
        if stroke:
            p["Hips"][0] = 70
            p[SHORT["head"]][0] = -50
            p[SHORT["ArmL"]][0] = -180 * (0.5 + 0.5 * c)
            p[SHORT["ArmR"]][0] = -180 * (0.5 - 0.5 * c)
            p[SHORT["LegL"]][0] = 15 * w
            p[SHORT["LegR"]][0] = -15 * w
        else:
            p[SHORT["ArmL"]][2] = -60 + 20 * w
            p[SHORT["ArmR"]][2] = 60 - 20 * w
            p[SHORT["ForearmL"]][1] = 30 * w
            p[SHORT["ForearmR"]][1] = -30 * w
            p[SHORT["LegL"]][0] = -20 * w
            p[SHORT["LegR"]][0] = 20 * w
            p[SHORT["ShinL"]][0] = p[SHORT["ShinR"]][0] = 30
        return p
    return pose


def fly_pose(kind):
    def pose(u):
        p = zero_pose()
        w = math.sin(2 * math.pi * u)
        if kind == "forward":
            p["Hips"][0] = 60
            p[SHORT["head"]][0] = -45
            p[SHORT["ArmR"]][0] = -175
            p[SHORT["ArmL"]][2] = -20
            p[SHORT["LegL"]][0] = 5 + 3 * w
            p[SHORT["LegR"]][0] = 10 - 3 * w
        elif kind == "takeoff":
            p[SHORT["ArmL"]][2] = -40 * u
            p[SHORT["ArmR"]][2] = 40 * u
            p[SHORT["LegL"]][0] = p[SHORT["LegR"]][0] = -30 * (1 - u)
            p[SHORT["ShinL"]][0] = p[SHORT["ShinR"]][0] = 60 * (1 - u)
        else:
            p[SHORT["ArmL"]][2] = -40 + 5 * w
            p[SHORT["ArmR"]][2] = 40 - 5 * w
            p[SHORT["LegL"]][0] = -10 + 5 * w
            p[SHORT["ShinL"]][0] = 25
            p[SHORT["ShinR"]][0] = 10
        return p
    return pose


def with_bones(path, poses):
    """Adds bone keys to the states of an existing controller set, keeping its logic."""
    with open(path) as f:
        ctrl = json.load(f)
    ctrl["parameters"] = parameters()
    for s in ctrl["layers"][0]["states"]:
        fn = poses.get(s["name"])
        if fn:
            s["bones"] = sample(s["length"], still(fn), 8, s.get("loop", False))
    return ctrl


def write(rel, data, compact=False):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        if compact:
            # Controllers: one line per state, transition and parameter keeps them readable.
            f.write("{\"parameters\": [\n")
            f.write(",\n".join(json.dumps(p) for p in data["parameters"]))
            f.write("],\n\"layers\": [\n")
            layers = []
            for layer in data["layers"]:
                head = {k: v for k, v in layer.items() if k not in ("states", "transitions")}
                text = json.dumps(head)[:-1] + ",\n \"states\": [\n  "
                text += ",\n  ".join(json.dumps(s, separators=(",", ":")) for s in layer["states"]) + "]"
                if layer.get("transitions"):
                    text += ",\n \"transitions\": [\n  "
                    text += ",\n  ".join(json.dumps(t) for t in layer["transitions"]) + "]"
                layers.append(text + "}")
            f.write(",\n".join(layers) + "]}\n")
        else:
            json.dump(data, f, indent=1)
            f.write("\n")


def main():
    write("prefabs/hero/robot.json", robot_prefab())
    write("anim/robot_base.json", base_controller(), True)
    anim = os.path.join(ROOT, "anim")
    write("anim/robot_climb.json", with_bones(os.path.join(anim, "robot_climb.json"), {
        "Climb.Pre": lambda u: hang_pose(u, reach=160 * u),
        "Climb.Hang": lambda u: hang_pose(u, sway=4),
        "Climb.HangL": lambda u: hang_pose(u, sway=15),
        "Climb.HangR": lambda u: hang_pose(u, sway=-15),
        "Climb.Top": pull_up_pose,
        "Climb.Overhang": lambda u: hang_pose(u, reach=175),
        "Climb.Wall": wall_pose,
        "Climb.CornerL": lambda u: hang_pose(u, sway=20),
        "Climb.CornerR": lambda u: hang_pose(u, sway=-20),
        "Climb.ClimbDown": lambda u: hang_pose(u, reach=160 * u),
        "Climb.JumpOff": jump_pose,
    }), True)
    write("anim/robot_swim.json", with_bones(os.path.join(anim, "robot_swim.json"), {
        "Swim.Tread": swim_pose(False), "Swim.Stroke": swim_pose(True)}), True)
    write("anim/robot_fly.json", with_bones(os.path.join(anim, "robot_fly.json"), {
        "Fly.TakeOff": fly_pose("takeoff"), "Fly.Hover": fly_pose("hover"), "Fly.Forward": fly_pose("forward")}), True)


if __name__ == "__main__":
    main()
