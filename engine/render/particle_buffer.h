// The live particles of one effect, kept field by field (all x positions together, all ages
// together...) so a frame's ageing and moving runs four particles at a time. A particle that
// dies leaves a hole that later steps skip; the holes are closed up, in order, once they
// outnumber the living, so the living always keep the order they were born in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>

#include "engine/render/particle.h"

namespace eng {

/// Particles of one effect in birth order.
class ParticleBuffer {
 public:
  /// Walks the living particles in birth order; each step reads one out as a Particle.
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Particle;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Particle;

    Iterator() = default;
    Particle operator*() const { return buffer_->at(index_); }
    Iterator& operator++() {
      index_ = buffer_->nextLive(index_ + 1);
      return *this;
    }
    Iterator operator++(int) {
      Iterator old = *this;
      ++*this;
      return old;
    }
    bool operator==(const Iterator& o) const { return index_ == o.index_; }

   private:
    friend class ParticleBuffer;
    Iterator(const ParticleBuffer* b, size_t i) : buffer_(b), index_(i) {}
    const ParticleBuffer* buffer_ = nullptr;
    size_t index_ = 0;
  };

  /// Living particles.
  size_t size() const { return live_; }
  bool empty() const { return live_ == 0; }
  Iterator begin() const { return {this, nextLive(head_)}; }
  Iterator end() const { return {this, end_}; }
  /// The oldest living particle; the buffer must not be empty.
  Particle front() const { return *begin(); }

  void clear();
  /// Adds `p` after every living particle.
  void push(const Particle& p) {
    if (end_ == cap_) makeRoom();
    const size_t i = end_++;
    float* d = data_.get() + i;
    const size_t c = cap_;
    d[Px * c] = p.position.x, d[Py * c] = p.position.y, d[Pz * c] = p.position.z;
    d[Vx * c] = p.velocity.x, d[Vy * c] = p.velocity.y, d[Vz * c] = p.velocity.z;
    d[Age * c] = p.age;
    d[Life * c] = p.lifetime;
    d[Size * c] = p.size;
    d[R * c] = p.color.r, d[G * c] = p.color.g, d[B * c] = p.color.b, d[A * c] = p.color.a;
    dead_[i] = 0;
    ++live_;
  }
  /// One step of `dt` seconds: every particle ages by dt, then (with `gravity`) its vertical
  /// velocity loses gravity * dt, then it moves by velocity * dt; those whose age reached their
  /// lifetime die. The arithmetic is the plain per-particle one, so results are exact.
  void advance(float dt, bool gravity, float g);

 private:
  // Field rows of the storage, each `cap_` long.
  enum Row { Px, Py, Pz, Vx, Vy, Vz, Age, Life, Size, R, G, B, A, Rows };
  float* row(Row r) { return data_.get() + size_t(r) * cap_; }
  const float* row(Row r) const { return data_.get() + size_t(r) * cap_; }
  Particle at(size_t i) const;
  size_t nextLive(size_t i) const {
    while (i < end_ && dead_[i]) ++i;
    return i;
  }
  void makeRoom();  // a free slot at end_, by closing up or by growing
  void grow();
  // Moves the living down to slot 0, in order.
  void compact();

  // Slots [head_, end_) of cap_ hold particles, living or holes.
  std::unique_ptr<float[]> data_;
  std::unique_ptr<int32_t[]> dead_;  // -1 for a hole, 0 for a living particle
  size_t cap_ = 0, head_ = 0, end_ = 0, live_ = 0;
};

}  // namespace eng
