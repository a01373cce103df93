/*
 * Connects the machine settings, the in-game player settings, the audio volumes and the window.
 * The constructor loads the first into the second, applies the volumes and installs a listener,
 * which applies later changes and copies them back into the machine settings.
 */
#include "app/player_settings_link.h"

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/services/player_settings.h"

namespace app {

PlayerSettingsLink::PlayerSettingsLink(eng::MachineSettings& settings, std::string path, eng::Window* window,
                                       bool persist) {
  eng::PlayerSettingsValues v;
  v.musicVolume = settings.musicVolume;
  v.effectsVolume = settings.effectsVolume;
  // An open window's actual state wins over the stored one.
  v.fullscreen = window ? window->fullscreen() : settings.fullscreen;
  v.uiScale = settings.uiScale;
  // Any word but "low" counts as high, and the listener writes it back as "high".
  v.highQuality = settings.quality != "low";
  v.renderScale = settings.renderScale;
  v.keyHints = settings.keyHints;
  v.bindings = settings.bindings;
  eng::PlayerSettings::load(v);
  eng::Audio::setMusicVolume(eng::PlayerSettings::values().musicVolume);
  eng::Audio::setEffectsVolume(eng::PlayerSettings::values().effectsVolume);
  // settings is captured by reference and window as a raw pointer, so both must outlive the
  // listener; path is copied.
  eng::PlayerSettings::setListener([&settings, path, window, persist](const eng::PlayerSettingsValues& nv) {
    eng::Audio::setMusicVolume(nv.musicVolume);
    eng::Audio::setEffectsVolume(nv.effectsVolume);
    if (window && window->fullscreen() != nv.fullscreen) window->setFullscreen(nv.fullscreen);
    settings.musicVolume = nv.musicVolume;
    settings.effectsVolume = nv.effectsVolume;
    settings.fullscreen = nv.fullscreen;
    settings.uiScale = nv.uiScale;
    settings.quality = nv.highQuality ? "high" : "low";
    settings.renderScale = nv.renderScale;
    settings.keyHints = nv.keyHints;
    settings.bindings = nv.bindings;
    if (!persist) return;
    if (eng::Status s = settings.save(path); !s) eng::logError(s.error());
  });
}

// The empty listener releases those captures, so later changes no longer reach them.
PlayerSettingsLink::~PlayerSettingsLink() { eng::PlayerSettings::setListener({}); }

}  // namespace app
