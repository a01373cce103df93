// Names the level designer gives climbable pieces (on layer 9); the climb check reads the name
// of the piece it hits to decide how the robot holds on. Written once for the climb code.
#pragma once

#include <string_view>

namespace game::climbable {

inline constexpr std::string_view Ledge = "climbObject";                  ///< a ledge to hang from
inline constexpr std::string_view LedgeOverhang = "climbObjectOh";        ///< a ledge under an overhang
inline constexpr std::string_view LedgeTop = "climbObjectTop";            ///< a ledge that can be pulled up onto
inline constexpr std::string_view LedgeTopOverhang = "climbObjectTopOh";  ///< both
inline constexpr std::string_view Wall = "climbWall";                     ///< a wall climbed up to its top edge
inline constexpr std::string_view Area = "climbArea";                     ///< a climbable surface

}  // namespace game::climbable
