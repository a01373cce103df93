// A place in a level where the excavator's bucket has work: a heap to dig a load from, or a
// skip to empty it into. While the bucket is worked inside a heap the load appears in it
// (GameManager.inHand); while the bucket is over a skip, GameManager.At_location holds, so
// tipping the bucket there empties it (ExcavatorControls does the emptying).
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"

namespace game {

class ExcavatorControls;

/// Dig or unload spot for the excavator's bucket.
class WorkSpot : public eng::Behaviour {
 public:
  bool unloading = false;  ///< false: a heap that fills the bucket; true: the place where it is emptied
  float radius = 2.5f;     ///< metres, horizontal distance from this object within which the bucket counts
  float height = 2;        ///< metres above this object under which the bucket counts

  /// True while the excavator's bucket is inside this spot.
  bool bucketInside() const { return inside_; }

  void update() override;
  void onDisable() override;
  static void describe(eng::Describe<WorkSpot>& d);

 private:
  eng::Ref<ExcavatorControls> excavator_;
  bool inside_ = false;
};

}  // namespace game
