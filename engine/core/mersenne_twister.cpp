#include "engine/core/mersenne_twister.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {

namespace {
constexpr int kShift = 397;  // the word each new word is mixed with, this far ahead
constexpr uint32_t kUpper = 0x80000000u, kLower = 0x7fffffffu, kMatrix = 0x9908b0dfu;

inline uint32_t twist(uint32_t cur, uint32_t next, uint32_t far) {
  uint32_t y = (cur & kUpper) | (next & kLower);
  return far ^ (y >> 1) ^ ((y & 1u) ? kMatrix : 0u);
}
}  // namespace

void MersenneTwister::seed(uint32_t s) {
  state_[0] = s;
  for (int i = 1; i < kWords; ++i) state_[i] = 1812433253u * (state_[i - 1] ^ (state_[i - 1] >> 30)) + uint32_t(i);
  next_ = kWords;
}

void MersenneTwister::refill() {
  uint32_t* m = state_;
  constexpr int kFirst = kWords - kShift;  // 227 words mixed with words not yet renewed
  int i = 0;
#if defined(__SSE2__)
  // Four words at once: a block reads its own old words, the one after it (still old, as the
  // block is stored only after it is read), and words 397 ahead (old) or 227 behind (renewed
  // by an earlier block), exactly as the one-word loop does.
  const __m128i upper = _mm_set1_epi32(int(kUpper)), lower = _mm_set1_epi32(int(kLower));
  const __m128i matrix = _mm_set1_epi32(int(kMatrix));
  auto block = [&](int at, const uint32_t* far) {
    __m128i cur = _mm_load_si128(reinterpret_cast<const __m128i*>(m + at));
    __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m + at + 1));
    __m128i y = _mm_or_si128(_mm_and_si128(cur, upper), _mm_and_si128(next, lower));
    __m128i odd = _mm_srai_epi32(_mm_slli_epi32(y, 31), 31);
    __m128i mixed = _mm_xor_si128(_mm_srli_epi32(y, 1), _mm_and_si128(odd, matrix));
    mixed = _mm_xor_si128(mixed, _mm_loadu_si128(reinterpret_cast<const __m128i*>(far)));
    _mm_store_si128(reinterpret_cast<__m128i*>(m + at), mixed);
  };
  for (; i + 4 <= kFirst; i += 4) block(i, m + i + kShift);
#endif
  for (; i < kFirst; ++i) m[i] = twist(m[i], m[i + 1], m[i + kShift]);
#if defined(__SSE2__)
  // 227 is odd: the second part starts off the 16-byte grid, so its words go one at a
  // time up to the next multiple of four.
  for (; i < kWords - 1 && (i & 3); ++i) m[i] = twist(m[i], m[i + 1], m[i - kFirst]);
  for (; i + 4 <= kWords - 1; i += 4) block(i, m + i - kFirst);
#endif
  for (; i < kWords - 1; ++i) m[i] = twist(m[i], m[i + 1], m[i - kFirst]);
  m[kWords - 1] = twist(m[kWords - 1], m[0], m[kShift - 1]);
  next_ = 0;
}

}  // namespace eng
