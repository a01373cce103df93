// The surface textures of 3D materials, gathered as the layers of one texture array so that
// every mesh of a primitive is still drawn in one instanced call whatever textures its
// instances use. Each texture is loaded once by asset path and brought to kSide x kSide
// texels (other sizes are resampled); the renderer uploads the layers it has not yet seen.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

/// Material textures by layer.
class MaterialAtlas {
 public:
  static constexpr int kSide = 256;       ///< texels per side of every layer
  static constexpr int kMaxLayers = 16;   ///< distinct textures one run can draw

  /// The layer of the texture at `assetPath`, loaded on first use; -1 for "" and for a
  /// texture that cannot be used (missing, undecodable, or past kMaxLayers), which is
  /// reported once with its path and reason and then drawn as plain colour.
  int layerOf(const std::string& assetPath);
  /// Layers added since the last call, in order.
  std::vector<int> takeNew();
  /// RGBA8 texels of a layer, kSide * kSide * 4 bytes, first row at the top.
  const std::vector<uint8_t>& pixels(int layer) const { return layers_[size_t(layer)]; }
  int layerCount() const { return int(layers_.size()); }

  /// Nearest-texel resampling of `rgba` (w x h) to kSide x kSide; the texture wraps, so
  /// each output texel takes the source texel under its centre.
  static std::vector<uint8_t> resample(const std::vector<uint8_t>& rgba, int w, int h);

 private:
  std::unordered_map<std::string, int> byPath_;
  std::vector<std::vector<uint8_t>> layers_;
  std::vector<int> fresh_;
};

}  // namespace eng
