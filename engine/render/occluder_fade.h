// Keeps a target in view of a camera: whatever stands between the camera on this object and
// the target is drawn see-through, by a screen-door pattern that drops a share of its pixels
// (no sorting, and cheap on a rasteriser that runs on the CPU). Each frame, after the camera
// rigs have moved, every opaque MeshRenderer whose box (thickened by `radius`) cuts the line
// from the camera to the middle of the target's meshes fades out over `fadeTime`, and fades
// back in once it no longer does. Never faded: the target and what hangs under it, ground
// (heightfields and ground planes), water and translucent surfaces, particle effects (not
// meshes) and anything tagged, or under an object tagged, with one of `keepTags`.
// The renderer asks the rendering camera's component how see-through each mesh is; runs
// without a window draw nothing and fade nothing.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/core/transform.h"

namespace eng {

class MeshRenderer;
class Camera;

/// Fades what hides `target` from the camera it sits beside.
class OccluderFade : public Component {
 public:
  Ref<Transform> target;  ///< what must stay in view; empty: nothing fades
  float radius = 0.75f;   ///< metres: half the thickness of the line of sight
  float opacity = 0.3f;   ///< share of its pixels a fully faded mesh keeps, 0..1
  float fadeTime = 0.2f;  ///< seconds (real time) to fade out, and again to fade back in
  std::vector<std::string> keepTags;  ///< tags whose objects (and what hangs under them) never fade

  /// How see-through `r` is drawn: 0 solid, up to 1 − `opacity`.
  float seeThrough(const MeshRenderer& r) const;
  /// The point the line of sight aims at: the middle of the target's meshes (its position
  /// when it has none).
  Vec3 aimPoint() const;
  /// True when `r` stands between `eye` and `aim` by the rules above.
  bool hides(const MeshRenderer& r, Vec3 eye, Vec3 aim) const;
  /// The fade of the rendering camera of `world`, when it has one that is enabled.
  static const OccluderFade* forCamera(const Camera* cam);

  void lateUpdate() override;
  static void describe(Describe<OccluderFade>& d);

 private:
  bool kept(const Transform& t) const;
  std::unordered_map<ObjectId, float> amount_;  // see-through share per faded renderer
};

}  // namespace eng
