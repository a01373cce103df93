// Where the player is now: the active player form (the robot, the excavator or the jet),
// which the transformation keeps as the one active object tagged "Player". Every enemy and
// weapon that aims at the player asks here, at the moment it aims, so a swap of forms is
// followed and a parked, hidden form is never the target. In the half second of a swap when
// the form just shown does not carry the tag yet, that form is the answer.
#pragma once

namespace eng {
class GameObject;
class Transform;
class World;
}  // namespace eng

namespace game {

/// The active player form, or null while none is active (in the middle of a swap).
eng::GameObject* activePlayerForm(eng::World& w);
/// Its transform, or null.
eng::Transform* activePlayerTransform(eng::World& w);

/// The active object named "Player", for the enemies whose rules name that object rather than
/// the form in play (the enemy jets, the carrier, the enemy missiles); null when none is active.
/// Cheap enough to ask every frame.
eng::GameObject* namedPlayerObject(eng::World& w);
/// Its transform, or null.
eng::Transform* namedPlayerTransform(eng::World& w);

}  // namespace game
