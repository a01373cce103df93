// What world.cpp and world_schedule.cpp share: the time tolerance of waits and destroys, and
// the scope that marks which World's frame is running.
#pragma once

namespace eng {

class World;

namespace detail {

/// Times within this many seconds count as reached (frame times add up in floating point).
inline constexpr double kTimeEps = 1e-6;

World*& currentWorldSlot();

/// Marks `w` as the World whose frame runs, for as long as the scope lives.
struct CurrentWorld {
  World* prev;
  explicit CurrentWorld(World* w) : prev(currentWorldSlot()) { currentWorldSlot() = w; }
  ~CurrentWorld() { currentWorldSlot() = prev; }
  CurrentWorld(const CurrentWorld&) = delete;
  CurrentWorld& operator=(const CurrentWorld&) = delete;
};

}  // namespace detail
}  // namespace eng
