#include "shell/options_menu.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/scene/asset_database.h"
#include "engine/services/player_settings.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"

namespace game {

ENG_REGISTER(OptionsMenu);

namespace {

// The menu keys stay fixed, so that a player can always find the way back.
bool listed(const std::string& id) { return id != "button Submit" && id != "button Cancel"; }

std::string keyLabel(eng::Key k) {
  static const std::map<eng::Key, std::string> names = {
      {eng::Key::Mouse0, "Left mouse"},       {eng::Key::Mouse1, "Right mouse"},
      {eng::Key::Mouse2, "Middle mouse"},     {eng::Key::LeftArrow, "Left arrow"},
      {eng::Key::RightArrow, "Right arrow"},  {eng::Key::UpArrow, "Up arrow"},
      {eng::Key::DownArrow, "Down arrow"},    {eng::Key::LeftShift, "Left Shift"},
      {eng::Key::RightShift, "Right Shift"},  {eng::Key::LeftControl, "Left Ctrl"},
      {eng::Key::RightControl, "Right Ctrl"}, {eng::Key::LeftAlt, "Left Alt"},
      {eng::Key::RightAlt, "Right Alt"},      {eng::Key::JoystickButton0, "Pad A"},
      {eng::Key::JoystickButton1, "Pad B"},   {eng::Key::JoystickButton2, "Pad X"},
      {eng::Key::JoystickButton3, "Pad Y"},   {eng::Key::Return, "Enter"}};
  if (auto it = names.find(k); it != names.end()) return it->second;
  std::string n(eng::keyName(k));
  if (n.rfind("Alpha", 0) == 0) return n.substr(5);
  return n;
}

std::string keysText(const std::vector<eng::Key>& keys) {
  std::string s;
  for (eng::Key k : keys) s += (s.empty() ? "" : " / ") + keyLabel(k);
  return s.empty() ? "(none)" : s;
}

template <class T>
T* child(eng::GameObject& go, const char* path) {
  eng::Transform* t = go.transform().find(path);
  return t ? t->gameObject().get<T>() : nullptr;
}

}  // namespace

std::string OptionsMenu::labelOf(const std::string& id) {
  static const std::map<std::string, std::string> names = {{"axis Horizontal-", "Move left"},
                                                           {"axis Horizontal+", "Move right"},
                                                           {"axis Vertical-", "Move back"},
                                                           {"axis Vertical+", "Move forward"},
                                                           {"button Jump", "Jump"},
                                                           {"button Fire", "Fire"},
                                                           {"button Fire1", "Fire (launcher)"},
                                                           {"button Diagnostics", "Diagnostics overlay"}};
  if (auto it = names.find(id); it != names.end()) return it->second;
  // The excavator's levers: "axis ExcElbow+" reads "Excavator elbow +".
  if (id.rfind("axis Exc", 0) == 0 && id.size() > 9) {
    std::string part = id.substr(8, id.size() - 9);
    for (char& c : part) c = char(std::tolower(static_cast<unsigned char>(c)));
    return "Excavator " + part + " " + id.back();
  }
  const size_t sp = id.find(' ');
  return sp == std::string::npos ? id : id.substr(sp + 1);
}

std::vector<eng::Key>* OptionsMenu::keysOf(eng::InputBindings& b, const std::string& id) const {
  if (id.rfind("axis ", 0) == 0) {
    std::string name = id.substr(5, id.size() - 6);
    auto it = b.axes.find(name);
    if (it == b.axes.end()) return nullptr;
    return id.back() == '-' ? &it->second.negative : &it->second.positive;
  }
  auto it = b.buttons.find(id.substr(7));
  return it == b.buttons.end() ? nullptr : &it->second;
}

void OptionsMenu::start() {
  if (!Navigator) Navigator = world().findObjectOfType<MenuNavigator>();
  buildRows();
  refresh();
}

void OptionsMenu::onEnable() {
  if (!entries_.empty()) refresh();
}

void OptionsMenu::buildRows() {
  eng::InputBindings b = eng::InputBindings::of(world().input());
  entries_.clear();
  for (const auto& [name, keys] : b.axes) {
    if (keys.negative.empty() && keys.positive.empty()) continue;
    entries_.push_back({"axis " + name + "+", ""});
    entries_.push_back({"axis " + name + "-", ""});
  }
  for (const auto& [name, keys] : b.buttons)
    if (listed("button " + name)) entries_.push_back({"button " + name, ""});
  for (Entry& e : entries_) e.label = labelOf(e.id);
  // Movement first, as players read a controls list; other works' controls follow.
  static const std::vector<std::string> order = {"axis Vertical+",   "axis Vertical-",    "axis Horizontal-",
                                                 "axis Horizontal+", "button Jump",       "button Fire",
                                                 "button Fire1",     "button Diagnostics"};
  auto rank = [](const Entry& e) {
    auto it = std::find(order.begin(), order.end(), e.id);
    return it == order.end() ? order.size() : size_t(it - order.begin());
  };
  std::stable_sort(entries_.begin(), entries_.end(), [&](const Entry& a, const Entry& b) { return rank(a) < rank(b); });
  if (!BindingRowTemplate || !BindingList) return;
  const int n = int(entries_.size());
  // Rows stay large enough to touch: a long list is shown a page at a time.
  const int perColumn = kRowsPerPage;
  const float width = 1.f;
  eng::Ref<OptionsMenu> self(this);
  for (int i = 0; i < n; ++i) {
    eng::GameObject* row = world().instantiate(*BindingRowTemplate, BindingList.get());
    if (!row) continue;
    row->name = "Row" + std::to_string(i);
    const int col = 0, r = i % perColumn;
    if (auto* rt = row->get<eng::RectTransform>()) {
      rt->anchorMin = {width * float(col), 1 - float(r + 1) / float(perColumn)};
      rt->anchorMax = {width * float(col) + width, 1 - float(r) / float(perColumn)};
      rt->pivot = {0.5f, 0.5f};
      rt->anchoredPosition = {0, 0};
      rt->sizeDelta = {-16, -8};
    }
    if (auto* t = child<eng::Text>(*row, "Name")) t->text = entries_[size_t(i)].label;
    if (auto* btn = child<eng::Button>(*row, "Key"))
      btn->onClick.addListener([self, i] {
        if (self) self->Rebind(i);
      });
    row->setActive(i / kRowsPerPage == page_);
    rows_.emplace_back(row);
  }
}

int OptionsMenu::pages() const { return std::max(1, (int(entries_.size()) + kRowsPerPage - 1) / kRowsPerPage); }

void OptionsMenu::NextPage() {
  if (capture_ >= 0) return;
  page_ = (page_ + 1) % pages();
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i]) rows_[i]->setActive(int(i) / kRowsPerPage == page_);
  refresh();
}

void OptionsMenu::refresh() {
  if (PageText) PageText->text = "Page " + std::to_string(page_ + 1) + " / " + std::to_string(pages());
  if (PageButton) PageButton->setActive(pages() > 1);
  const eng::PlayerSettingsValues& v = eng::PlayerSettings::values();
  if (MusicSlider) MusicSlider->setValueWithoutNotify(v.musicVolume);
  if (EffectsSlider) EffectsSlider->setValueWithoutNotify(v.effectsVolume);
  if (FullscreenText) FullscreenText->text = std::string("Fullscreen: ") + (v.fullscreen ? "On" : "Off");
  if (GraphicsText) GraphicsText->text = std::string("Graphics: ") + (v.highQuality ? "High" : "Low");
  if (UiScaleText) UiScaleText->text = std::to_string(int(std::lround(v.uiScale * 100))) + "%";
  eng::InputBindings b = eng::InputBindings::of(world().input());
  for (size_t i = 0; i < rows_.size() && i < entries_.size(); ++i) {
    if (!rows_[i]) continue;
    std::vector<eng::Key>* keys = keysOf(b, entries_[i].id);
    if (auto* t = child<eng::Text>(*rows_[i], "Key/Label"))
      t->text = int(i) == capture_ ? "Press a key..." : keys ? keysText(*keys) : "(none)";
  }
}

void OptionsMenu::OnMusicChanged(float v) {
  eng::PlayerSettingsValues s = eng::PlayerSettings::values();
  s.musicVolume = v;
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

void OptionsMenu::UiScaleUp() {
  eng::PlayerSettingsValues s = eng::PlayerSettings::values();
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

void OptionsMenu::commitBindings() {
  eng::PlayerSettingsValues s = eng::PlayerSettings::values();
  s.bindings = eng::InputBindings::of(world().input()).toJson();
  eng::PlayerSettings::change(s);
}

void OptionsMenu::ResetBindings() {
  const std::string file = "input.json";
  eng::Result<std::string> text = eng::AssetDatabase::readText(file);
  nlohmann::json j = text ? nlohmann::json::parse(text.value(), nullptr, false) : nlohmann::json();
  eng::InputBindings b;
  std::string error;
  if (j.is_discarded() || !eng::InputBindings::fromJson(j, file, b, error)) {
    eng::logError("OptionsMenu: cannot read the game's controls: " + (error.empty() ? file : error));
    return;
  }
  b.applyTo(world().input());
  eng::PlayerSettingsValues s = eng::PlayerSettings::values();
  s.bindings = nullptr;
  eng::PlayerSettings::change(s);
  if (Message) Message->text = "Controls reset to the game's own.";
  refresh();
}

void OptionsMenu::Rebind(int row) {
  if (row < 0 || row >= int(entries_.size())) return;
  capture_ = row;
  captureFrame_ = world().time().frameCount;
  if (Navigator) Navigator->setEnabled(false);
  if (Message) Message->text = "Press a key for " + entries_[size_t(row)].label + " (Escape cancels)";
  refresh();
}

void OptionsMenu::update() {
  if (resumeNavigator_) {
    resumeNavigator_ = false;
    if (Navigator) Navigator->setEnabled(true);
  }
  if (capture_ < 0 || world().time().frameCount <= captureFrame_) return;
  const eng::Input& in = world().input();
  const Entry& e = entries_[size_t(capture_)];
  if (in.getKeyDown(eng::Key::Escape)) {
    capture_ = -1;
    resumeNavigator_ = true;
    if (Message) Message->text = "";
    refresh();
    return;
  }
  for (int i = 1; i < int(eng::Key::Count); ++i) {
    const eng::Key k = eng::Key(i);
    if (!in.getKeyDown(k)) continue;
    eng::InputBindings b = eng::InputBindings::of(in);
    std::vector<std::string> users = b.usersOf(k);
    users.erase(std::remove(users.begin(), users.end(), e.id), users.end());
    // Name the user listed first (a key can serve several forms, W walks and gives the jet thrust).
    auto listedAt = [&](const std::string& id) {
      auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& x) { return x.id == id; });
      return size_t(it - entries_.begin());
    };
    std::stable_sort(users.begin(), users.end(),
                     [&](const std::string& a, const std::string& b) { return listedAt(a) < listedAt(b); });
    if (!users.empty()) {
      if (Message)
        Message->text = keyLabel(k) + " is already used by " + labelOf(users.front()) + ". Press another key.";
      return;
    }
    std::vector<eng::Key>* keys = keysOf(b, e.id);
    if (!keys) return;
    if (keys->empty())
      keys->push_back(k);
    else
      (*keys)[0] = k;
    b.applyTo(world().input());
    commitBindings();
    if (Message) Message->text = e.label + ": " + keyLabel(k);
    capture_ = -1;
    resumeNavigator_ = true;
    refresh();
    return;
  }
}

void OptionsMenu::describe(eng::Describe<OptionsMenu>& d) {
  d.field("MusicSlider", &OptionsMenu::MusicSlider)
      .field("EffectsSlider", &OptionsMenu::EffectsSlider)
      .field("FullscreenText", &OptionsMenu::FullscreenText)
      .field("UiScaleText", &OptionsMenu::UiScaleText)
      .field("GraphicsText", &OptionsMenu::GraphicsText)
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
      .method("UiScaleUp", &OptionsMenu::UiScaleUp)
      .method("UiScaleDown", &OptionsMenu::UiScaleDown)
      .method("ResetBindings", &OptionsMenu::ResetBindings)
      .method("Rebind", &OptionsMenu::Rebind);
}

}  // namespace game
