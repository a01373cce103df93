/*
 * Pads the digits and adds the minus sign afterwards, so -5 at width 2 gives "-05".
 */
#include "engine/core/fmt.h"

namespace eng {

std::string padInt(long long value, int width) {
  bool neg = value < 0;
  std::string digits = std::to_string(neg ? -value : value);
  if (int(digits.size()) < width) digits.insert(0, size_t(width) - digits.size(), '0');
  return neg ? "-" + digits : digits;
}

}  // namespace eng
