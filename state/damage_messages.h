// Names of the damage messages sent to every component of an object, written once. The
// projectiles and the robot's melee send "ApplyDamage" with the hit points; DamageControl
// passes it on to its own object as "SetDamage".
#pragma once

#include <string_view>

namespace game::damage_message {

inline constexpr std::string_view ApplyDamage = "ApplyDamage";
inline constexpr std::string_view SetDamage = "SetDamage";

}  // namespace game::damage_message
