// Multi-step behaviour as C++20 coroutines. A member function returning eng::Sequence is
// started with Behaviour::startSequence and may co_await eng::wait (game time),
// eng::waitUnscaled, eng::nextFrame, eng::until, or another started sequence. The World
// resumes due sequences once per frame, after the updates and the due invokes.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/object.h"

namespace eng {

class World;
class Behaviour;

/// What a suspended sequence waits for.
struct SequenceWait {
  enum class Kind { None, Frame, GameTime, UnscaledTime, Until, Sequence } kind = Kind::None;
  double until = 0;            // time to reach, for the time waits
  int frame = 0;               // frame in which it suspended
  std::function<bool()> pred;  // for Until
  uint64_t sequence = 0;       // for Sequence: id of the awaited sequence
};

/// The coroutine type of a sequence.
class Sequence {
 public:
  struct promise_type {
    SequenceWait wait;
    World* world = nullptr;
    uint64_t id = 0;
    Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : h_(h) {}
  Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Sequence() {
    if (h_) h_.destroy();
  }
  /// Gives up ownership of the coroutine (the World takes it).
  Handle release() { return std::exchange(h_, {}); }
  explicit operator bool() const { return bool(h_); }

 private:
  Handle h_;
};

/// A started sequence; awaiting it waits until it has finished or been stopped. The awaiting
/// sequence goes on in the same frame the awaited one finishes.
struct SequenceHandle {
  uint64_t id = 0;
  World* world = nullptr;
  /// True while the sequence still runs.
  bool running() const;
  bool await_ready() const { return !running(); }
  void await_suspend(Sequence::Handle h) const { h.promise().wait = {SequenceWait::Kind::Sequence, 0, 0, {}, id}; }
  void await_resume() const {}
};

namespace detail {
struct TimeAwait {
  double seconds;
  bool unscaled;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};
struct FrameAwait {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};
struct UntilAwait {
  std::function<bool()> pred;
  bool await_ready() const { return pred(); }
  void await_suspend(Sequence::Handle h) const { h.promise().wait = {SequenceWait::Kind::Until, 0, 0, pred, 0}; }
  void await_resume() const noexcept {}
};
}  // namespace detail

/// Waits `seconds` of game time (holds while the time scale is 0).
inline detail::TimeAwait wait(double seconds) { return {seconds, false}; }
/// Waits `seconds` of real time, whatever the time scale.
inline detail::TimeAwait waitUnscaled(double seconds) { return {seconds, true}; }
/// Resumes in the next frame.
inline detail::FrameAwait nextFrame() { return {}; }
/// Resumes in the first frame in which `pred` holds (checked once per frame).
/// g++ 12 destroys a temporary of a co_await expression twice, so a condition that owns
/// something (a shared_ptr, a string, a std::function) must be a named local there:
/// `auto done = [op] { return op->isDone(); }; co_await eng::until(done);`. Writing such a
/// lambda inside the co_await does not compile; lambdas holding only pointers and numbers may.
template <class F>
detail::UntilAwait until(F&& pred) {
  static_assert(std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>,
                "eng::until: keep a condition that owns something in a named local (g++ 12 destroys "
                "a temporary of a co_await expression twice)");
  return {std::function<bool()>(std::forward<F>(pred))};
}

}  // namespace eng
