/*
 * Keeps the program's settings and requests in one per-process State that the static methods read
 * and write. Nothing here acts on them: quit(), for example, only raises a flag that the caller of
 * quitRequested() has to check. The log behind calls() receives frame rate, quit and platform
 * requests.
 */
#include "engine/services/application.h"

#include "engine/core/process.h"
#include "engine/core/reflect_json.h"
#include "engine/services/call_log.h"

namespace eng {
namespace {

struct State {
  int targetFrameRate = -1;
  bool quit = false;
  RuntimePlatform platform = RuntimePlatform::Desktop;
  NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  bool headless = true;
  CallLog calls;

  static constexpr const char* kProcessName = "Application";
  Json processDump() const {
    // Each inner list is a pair that starts with a string, so the JSON library builds an object
    // here, not an array.
    return {{"targetFrameRate", targetFrameRate},
            {"platform", platform == RuntimePlatform::Android ? "Android" : "Desktop"}};
  }
};

State& state() { return processObject<State>(); }

const char* platformName(RuntimePlatform p) { return p == RuntimePlatform::Android ? "Android" : "Desktop"; }

}  // namespace

int Application::targetFrameRate() { return state().targetFrameRate; }
void Application::setTargetFrameRate(int fps) {
  // Zero and negative rates are all stored as -1, but the log keeps the number passed in: 0 is
  // stored as -1 and logged as "setTargetFrameRate 0".
  state().targetFrameRate = fps <= 0 ? -1 : fps;
  state().calls.add("setTargetFrameRate " + std::to_string(fps));
}

void Application::quit() {
  state().quit = true;
  state().calls.add("quit");
}
bool Application::quitRequested() { return state().quit; }

RuntimePlatform Application::platform() { return state().platform; }
void Application::setPlatform(RuntimePlatform p) {
  state().platform = p;
  state().calls.add(std::string("setPlatform ") + platformName(p));
}

const std::string& Application::productName() {
  static const std::string name = "RoboDig";
  return name;
}

NetworkReachability Application::internetReachability() { return state().reachability; }
void Application::setInternetReachability(NetworkReachability r) { state().reachability = r; }

bool Application::isHeadless() { return state().headless; }
void Application::setHeadless(bool headless) { state().headless = headless; }

const std::vector<std::string>& Application::calls() { return state().calls.all(); }

}  // namespace eng
