// The gunman's animator contract (assets/anim/terrorist.json): the parameters TerroristAttack
// sets, written once; --validate checks the controller defines them.
#pragma once

#include <string_view>

namespace game::terrorist_anim {

inline constexpr std::string_view shootStart = "shootStart";  ///< bool: firing at the player
inline constexpr std::string_view isDie = "isDie";            ///< bool: hit, play the death

}  // namespace game::terrorist_anim
