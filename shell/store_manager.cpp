/*
 * Fills the store's entries from the item lists and handles their clicks. A click on an item
 * passes its ItemID to PurchaseVirtualItem, which checks the id, the item key and the coins before
 * it changes anything. Coins are read from and written to Preferences, and the coin text is
 * redrawn from there.
 */
#include "shell/store_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "shell/store_grants.h"
#include "state/preferences.h"

namespace game {

ENG_REGISTER(StoreManager);

namespace {

// Gives nullptr when the entry has no child of that name, so fillEntry skips parts an entry lacks.
template <class T>
T* childComponent(eng::Button& b, const char* name) {
  eng::Transform* t = b.gameObject().transform().find(name);
  return t ? t->gameObject().get<T>() : nullptr;
}

// The price comes as text because coin packs carry a written price, while the caller converts an
// item's coin price.
void fillEntry(eng::Button& b, const std::string& name, const std::string& price,
               const eng::Asset<eng::Texture>& icon) {
  if (auto* t = childComponent<eng::Text>(b, "Name")) t->text = name;
  if (auto* t = childComponent<eng::Text>(b, "Price")) t->text = price;
  // An entry drawn in the scene keeps its own icon when the record names none.
  if (auto* i = childComponent<eng::Image>(b, "Icon"); i && icon) i->sprite = icon;
}

}  // namespace

void VirtualItem::describe(eng::Describe<VirtualItem>& d) {
  d.field("Name", &VirtualItem::Name)
      .field("ItemID", &VirtualItem::ItemID)
      .field("ItemKey", &VirtualItem::ItemKey)
      .field("Price", &VirtualItem::Price)
      .field("AmountToGive", &VirtualItem::AmountToGive)
      .field("Icon", &VirtualItem::Icon)
      .field("ItemButton", &VirtualItem::ItemButton);
}

void CurrencyItem::describe(eng::Describe<CurrencyItem>& d) {
  d.field("Name", &CurrencyItem::Name)
      .field("ItemID", &CurrencyItem::ItemID)
      .field("ItemKey", &CurrencyItem::ItemKey)
      .field("Price", &CurrencyItem::Price)
      .field("Icon", &CurrencyItem::Icon)
      .field("ItemButton", &CurrencyItem::ItemButton);
}

void StoreManager::start() {
  InitializeStore();
  UpdateCoins();
}

// Run this once per set of buttons: each call adds listeners, and a second one would make a single
// click buy twice.
void StoreManager::InitializeStore() {
  eng::Ref<StoreManager> self(this);
  for (const VirtualItem& item : VirtualItems) {
    if (!item.ItemButton) continue;
    fillEntry(*item.ItemButton, item.Name, std::to_string(item.Price), item.Icon);
    // The listener keeps a copy of the id, not a reference into VirtualItems. PurchaseVirtualItem
    // uses it as a position, so the third item must have ItemID 3.
    const int id = item.ItemID;
    item.ItemButton->onClick.addListener([self, id] {
      if (self) self->PurchaseVirtualItem(id);
    });
  }
  for (const CurrencyItem& item : CurrencyItems) {
    if (!item.ItemButton) continue;
    fillEntry(*item.ItemButton, item.Name, item.Price, item.Icon);
    item.ItemButton->onClick.addListener([self] {
      if (self) self->UpdateCoins();
    });
  }
}

void StoreManager::UpdateCoins() {
  if (Coins) Coins->text = std::to_string(Preferences::Instance().Coins());
}

// A total equal to the amount is enough, so the last coins can be spent.
bool StoreManager::CoinsCheck(int amount) { return Preferences::Instance().Coins() >= amount; }

void StoreManager::PurchaseVirtualItem(int id) {
  if (id < 1 || id > int(VirtualItems.size())) {
    eng::logError("StoreManager: no item with id " + std::to_string(id));
    return;
  }
  // Ids count from 1, so id 1 is element 0; the range test above makes the index valid.
  const VirtualItem& item = VirtualItems[size_t(id - 1)];
  if (!StoreGrants::knows(item.ItemKey)) {
    // Coins are never taken for something the game cannot give.
    eng::logError("StoreManager: item \"" + item.Name + "\" grants the unknown \"" + item.ItemKey + "\"; not sold");
    return;
  }
  // A message that is not set up is skipped, and the purchase goes on without it.
  auto show = [this](size_t k) {
    if (k < MessageDialogue.size() && MessageDialogue[k]) MessageDialogue[k]->setActive(true);
  };
  if (!CoinsCheck(item.Price)) {
    show(1);
    return;
  }
  Preferences& prefs = Preferences::Instance();
  // What was paid for is kept before the coins go, so no purchase is ever lost between two saves.
  StoreGrants::add(item.ItemKey, item.AmountToGive);
  // CoinsCheck has passed, so the result is not negative: 120 coins less a price of 100 leave 20.
  // Saving the coins also writes out the grant added just before.
  prefs.Coins(prefs.Coins() - item.Price);
  show(0);
  // Comes after the new total is stored, because the text is read back from Preferences.
  UpdateCoins();
}

void StoreManager::describe(eng::Describe<StoreManager>& d) {
  d.field("VirtualItems", &StoreManager::VirtualItems)
      .field("CurrencyItems", &StoreManager::CurrencyItems)
      .field("MessageDialogue", &StoreManager::MessageDialogue)
      .field("Coins", &StoreManager::Coins)
      .method("InitializeStore", &StoreManager::InitializeStore)
      .method("UpdateCoins", &StoreManager::UpdateCoins)
      .method("PurchaseVirtualItem", &StoreManager::PurchaseVirtualItem);
}

}  // namespace game
