#pragma once
// The 32-bit Mersenne twister of the standard library (std::mt19937): the same numbers for
// the same seed, so saved replays and every level's random events keep their draws. It keeps
// its state in 32-bit words (the standard one keeps 64-bit words on this platform) and
// refills the state four words at a time, which is most of the cost of a draw.
#include <cstdint>
#include <limits>

namespace eng {

class MersenneTwister {
 public:
  using result_type = uint32_t;
  static constexpr uint32_t default_seed = 5489u;

  explicit MersenneTwister(uint32_t s = default_seed) { seed(s); }
  void seed(uint32_t s);

  static constexpr result_type min() { return 0; }
  static constexpr result_type max() { return std::numeric_limits<uint32_t>::max(); }

  result_type operator()() {
    if (next_ >= kWords) refill();
    uint32_t y = state_[next_++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680u;
    y ^= (y << 15) & 0xefc60000u;
    return y ^ (y >> 18);
  }
  /// Skips n draws.
  void discard(unsigned long long n) {
    for (; n; --n) (*this)();
  }

 private:
  static constexpr int kWords = 624;
  void refill();

  alignas(16) uint32_t state_[kWords];
  int next_ = kWords;
};

}  // namespace eng
