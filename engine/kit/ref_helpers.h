// Small helpers every game component uses on its designer-linked fields: each does nothing
// when the reference is empty (not linked in the scene, or its object destroyed), so a
// component never needs its own `if (x) x->...` copies. Include this instead of writing them.
#pragma once

#include <string_view>
#include <type_traits>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace eng {

/// Switches the object on or off.
inline void setActive(const Ref<GameObject>& go, bool on) {
  if (go) go->setActive(on);
}
/// Switches the object a component sits on on or off.
template <class C>
requires std::is_base_of_v<Component, C>
void setActive(const Ref<C>& c, bool on) {
  if (c) c->gameObject().setActive(on);
}

/// Enables or disables a component.
template <class C>
requires std::is_base_of_v<Component, C>
void setEnabled(const Ref<C>& c, bool on) {
  if (c) c->setEnabled(on);
}

/// Sets the text of a UI text.
inline void setText(const Ref<Text>& t, std::string_view text) {
  if (t) t->text = std::string(text);
}

/// Starts or stops a sound.
inline void play(const Ref<AudioSource>& s) {
  if (s) s->play();
}
inline void stop(const Ref<AudioSource>& s) {
  if (s) s->stop();
}

}  // namespace eng
