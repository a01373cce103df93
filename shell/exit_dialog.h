// The exit dialog of the main menu. Each time it opens it picks one promoted application at
// random and shows its picture; the promotion button opens that same application's store
// page. The addresses come from settings.json ("promotionPages"), one per record in order.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"

namespace game {

/// One promoted application (designer-filled).
struct Ads {
  eng::Asset<eng::Texture> _image;  ///< picture of the application
  std::string _url;                 ///< its store page; settings.json "promotionPages" entry of the same index wins
  std::string BundleId;             ///< its application id; nobody reads it

  static void describe(eng::Describe<Ads>& d);
};

/// Component on the exit dialog panel.
class ExitDialog : public eng::Behaviour {
 public:
  eng::Ref<eng::Image> _adsImage;  ///< shows the promoted application's picture
  std::vector<Ads> adsArray;       ///< the promotions to pick from

  void awake() override;
  void onEnable() override;
  /// Promotion button: opens the store page of the promotion shown.
  void OnAdsButtonClick();
  /// Index picked when the dialog last opened.
  int picked() const { return random; }

  static void describe(eng::Describe<ExitDialog>& d);

 private:
  int random = 0;
};

}  // namespace game
