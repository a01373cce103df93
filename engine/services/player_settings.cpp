/*
 * Holds one checked copy of the settings: both load and change pass their input through clamped()
 * before storing it, so values() gives finite numbers within range, and only change goes on to
 * call the listener.
 */
#include "engine/services/player_settings.h"

#include <algorithm>
#include <cmath>

#include "engine/core/process.h"

namespace eng {
namespace {

struct State {
  PlayerSettingsValues values;
  std::vector<std::string> calls;
};

State& state() { return processObject<State>(); }

// The listener belongs to the program, not to a run of the game: a process reset keeps it.
std::function<void(const PlayerSettingsValues&)>& listener() {
  static std::function<void(const PlayerSettingsValues&)> fn;
  return fn;
}

// NaN would pass through std::clamp unchanged, so non-finite input takes the fallback: a uiScale
// of 9 becomes 1.5, but infinity becomes 1.
float clampOr(float v, float lo, float hi, float fallback) {
  return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

}  // namespace

const PlayerSettingsValues& PlayerSettings::values() { return state().values; }

PlayerSettingsValues PlayerSettings::clamped(PlayerSettingsValues v) {
  v.musicVolume = clampOr(v.musicVolume, 0, 1, 1);
  v.effectsVolume = clampOr(v.effectsVolume, 0, 1, 1);
  v.uiScale = clampOr(v.uiScale, kMinUiScale, kMaxUiScale, 1);
  v.renderScale = clampOr(v.renderScale, kMinRenderScale, 1, 1);
  if (!v.bindings.is_object()) v.bindings = nullptr;
  return v;
}

void PlayerSettings::change(const PlayerSettingsValues& v) {
  state().values = clamped(v);
  state().calls.push_back("change");
  // Runs even when the values equal the old ones; the listener receives a reference to the stored
  // copy, already updated.
  if (listener()) listener()(state().values);
}

void PlayerSettings::load(const PlayerSettingsValues& v) { state().values = clamped(v); }

void PlayerSettings::setListener(std::function<void(const PlayerSettingsValues&)> fn) { listener() = std::move(fn); }

const std::vector<std::string>& PlayerSettings::calls() { return state().calls; }

}  // namespace eng
