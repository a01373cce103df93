// What every enemy shooter does with a round it spawns: it names the shooter as the round's
// owner (the impact never hurts its own emplacement, and the owner's colliders are never hit)
// and, for homing rounds, the form it is aimed at. Used by the emplacement guns, the missile
// launchers and the mortars.
#pragma once

#include <string_view>

namespace eng {
class GameObject;
class Transform;
class World;
}  // namespace eng

namespace game {

/// The unit a shooting part belongs to: the nearest of `part` and its ancestors that carries
/// a rigid body or takes damage; `part` itself when none does.
eng::GameObject& shooterOf(eng::GameObject& part);

/// Names `owner` as the owner of every impact and homing component of the round `shot`
/// and, when `target` is given, sets it as the target of its homing movers.
void signShot(eng::GameObject& shot, eng::GameObject& owner, eng::GameObject* target = nullptr);

/// Plays once the main clip of the sound source on `muzzle`'s object, when it has one: the
/// report of a gun, the roar of a launch.
void playShotSound(const eng::Transform* muzzle);

/// The object named `name`, an inactive one too (a parked player form waits inactive).
eng::Transform* findFormNamed(eng::World& w, std::string_view name);

}  // namespace game
