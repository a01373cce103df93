// The coin store: items bought with the saved coin total and a list of coin packs. Buying an
// item spends its price through Preferences (saved at once) and shows the purchase message,
// or shows the not-enough-coins message and changes nothing; what the item gives is kept by
// StoreGrants. A coin-pack button only refreshes the coin text.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace game {

/// An item bought with coins.
struct VirtualItem {
  std::string Name;                  ///< shown on the entry
  int ItemID = 0;                    ///< 1-based position in VirtualItems
  std::string ItemKey;               ///< what the item grants (see StoreGrants)
  int Price = 0;                     ///< coins
  int AmountToGive = 0;              ///< how much of ItemKey one purchase grants
  eng::Asset<eng::Texture> Icon;     ///< shown on the entry
  eng::Ref<eng::Button> ItemButton;  ///< the entry's button ("Name", "Price", "Icon" children)

  static void describe(eng::Describe<VirtualItem>& d);
};

/// A coin pack (money price shown as written).
struct CurrencyItem {
  std::string Name;
  int ItemID = 0;
  std::string ItemKey;
  std::string Price;
  eng::Asset<eng::Texture> Icon;
  eng::Ref<eng::Button> ItemButton;

  static void describe(eng::Describe<CurrencyItem>& d);
};

/// Component on the store panel.
class StoreManager : public eng::Behaviour {
 public:
  std::vector<VirtualItem> VirtualItems;
  std::vector<CurrencyItem> CurrencyItems;
  std::vector<eng::Ref<eng::GameObject>> MessageDialogue;  ///< 0: purchase done, 1: not enough coins
  eng::Ref<eng::Text> Coins;                               ///< shows the coin total

  void start() override;
  /// Fills every entry's "Name", "Price" and "Icon" and wires its button.
  void InitializeStore();
  /// Coins text := the saved coin total.
  void UpdateCoins();
  /// Buys the item at 1-based position id.
  void PurchaseVirtualItem(int id);
  /// True when the saved coin total is at least amount.
  bool CoinsCheck(int amount);

  static void describe(eng::Describe<StoreManager>& d);
};

}  // namespace game
