// The command line of robodig: every flag, parsed with CLI11 and checked before anything
// starts. main() turns a parse error into exit code 2 with a message on standard error.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/result.h"

namespace eng::app {

/// One --inspect request: after frame `frame`, dump everything, an object, or one component.
struct InspectRequest {
  int frame = 0;
  std::string object;     ///< object path ("Player", "Canvas/Panel"); empty: every object
  std::string component;  ///< component type on that object; empty: the whole object
};

/// Everything the command line can say.
struct Options {
  bool headless = false;
  bool validate = false;
  bool windowed = false;
  bool fullscreen = false;
  bool noSound = false;
  bool showRoutes = false;  ///< draw the patrol routes over the game (the F3 view)
  bool fresh = false;
  bool version = false;
  bool verbose = false;           ///< every log line on the terminal, not only errors
  bool watch = false;             ///< --watch: apply asset files changed on disk while the game runs
  std::string scene;              ///< build index or name (or a scene file path); empty: scene 0
  std::optional<int> level;       ///< --level: the level the gameplay scene starts
  std::optional<int> frames;      ///< stop after this many frames
  std::optional<double> seconds;  ///< stop after this much game time (headless) or real time
  std::string replay, record, trace, screenshot;
  std::optional<int> atFrame;  ///< frame of --screenshot (default 1)
  std::vector<InspectRequest> inspect;
  std::vector<std::pair<std::string, std::string>> prefs;  ///< --pref KEY=VALUE, in order
  std::string saveDir, assets;
  std::optional<unsigned> seed;
  std::string platform = "desktop";
};

/// What parsing decided.
struct ParseOutcome {
  enum class Kind { Run, Exit, Error } kind = Kind::Run;
  int exitCode = 0;
  std::string message;  ///< help text (Exit) or the error (Error)
};

/// Parses and checks the arguments (files named for reading must be readable).
ParseOutcome parseOptions(int argc, const char* const* argv, Options& out);

/// Parses "FRAME[:OBJECT[/Component]]". Object paths hold '/' too ("Canvas/Panel"): the
/// last part names a component when a component type of that name is registered.
Result<InspectRequest> parseInspect(const std::string& text);

}  // namespace eng::app
