#include "engine/render/particle_buffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {

namespace {

// Four lanes of the same plain float or integer operation; each lane's result is the one the
// scalar operation gives.
using F4 = float __attribute__((vector_size(16)));
using I4 = int32_t __attribute__((vector_size(16)));

template <class V, class T>
V load(const T* p) {
  V v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
template <class V, class T>
void store(T* p, V v) {
  std::memcpy(p, &v, sizeof v);
}

// Holes up to this many are left alone whatever the share of the living.
constexpr size_t kSlack = 32;

}  // namespace

void ParticleBuffer::clear() { head_ = end_ = live_ = 0; }

void ParticleBuffer::grow() {
  // Rows move whole, holes and all (the next close-up takes those out).
  const size_t cap = std::max<size_t>(32, 2 * cap_), n = end_ - head_;
  auto data = std::make_unique_for_overwrite<float[]>(cap * Rows);
  auto dead = std::make_unique_for_overwrite<int32_t[]>(cap);
  if (n > 0) {
    for (size_t r = 0; r < Rows; ++r)
      std::memcpy(data.get() + r * cap, data_.get() + r * cap_ + head_, n * sizeof(float));
    std::memcpy(dead.get(), dead_.get() + head_, n * sizeof(int32_t));
  }
  data_ = std::move(data);
  dead_ = std::move(dead);
  cap_ = cap;
  head_ = 0;
  end_ = n;
}

void ParticleBuffer::makeRoom() {
  if (2 * live_ <= cap_ && cap_ > 0)
    compact();  // at least half the room comes free
  else
    grow();
}

Particle ParticleBuffer::at(size_t i) const {
  Particle p;
  p.position = {row(Px)[i], row(Py)[i], row(Pz)[i]};
  p.velocity = {row(Vx)[i], row(Vy)[i], row(Vz)[i]};
  p.age = row(Age)[i];
  p.lifetime = row(Life)[i];
  p.size = row(Size)[i];
  p.color = {row(R)[i], row(G)[i], row(B)[i], row(A)[i]};
  return p;
}

void ParticleBuffer::advance(float dt, bool gravity, float g) {
  if (head_ == end_) return;
  const float gdt = g * dt;
  // Taking away +0 leaves every velocity as it was, bit for bit.
  if (gdt == 0 && !std::signbit(gdt)) gravity = false;
  const F4 d4 = {dt, dt, dt, dt}, g4 = {gdt, gdt, gdt, gdt};
  float *px = row(Px), *py = row(Py), *pz = row(Pz);
  const float *vx = row(Vx), *vz = row(Vz), *life = row(Life);
  float *vy = row(Vy), *age = row(Age);
  int32_t* dead = dead_.get();
  I4 deaths = {0, 0, 0, 0};  // -1 per dead lane
  // Holes step too: their values are never read as a particle again.
  const size_t end = end_;  // stores through the rows cannot change it
  size_t i = head_;
  for (; i + 4 <= end; i += 4) {
    const F4 a = load<F4>(age + i) + d4;
    store(age + i, a);
    F4 y = load<F4>(vy + i);
    if (gravity) {
      y = y - g4;
      store(vy + i, y);
    }
    store(px + i, load<F4>(px + i) + load<F4>(vx + i) * d4);
    store(py + i, load<F4>(py + i) + y * d4);
    store(pz + i, load<F4>(pz + i) + load<F4>(vz + i) * d4);
    const I4 d = (a >= load<F4>(life + i)) | load<I4>(dead + i);
    store(dead + i, d);
    deaths += d;
  }
  size_t holes = size_t(-(deaths[0] + deaths[1] + deaths[2] + deaths[3]));
  for (; i < end; ++i) {  // the last few, one at a time with the same arithmetic
    age[i] += dt;
    if (gravity) vy[i] -= gdt;
    px[i] += vx[i] * dt;
    py[i] += vy[i] * dt;
    pz[i] += vz[i] * dt;
    if (age[i] >= life[i]) dead[i] = -1;
    holes += dead[i] ? 1 : 0;
  }
  live_ = end_ - head_ - holes;
  if (live_ == 0) {
    head_ = end_ = 0;
    return;
  }
  while (dead[head_]) ++head_;
  while (dead[end_ - 1]) --end_;
  // Closing up costs one move per living particle; it waits until at least as many slots lie
  // wasted (holes and the emptied front), so each death pays for about one move.
  if (end_ - live_ > std::max(live_, kSlack)) compact();
}

void ParticleBuffer::compact() {
  float* data = data_.get();
  size_t k = 0;
  for (size_t i = head_; i < end_; ++i) {
    if (dead_[i]) continue;
    if (k != i)
      for (size_t r = 0; r < Rows; ++r) data[r * cap_ + k] = data[r * cap_ + i];
    dead_[k++] = 0;
  }
  head_ = 0;
  end_ = k;
}

}  // namespace eng
