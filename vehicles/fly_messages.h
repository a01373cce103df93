// Name of the message that sends a carrier's enemy jet off (SetFlyFlag sends it to each jet,
// SetFlyF16_Carrier answers it), written once.
#pragma once

#include <string_view>

namespace game::fly_message {

inline constexpr std::string_view SetStart = "SetStart";

}  // namespace game::fly_message
