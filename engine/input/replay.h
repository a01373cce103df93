// Replay files: input and level-scripting events by frame, one JSON object per line. The
// program plays one with --replay (ReplayPlayer, before every World step) and writes the
// player's input with --record (ReplayRecorder); whole-level tests are such files.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"
#include "engine/input/input.h"

namespace eng {

/// One event of a replay.
struct ReplayEvent {
  enum class Kind { Input, Click, Call, Set };
  int frame = 1;  ///< frame number, >= 1
  Kind kind = Kind::Input;
  InputEvent input;      ///< the event for Kind::Input
  std::string target;    ///< UI path (Click) or reflection path (Call, Set)
  nlohmann::json value;  ///< argument of a Call (null when none) or value of a Set
  int line = 0;          ///< line in the file it came from (0 when made in code)
  std::string file;      ///< that file's name, for messages of whoever executes the event
};

/// A parsed replay: events in frame order.
///
/// Every line is an object with "frame" (the frame the event belongs to: 1 is the first frame
/// stepped, as world.time().frameCount reads during it; frames never go backwards) and exactly
/// one event:
///   {"frame": 5, "key": "Space", "down": true}          key down ("down": false is key up);
///                                                        names as eng::keyName writes them
///   {"frame": 5, "button": "Jump", "down": true}        virtual button down or up
///   {"frame": 6, "axis": "Horizontal", "value": 0.5}    axis source, held until set again
///   {"frame": 7, "pointer": "down", "x": 10, "y": 20}   "down" | "move" | "up" at a screen
///                                                        point in pixels, origin bottom-left
///                                                        (as Input::mousePosition); optional
///                                                        "finger" (default 0, the mouse) and
///                                                        "touch": true for a finger on a
///                                                        touch screen (default: the mouse)
///   {"frame": 7, "scroll": [0, 1]}                      wheel motion (x, y) in notches
///   {"frame": 9, "accel": [0, 0, -1]}                   device acceleration in g
///   {"frame": 8, "click": "Canvas/Panel/Button"}        a click on a UI element by its path
///   {"frame": 90, "call": "LevelManager.OnLevelCheck"}  a method called through reflection on
///                                                        an object path or the first component
///                                                        of a type; optional "arg"
///   {"frame": 3, "set": "LevelManager.Levels.2.Objective", "value": 5}   a field set likewise
/// Any line may also carry "note" (free text, ignored). Blank lines are allowed. Other fields
/// are errors, so a misspelt field never passes unnoticed.
class Replay {
 public:
  /// Reads replay text. Errors name `fileName` and the line ("level1.jsonl:4: ...") and say
  /// what was wrong; every bad line is reported, one per message line.
  static Result<Replay> parse(std::string_view text, const std::string& fileName);
  /// Reads a replay file.
  static Result<Replay> load(const std::string& path);

  /// The events as replay text, one line each, in the format above.
  std::string toText() const;
  /// Writes toText() to `path`.
  Status write(const std::string& path) const;

  /// Appends an event; its frame must not be before the last one's.
  void add(ReplayEvent e);
  const std::vector<ReplayEvent>& events() const { return events_; }
  bool empty() const { return events_.empty(); }
  /// Frame of the last event, 0 when there is none.
  int lastFrame() const { return events_.empty() ? 0 : events_.back().frame; }

 private:
  std::vector<ReplayEvent> events_;
};

/// Plays a replay into an Input, one frame at a time.
class ReplayPlayer {
 public:
  /// Receives the click, call and set events; the program carries them out through the UI
  /// and reflection, and reports a bad path itself (the event knows its file and line).
  using Handler = std::function<void(const ReplayEvent&)>;

  explicit ReplayPlayer(Replay replay) : replay_(std::move(replay)) {}

  /// Call before the World steps frame `frame` (world.time().frameCount + 1): the input
  /// events of that frame are queued into `input`, so the step samples them, and the other
  /// events go to `handler` at once, both in file order. Events of earlier frames that were
  /// not played yet go first, so a skipped call loses nothing.
  void beforeFrame(int frame, Input& input, const Handler& handler);
  /// True once every event was played.
  bool finished() const { return next_ >= replay_.events().size(); }
  int lastFrame() const { return replay_.lastFrame(); }

 private:
  Replay replay_;
  size_t next_ = 0;
};

/// Records the input a World samples, as a replay of the same format.
class ReplayRecorder {
 public:
  /// Listens to `input` (it takes Input's single listener) until destroyed. `frameNow` gives
  /// the frame being sampled: the program passes `[&] { return world.time().frameCount; }`.
  ReplayRecorder(Input& input, std::function<int()> frameNow);
  ~ReplayRecorder();
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  const Replay& replay() const { return replay_; }
  Status write(const std::string& path) const { return replay_.write(path); }

 private:
  Input& input_;
  std::function<int()> frameNow_;
  Replay replay_;
};

}  // namespace eng
