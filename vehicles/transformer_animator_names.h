// The transformer display model's animator contract (assets/anim/transformer.json): the
// states TransformerAnimation plays in turn, written once; --validate checks them.
#pragma once

#include <string_view>

namespace game::transformer_anim {

inline constexpr std::string_view CarOn = "CarOn";      ///< the model folds into the excavator
inline constexpr std::string_view RobotOn = "RobotOn";  ///< the model unfolds into the robot

}  // namespace game::transformer_anim
