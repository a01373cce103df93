/*
 * Shows the player's settings and controls and applies each change at once. A settings handler
 * copies the stored values, alters its field and hands the whole set back, so the other settings
 * survive. The controls list is built once at start from the bindings in use: entries_ holds ids
 * and labels, rows_ the matching objects, both addressed by the same index. Rebind arms a capture,
 * and update then waits over the following frames for a key, writes it to the input and stores it.
 * refresh redraws everything from the stored values and the live bindings.
 */
#include "shell/options_menu.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/services/player_settings.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "shell/game_controls.h"
#include "shell/key_label.h"

namespace game {

ENG_REGISTER(OptionsMenu);

namespace {

// The menu keys stay fixed, so that a player can always find the way back.
bool listed(const std::string& id) { return id != "button Submit" && id != "button Cancel"; }

// Gives null both when the path is not found and when the object there lacks the component.
template <class T>
T* child(eng::GameObject& go, const char* path) {
  eng::Transform* t = go.transform().find(path);
  return t ? t->gameObject().get<T>() : nullptr;
}

}  // namespace

namespace {
// Every control in the player's words, in the order the controls list shows them: the
// robot on foot, its weapons, the excavator's levers, the jet, then the rest.
const std::vector<std::pair<std::string, std::string>>& controlNames() {
  // The order matters beyond reading: buildRows uses a control's position here as its sort rank,
  // so moving a line moves its row.
  static const std::vector<std::pair<std::string, std::string>> names = {
      {"axis Vertical+", "Move forward"},
      {"axis Vertical-", "Move back"},
      {"axis Horizontal-", "Move left"},
      {"axis Horizontal+", "Move right"},
      {"button Jump", "Jump"},
      {"button Fire", "Attack"},
      {"button Swap", "Robot / excavator"},
      {"button WeaponFire", "Fire"},
      {"button WeaponMissile", "Fire missiles"},
      {"button WeaponReload", "Reload"},
      {"button WeaponNext", "Next weapon"},
      {"button Gun1", "Weapon 1"},
      {"button Gun2", "Weapon 2"},
      {"button Gun3", "Weapon 3"},
      {"button Gun4", "Weapon 4"},
      {"button Gun5", "Weapon 5"},
      {"axis ExcBody-", "Turn left"},
      {"axis ExcBody+", "Turn right"},
      {"axis ExcElbow-", "Boom up"},
      {"axis ExcElbow+", "Boom down"},
      {"axis ExcArm-", "Stick out"},
      {"axis ExcArm+", "Stick in"},
      {"axis ExcHand+", "Bucket curl"},
      {"axis ExcHand-", "Bucket tip"},
      {"axis Thrust+", "Jet thrust up"},
      {"axis Thrust-", "Jet thrust down"},
      {"axis Jet Side-", "Jet roll left"},
      {"axis Jet Side+", "Jet roll right"},
      {"button Jet Gun", "Jet guns"},
      {"button Jet Missile", "Jet missiles"},
      {"button Diagnostics", "Diagnostics overlay"},
      {"button KeyHints", "Key hints"},
  };
  return names;
}
}  // namespace

std::string OptionsMenu::labelOf(const std::string& id) {
  for (const auto& [known, name] : controlNames())
    if (known == id) return name;
  // A control the list does not know yet keeps its own name, with the side of an axis in words.
  if (id.rfind("axis ", 0) == 0 && id.size() > 6)
    return id.substr(5, id.size() - 6) + (id.back() == '-' ? " (down)" : " (up)");
  // "button Dance" would read "Dance"; an id without a space is returned whole.
  const size_t sp = id.find(' ');
  return sp == std::string::npos ? id : id.substr(sp + 1);
}

// The pointer leads into `b` and lives no longer than it. Writing through it changes that copy
// alone, until applyTo hands it to the input.
std::vector<eng::Key>* OptionsMenu::keysOf(eng::InputBindings& b, const std::string& id) const {
  if (id.rfind("axis ", 0) == 0) {
    std::string name = id.substr(5, id.size() - 6);
    auto it = b.axes.find(name);
    if (it == b.axes.end()) return nullptr;
    return id.back() == '-' ? &it->second.negative : &it->second.positive;
  }
  // Whatever is not an axis is taken for a button, and the 7 characters of "button " are cut, so
  // ids must carry one of the two prefixes.
  auto it = b.buttons.find(id.substr(7));
  return it == b.buttons.end() ? nullptr : &it->second;
}

void OptionsMenu::start() {
  if (!Navigator) Navigator = world().findObjectOfType<MenuNavigator>();
  // The rows must exist before refresh, which writes the key names into them.
  buildRows();
  refresh();
}

void OptionsMenu::onEnable() {
  // Before start has built the list there is nothing to redraw; later enables pick up settings
  // changed while the menu was hidden.
  if (!entries_.empty()) refresh();
}

void OptionsMenu::buildRows() {
  eng::InputBindings b = eng::InputBindings::of(world().input());
  entries_.clear();
  for (const auto& [name, keys] : b.axes) {
    // An axis without any key gets no rows. With a key on just one side it gets both, so the empty
    // side can be given one.
    if (keys.negative.empty() && keys.positive.empty()) continue;
    entries_.push_back({"axis " + name + "+", ""});
    entries_.push_back({"axis " + name + "-", ""});
  }
  for (const auto& [name, keys] : b.buttons)
    if (listed("button " + name)) entries_.push_back({"button " + name, ""});
  // The labels are set after the bare ids are collected and before sorting, which looks at the ids
  // alone.
  for (Entry& e : entries_) e.label = labelOf(e.id);
  // Movement first, as players read a controls list; each form's controls follow.
  auto rank = [](const Entry& e) {
    const auto& order = controlNames();
    auto it = std::find_if(order.begin(), order.end(), [&](const auto& n) { return n.first == e.id; });
    // A control missing from the table gets the table's size as rank and so sorts after all known
    // ones.
    return size_t(it - order.begin());
  };
  // A stable sort keeps unknown controls in the order they were added, axes before buttons.
  std::stable_sort(entries_.begin(), entries_.end(), [&](const Entry& a, const Entry& b) { return rank(a) < rank(b); });
  // Without a template or list the entries remain but no rows are made; refresh copes, as it stops
  // at the shorter of the two.
  if (!BindingRowTemplate || !BindingList) return;
  const int n = int(entries_.size());
  // Rows stay large enough to touch: a long list is shown a page at a time.
  const int perColumn = kRowsPerPage;
  const float width = 1.f;
  // The click listeners hold this reference rather than a bare pointer, and test it before calling
  // Rebind.
  eng::Ref<OptionsMenu> self(this);
  for (int i = 0; i < n; ++i) {
    eng::GameObject* row = world().instantiate(*BindingRowTemplate, BindingList.get());
    if (!row) continue;
    row->name = "Row" + std::to_string(i);
    // The place within the page. With 8 rows a page, row 10 gets r = 2 and spans from 5/8 to 6/8
    // of the list's height, counted from the bottom.
    const int col = 0, r = i % perColumn;
    if (auto* rt = row->get<eng::RectTransform>()) {
      rt->anchorMin = {width * float(col), 1 - float(r + 1) / float(perColumn)};
      rt->anchorMax = {width * float(col) + width, 1 - float(r) / float(perColumn)};
      rt->pivot = {0.5f, 0.5f};
      rt->anchoredPosition = {0, 0};
      // With stretched anchors this is added to the anchored size: 16 units narrower and 8 lower,
      // which leaves a gap between rows.
      rt->sizeDelta = {-16, -8};
    }
    if (auto* t = child<eng::Text>(*row, "Name")) t->text = entries_[size_t(i)].label;
    if (auto* btn = child<eng::Button>(*row, "Key"))
      btn->onClick.addListener([self, i] {
        if (self) self->Rebind(i);
      });
    // All pages are built up front; turning a page just switches rows on and off.
    row->setActive(i / kRowsPerPage == page_);
    rows_.emplace_back(row);
  }
}

// Rounds up: 17 entries at 8 a page give (17 + 7) / 8 = 3. The minimum of 1 keeps the modulo in
// NextPage valid for an empty list.
int OptionsMenu::pages() const { return std::max(1, (int(entries_.size()) + kRowsPerPage - 1) / kRowsPerPage); }

void OptionsMenu::NextPage() {
  // The page stays put during a capture, so the row that asks for a key remains in view.
  if (capture_ >= 0) return;
  page_ = (page_ + 1) % pages();
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i]) rows_[i]->setActive(int(i) / kRowsPerPage == page_);
  refresh();
}

// Every widget is optional, and an unset one is skipped.
void OptionsMenu::refresh() {
  if (PageText) PageText->text = "Page " + std::to_string(page_ + 1) + " / " + std::to_string(pages());
  if (PageButton) PageButton->setActive(pages() > 1);
  const eng::PlayerSettingsValues& v = eng::PlayerSettings::values();
  // Set without notifying, otherwise showing the value would call the change handler and store it
  // again.
  if (MusicSlider) MusicSlider->setValueWithoutNotify(v.musicVolume);
  if (EffectsSlider) EffectsSlider->setValueWithoutNotify(v.effectsVolume);
  if (FullscreenText) FullscreenText->text = std::string("Fullscreen: ") + (v.fullscreen ? "On" : "Off");
  if (GraphicsText) GraphicsText->text = std::string("Graphics: ") + (v.highQuality ? "High" : "Low");
  if (RenderScaleText) RenderScaleText->text = "3D view: " + std::to_string(int(std::lround(v.renderScale * 100))) + "%";
  // Rounded to whole percent, so a scale of 1.125 reads "113%".
  if (UiScaleText) UiScaleText->text = std::to_string(int(std::lround(v.uiScale * 100))) + "%";
  eng::InputBindings b = eng::InputBindings::of(world().input());
  for (size_t i = 0; i < rows_.size() && i < entries_.size(); ++i) {
    if (!rows_[i]) continue;
    std::vector<eng::Key>* keys = keysOf(b, entries_[i].id);
    // The row being captured shows the prompt in place of its keys, so capture_ must be up to date
    // before refresh is called.
    if (auto* t = child<eng::Text>(*rows_[i], "Key/Label"))
      t->text = int(i) == capture_ ? "Press a key..." : keys ? keysLabel(*keys) : "(none)";
  }
}

void OptionsMenu::OnMusicChanged(float v) {
  eng::PlayerSettingsValues s = eng::PlayerSettings::values();
  s.musicVolume = v;
  // Sent to the audio directly, so the change is heard while the slider moves. No refresh follows,
  // as the slider already shows the value.
  eng::Audio::setMusicVolume(v);
  eng::PlayerSettings::change(s);
}

void OptionsMenu::OnEffectsChanged(float v) {
  eng::PlayerSettingsValues s = eng::PlayerSettings::values();
  s.effectsVolume = v;
  eng::Audio::setEffectsVolume(v);
  eng::PlayerSettings::change(s);
}

void OptionsMenu::ToggleFullscreen() {
  eng::PlayerSettingsValues s = eng::PlayerSettings::values();
  s.fullscreen = !s.fullscreen;
  eng::PlayerSettings::change(s);
  refresh();
}

void OptionsMenu::ToggleGraphics() {
  eng::PlayerSettingsValues s = eng::PlayerSettings::values();
  s.highQuality = !s.highQuality;
  eng::PlayerSettings::change(s);
  refresh();
}

void OptionsMenu::CycleRenderScale() {
  eng::PlayerSettingsValues s = eng::PlayerSettings::values();
  // The next step down (a value between steps from the file goes to the step below it);
  // from the smallest back to full size.
  const float step = 0.25f, least = eng::PlayerSettings::kMinRenderScale;
  // From 1.0: (1.0 - 0.25) / 0.25 = 3, giving 0.75. From 0.9: 2.6 rounds up to 3, also 0.75. The
  // small amount taken off before rounding up keeps a float error just above 3 from becoming 4,
  // which would leave the scale stuck at 1.0.
  s.renderScale = s.renderScale > least + 1e-3f
                      ? std::max(least, std::ceil((s.renderScale - step) / step - 1e-3f) * step)
                      : 1.f;
  eng::PlayerSettings::change(s);
  refresh();
}

void OptionsMenu::UiScaleUp() {
  eng::PlayerSettingsValues s = eng::PlayerSettings::values();
  // Steps of an eighth, held at the limit, so further presses at the top change nothing.
  s.uiScale = std::min(eng::PlayerSettings::kMaxUiScale, s.uiScale + 0.125f);
  eng::PlayerSettings::change(s);
  refresh();
}

void OptionsMenu::UiScaleDown() {
  eng::PlayerSettingsValues s = eng::PlayerSettings::values();
  s.uiScale = std::max(eng::PlayerSettings::kMinUiScale, s.uiScale - 0.125f);
  eng::PlayerSettings::change(s);
  refresh();
}

// Reads the bindings back from the input, so a change must be applied there before this is called.
void OptionsMenu::commitBindings() {
  eng::PlayerSettingsValues s = eng::PlayerSettings::values();
  s.bindings = eng::InputBindings::of(world().input()).toJson();
  eng::PlayerSettings::change(s);
}

void OptionsMenu::ResetBindings() {
  // Loaded before anything is touched: on failure both the live and the stored bindings stay as
  // they were.
  eng::Result<eng::InputBindings> b = GameControls::load();
  if (!b) {
    eng::logError("OptionsMenu: cannot read the game's controls: " + b.error());
    if (Message) Message->text = "The game's controls cannot be read; yours are kept.";
    return;
  }
  b.value().applyTo(world().input());
  eng::PlayerSettingsValues s = eng::PlayerSettings::values();
  // Stores null rather than a copy of the controls just applied.
  s.bindings = nullptr;
  eng::PlayerSettings::change(s);
  if (Message) Message->text = "Controls reset to the game's own.";
  refresh();
}

void OptionsMenu::Rebind(int row) {
  if (row < 0 || row >= int(entries_.size())) return;
  capture_ = row;
  // Remembers the frame of the click, so that the press which chose the row is not taken as the
  // new key.
  captureFrame_ = world().time().frameCount;
  // Switched off during the capture, otherwise the awaited key could also move the focus or press
  // a button.
  if (Navigator) Navigator->setEnabled(false);
  if (Message) Message->text = "Press a key for " + entries_[size_t(row)].label + " (Escape cancels)";
  refresh();
}

void OptionsMenu::update() {
  // The navigator comes back one update after the capture ends. By then the key that ended it is
  // no longer newly pressed, so Escape does not also act as "back".
  if (resumeNavigator_) {
    resumeNavigator_ = false;
    if (Navigator) Navigator->setEnabled(true);
  }
  if (capture_ < 0 || world().time().frameCount <= captureFrame_) return;
  const eng::Input& in = world().input();
  const Entry& e = entries_[size_t(capture_)];
  // Tested before the scan below, so Escape ends the capture and cannot be bound here.
  if (in.getKeyDown(eng::Key::Escape)) {
    capture_ = -1;
    resumeNavigator_ = true;
    if (Message) Message->text = "";
    refresh();
    return;
  }
  // Takes the first newly pressed key in enum order, mouse and pad buttons included; one key is
  // handled per frame.
  for (int i = 1; i < int(eng::Key::Count); ++i) {
    const eng::Key k = eng::Key(i);
    if (!in.getKeyDown(k)) continue;
    eng::InputBindings b = eng::InputBindings::of(in);
    std::vector<std::string> users = b.usersOf(k);
    // The control's own use is no conflict, so pressing its present key again is accepted.
    users.erase(std::remove(users.begin(), users.end(), e.id), users.end());
    // Name the user listed first (a key can serve several forms, W walks and gives the jet thrust).
    auto listedAt = [&](const std::string& id) {
      // A user without a row, such as Submit, gets the end position and is named last.
      auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& x) { return x.id == id; });
      return size_t(it - entries_.begin());
    };
    std::stable_sort(users.begin(), users.end(),
                     [&](const std::string& a, const std::string& b) { return listedAt(a) < listedAt(b); });
    if (!users.empty()) {
      if (Message)
        Message->text = keyLabel(k) + " is already used by " + labelOf(users.front()) + ". Press another key.";
      // capture_ stays set, so the row goes on waiting for another key.
      return;
    }
    std::vector<eng::Key>* keys = keysOf(b, e.id);
    if (!keys) return;
    // Only the first key is replaced: "W / Up arrow" with Z pressed becomes "Z / Up arrow".
    if (keys->empty())
      keys->push_back(k);
    else
      (*keys)[0] = k;
    // Must come before commitBindings, which stores what the input holds.
    b.applyTo(world().input());
    commitBindings();
    if (Message) Message->text = e.label + ": " + keyLabel(k);
    // Cleared before refresh, so the row shows its new key and not the prompt.
    capture_ = -1;
    resumeNavigator_ = true;
    refresh();
    return;
  }
}

// Rebind is registered along with the other handlers, though the rows made in buildRows call it
// through their own listeners.
void OptionsMenu::describe(eng::Describe<OptionsMenu>& d) {
  d.field("MusicSlider", &OptionsMenu::MusicSlider)
      .field("EffectsSlider", &OptionsMenu::EffectsSlider)
      .field("FullscreenText", &OptionsMenu::FullscreenText)
      .field("UiScaleText", &OptionsMenu::UiScaleText)
      .field("GraphicsText", &OptionsMenu::GraphicsText)
      .field("RenderScaleText", &OptionsMenu::RenderScaleText)
      .field("BindingRowTemplate", &OptionsMenu::BindingRowTemplate)
      .field("BindingList", &OptionsMenu::BindingList)
      .field("Message", &OptionsMenu::Message)
      .field("Navigator", &OptionsMenu::Navigator)
      .field("PageText", &OptionsMenu::PageText)
      .field("PageButton", &OptionsMenu::PageButton)
      .method("NextPage", &OptionsMenu::NextPage)
      .method("OnMusicChanged", &OptionsMenu::OnMusicChanged)
      .method("OnEffectsChanged", &OptionsMenu::OnEffectsChanged)
      .method("ToggleFullscreen", &OptionsMenu::ToggleFullscreen)
      .method("ToggleGraphics", &OptionsMenu::ToggleGraphics)
      .method("CycleRenderScale", &OptionsMenu::CycleRenderScale)
      .method("UiScaleUp", &OptionsMenu::UiScaleUp)
      .method("UiScaleDown", &OptionsMenu::UiScaleDown)
      .method("ResetBindings", &OptionsMenu::ResetBindings)
      .method("Rebind", &OptionsMenu::Rebind);
}

}  // namespace game
