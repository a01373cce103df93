#!/usr/bin/env python3
"""Animation content of the robot's climbing, dodges and fighting, on top of the sets that
scripts/robot_assets.py writes (run that first, then this one; both keep each other's work):

- robot_climb.json: the pull-up ("Climb.Top") lasts 2.4 s, so that its rising phase (the first
  40 %) lifts the 4.1 m robot the 4.5 m from its hanging height onto the top and its step
  phase (40-60 %) carries it 0.7 m over the edge; its pose follows that travel. The hanging
  states lower the body a little so the hands rest on the ledge.
- robot_base.json: the hit windows of the punches, kicks and sword slashes ("HitStart"
  events, 0 = fist, 1 = foot), read by HeroMeleeHit; combo chains that start their next hit
  before the request is cleared; and a last layer "Arms" with the draw and
  holster clips per weapon ("Draw.<Weapon>", "Holster.<Weapon>"), played when the weapon's
  bool turns on or off.

    python3 scripts/robot_moves.py
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
BONES = ["Hips", "Hips/Spine", "Hips/Spine/Neck", "Hips/Spine/Neck/head", "Hips/Spine/ArmL",
         "Hips/Spine/ArmL/ForearmL", "Hips/Spine/ArmL/ForearmL/HandL", "Hips/Spine/ArmR",
         "Hips/Spine/ArmR/ForearmR", "Hips/Spine/ArmR/ForearmR/HandR", "Hips/LegL", "Hips/LegL/ShinL",
         "Hips/LegL/ShinL/FootL", "Hips/LegR", "Hips/LegR/ShinR", "Hips/LegR/ShinR/FootR"]
SHORT = {p.split("/")[-1]: p for p in BONES}
HIPS_Y = 2.0
HANG_DROP = 0.25  # the hanging body sits this much lower, hands on the ledge


def smooth(a, b, u):
    u = max(0.0, min(1.0, u))
    u = u * u * (3 - 2 * u)
    return a + (b - a) * u


def pull_up(u):
    """Rising (0-0.4): arms from overhead to pushing down; step (0.4-0.6): a knee over the edge;
    then standing up. Returns the bone rotations and the height of the hips."""
    p = {b: [0.0, 0.0, 0.0] for b in BONES}
    arm = smooth(-160, -90, u / 0.2) if u < 0.2 else smooth(-90, -15, (u - 0.2) / 0.25)
    if u > 0.6:
        arm = smooth(-15, 0, (u - 0.6) / 0.3)
    p[SHORT["ArmL"]][0] = p[SHORT["ArmR"]][0] = arm
    p[SHORT["ArmL"]][2], p[SHORT["ArmR"]][2] = -10, 10
    bend = math.sin(math.pi * min(1.0, max(0.0, (u - 0.15) / 0.3)))
    p[SHORT["ForearmL"]][0] = p[SHORT["ForearmR"]][0] = -60 * bend
    knee = math.sin(math.pi * min(1.0, max(0.0, (u - 0.3) / 0.5)))
    p[SHORT["LegL"]][0] = -80 * knee
    p[SHORT["ShinL"]][0] = 100 * knee
    p[SHORT["LegR"]][0] = -20 * knee
    p[SHORT["ShinR"]][0] = 30 * knee
    p[SHORT["Spine"]][0] = 35 * math.sin(math.pi * min(1.0, u / 0.8))
    return p, smooth(HIPS_Y - HANG_DROP, HIPS_Y, u / 0.4)


def tracks(length, pose, keys=16, only=None):
    """Bone tracks sampled from `pose(u)` (rotations, or rotations and the hips' height)."""
    bones = only or BONES
    out = {b: [] for b in bones}
    for i in range(keys + 1):
        u = i / keys
        p = pose(u)
        p, hips = p if isinstance(p, tuple) else (p, HIPS_Y)
        for b in bones:
            k = {"time": round(u * length, 4), "rotation": [round(x, 2) for x in p[b]]}
            if b == "Hips":
                k["position"] = [0.0, round(hips, 3), 0.0]
            out[b].append(k)
    return [{"path": b, "keys": out[b]} for b in bones]


def reach_pose(u):
    """The first moment of a grab: both arms start up."""
    p = {b: [0.0, 0.0, 0.0] for b in BONES}
    p[SHORT["ArmL"]][0] = p[SHORT["ArmR"]][0] = -30 * u
    p[SHORT["ArmL"]][2], p[SHORT["ArmR"]][2] = -10, 10
    return p


def lower_hips(state, drop):
    for track in state.get("bones", []):
        if track["path"] == "Hips":
            for k in track["keys"]:
                k["position"] = [0.0, round(HIPS_Y - drop, 3), 0.0]


def climb_set(ctrl):
    layer = ctrl["layers"][0]
    # The climb-start clips play once, from the state the set starts in: as any-state
    # transitions they would restart while their bool stays set (until the grab point is
    # reached) and hold the move to the grab point back.
    if not any(s["name"] == "Climb.Start" for s in layer["states"]):
        layer["states"].insert(0, {"name": "Climb.Start", "length": 0.1})
    for s in layer["states"]:
        if s["name"] == "Climb.Start":
            s["bones"] = tracks(0.1, reach_pose, 2)
    layer["defaultState"] = "Climb.Start"
    for t in layer["transitions"]:
        if t["to"] in ("Climb.Pre", "Climb.ClimbDown") and t["from"] == "*":
            t["from"] = "Climb.Start"
    if not any(t["from"] == "Climb.Start" and t["to"] == "Climb.Hang" for t in layer["transitions"]):
        layer["transitions"].append({"from": "Climb.Start", "to": "Climb.Hang", "exitTime": 1, "duration": 0.1})
    for s in layer["states"]:
        if s["name"] == "Climb.Top":
            s["length"] = 2.4
            s["bones"] = tracks(2.4, pull_up)
        elif s["name"] in ("Climb.Hang", "Climb.HangL", "Climb.HangR", "Climb.CornerL", "Climb.CornerR",
                           "Climb.Overhang"):
            lower_hips(s, HANG_DROP)
    return ctrl


def weapon_pose(u):
    """The right hand goes over the shoulder to the back and returns."""
    p = {b: [0.0, 0.0, 0.0] for b in BONES}
    w = math.sin(math.pi * u)
    p[SHORT["ArmR"]][0] = -170 * w
    p[SHORT["ArmR"]][2] = 25 * w
    p[SHORT["ForearmR"]][0] = -70 * w
    p[SHORT["head"]][1] = 20 * w
    return p


HITS = {  # state -> (normalized time of the hit, limb)
    "PunchCombo.Punch1": (0.35, 0), "PunchCombo.Punch2": (0.4, 0),
    "KickCombo.Kick1": (0.4, 1), "KickCombo.Kick2": (0.45, 1),
    "SwordCombo_L.slash1": (0.4, 0), "SwordCombo_L.slash2": (0.4, 0), "SwordCombo_L.slash2.5": (0.45, 0),
    "SwordCombo_R.slash3": (0.4, 0), "SwordCombo_R.slash4": (0.4, 0), "SwordCombo_R.slash5": (0.45, 0),
}
WEAPONS = {"Sword": (0.3, 0.3), "Bow": (0.3, 0.6), "Rifle": (0.3, 0.9), "Pistol": (0.2, 0.6)}
ARM_BONES = ["Hips/Spine/ArmR", "Hips/Spine/ArmR/ForearmR", "Hips/Spine/Neck/head"]


# A combo's next hit starts before the controller clears the attack request (past 0.7 of a
# punch or kick, 0.4 of a slash), so one press carries the whole chain.
CHAIN_EXIT = {"PunchCombo.Punch2": 0.6, "KickCombo.Kick2": 0.6, "SwordCombo_L.slash2": 0.35,
              "SwordCombo_L.slash2.5": 0.35, "SwordCombo_R.slash4": 0.35, "SwordCombo_R.slash5": 0.35}


def base_set(ctrl):
    for t in ctrl["layers"][0]["transitions"]:
        if t.get("to") in CHAIN_EXIT and t.get("from") != "*":
            t["exitTime"] = CHAIN_EXIT[t["to"]]
    for s in ctrl["layers"][0]["states"]:
        if s["name"] in HITS:
            t, limb = HITS[s["name"]]
            s["events"] = [{"time": t, "function": "HitStart", "int": limb}]
    # Drawing and holstering play on a layer of their own over the right arm, so they run
    # beside whatever the legs do: Empty -> Draw.X (weapon bool on) -> Armed.X -> Holster.X
    # (bool off) -> Empty. Each clip lasts about its model swap's delay plus a settle.
    states = [{"name": "Empty", "length": 1, "loop": True}]
    trans = []
    for w, (draw, holster) in WEAPONS.items():
        for kind, delay in (("Draw", draw), ("Holster", holster)):
            length = round(2 * delay + 0.2, 2)
            states.append({"name": "%s.%s" % (kind, w), "tag": kind, "length": length, "loop": False,
                           "bones": tracks(length, weapon_pose, 8, ARM_BONES)})
        states.append({"name": "Armed.%s" % w, "tag": "Armed", "length": 1, "loop": True})
        trans += [
            {"from": "Empty", "to": "Draw.%s" % w, "duration": 0.1, "conditions": [{"parameter": w, "mode": "true"}]},
            {"from": "Draw.%s" % w, "to": "Armed.%s" % w, "duration": 0.1, "exitTime": 0.95},
            {"from": "Armed.%s" % w, "to": "Holster.%s" % w, "duration": 0.1,
             "conditions": [{"parameter": w, "mode": "false"}]},
            {"from": "Holster.%s" % w, "to": "Empty", "duration": 0.1, "exitTime": 0.95},
        ]
    layers = [l for l in ctrl["layers"] if l["name"] != "Arms"]
    layers.append({"name": "Arms", "weight": 1, "defaultState": "Empty", "states": states, "transitions": trans})
    ctrl["layers"] = layers
    return ctrl


def load(rel):
    with open(os.path.join(ROOT, rel)) as f:
        return json.load(f)


def write(rel, data):
    """One line per parameter, state and transition, as robot_assets.py writes them."""
    with open(os.path.join(ROOT, rel), "w") as f:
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


def main():
    write("anim/robot_climb.json", climb_set(load("anim/robot_climb.json")))
    write("anim/robot_base.json", base_set(load("anim/robot_base.json")))


if __name__ == "__main__":
    main()
