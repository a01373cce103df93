// The options screen of the main menu and the pause menu: music and effects volume,
// fullscreen, UI scale and the controls. Every control of the bindings is listed with its
// keys; choosing one waits for a key and takes it unless another control already uses it
// (the screen then says which). Changes are applied at once and handed to PlayerSettings,
// which the program saves in the machine settings file.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"
#include "engine/input/input_bindings.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "shell/menu_navigator.h"

namespace game {

/// Component on the options panel.
class OptionsMenu : public eng::Behaviour {
 public:
  eng::Ref<eng::Slider> MusicSlider;             ///< 0..1
  eng::Ref<eng::Slider> EffectsSlider;           ///< 0..1
  eng::Ref<eng::Text> FullscreenText;            ///< label of the fullscreen button
  eng::Ref<eng::Text> UiScaleText;               ///< shows the UI scale in percent
  eng::Ref<eng::Text> GraphicsText;              ///< shows "Graphics: High" or "Graphics: Low"
  eng::Ref<eng::Text> RenderScaleText;           ///< shows "3D view: 100%" (75%, 50%)
  eng::Ref<eng::GameObject> BindingRowTemplate;  ///< inactive row: "Name" text, "Key" button with a "Label" text
  eng::Ref<eng::Transform> BindingList;          ///< parent of the rows (a rectangle they are laid out in)
  eng::Ref<eng::Text> Message;                   ///< capture prompt and conflict message
  eng::Ref<MenuNavigator> Navigator;             ///< paused while a key is awaited
  eng::Ref<eng::Text> PageText;                  ///< "Page 1 / 2" of the controls list
  eng::Ref<eng::GameObject> PageButton;          ///< shows the next page; hidden when one page holds them all

  static constexpr int kRowsPerPage = 8;  ///< controls shown at once

  void start() override;
  void onEnable() override;
  void update() override;

  void OnMusicChanged(float v);
  void OnEffectsChanged(float v);
  void ToggleFullscreen();
  /// Switches the graphics quality between high and low.
  void ToggleGraphics();
  /// Steps the 3D view's render scale down, 100% to 75% to 50% and back to 100%.
  void CycleRenderScale();
  void UiScaleUp();
  void UiScaleDown();
  /// Back to the game's own controls (assets/input.json).
  void ResetBindings();
  /// Starts waiting for a key for control number `row` (0-based, as listed).
  void Rebind(int row);
  /// Shows the next page of controls (the first after the last).
  void NextPage();
  /// Pages of the controls list, >= 1.
  int pages() const;

  /// One listed control: "axis Horizontal-", "button Jump" (as InputBindings::usersOf names them).
  struct Entry {
    std::string id;
    std::string label;
  };
  const std::vector<Entry>& entries() const { return entries_; }
  /// The control awaiting a key, or -1.
  int capturing() const { return capture_; }
  /// Player-facing name of a control id.
  static std::string labelOf(const std::string& id);

  static void describe(eng::Describe<OptionsMenu>& d);

 private:
  void refresh();
  void buildRows();
  void commitBindings();
  std::vector<eng::Key>* keysOf(eng::InputBindings& b, const std::string& id) const;
  std::vector<Entry> entries_;
  std::vector<eng::Ref<eng::GameObject>> rows_;
  int capture_ = -1;
  int page_ = 0;
  long long captureFrame_ = 0;
  bool resumeNavigator_ = false;
};

}  // namespace game
