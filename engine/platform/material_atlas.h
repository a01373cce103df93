// The surface textures of 3D materials, gathered as the layers of one texture array so that
// every mesh of a primitive is still drawn in one instanced call whatever textures its
// instances use. Each texture is loaded once by asset path and brought to kSide x kSide
// texels (other sizes are resampled); the renderer uploads the layers it has not yet seen.
// A texture edited while the game runs (live editing replaces its pixels, or the asset cache
// was cleared and the file is read again) is copied into its layer again by refresh().
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class Texture;

/// Material textures by layer.
class MaterialAtlas {
 public:
  static constexpr int kSide = 256;       ///< texels per side of every layer
  static constexpr int kMaxLayers = 16;   ///< distinct textures one run can draw

  /// The layer of the texture at `assetPath`, loaded on first use; -1 for "" and for a
  /// texture that cannot be used (missing, undecodable, or past kMaxLayers), which is
  /// reported once with its path and reason and then drawn as plain colour.
  int layerOf(const std::string& assetPath);
  /// Copies again every layer whose texture changed since it was copied: pixels replaced in
  /// place, or a new texture object for its path in the asset cache. Changed layers are
  /// reported by takeNew(); a texture that no longer loads keeps its last pixels.
  void refresh();
  /// Layers added (or refreshed) since the last call, in order.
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
  struct Source {
    std::string path;
    std::shared_ptr<Texture> texture;  ///< the texture the layer was copied from
    uint32_t revision = 0;             ///< its revision at that time
  };
  std::vector<Source> sources_;  ///< by layer

  void copy(int layer, const Texture& tex);
};

}  // namespace eng
