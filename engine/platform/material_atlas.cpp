/*
 * Turns texture paths into layer numbers and keeps each layer's texels on the CPU for the renderer
 * to fetch. layerOf() fills layers_ and sources_ in step, so one index serves both; copy() queues
 * the layer in fresh_, which takeNew() empties. Call refresh() before takeNew() for edits to reach
 * the same upload.
 */
#include "engine/platform/material_atlas.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/texture.h"
#include "engine/scene/asset_database.h"

namespace eng {

namespace {
bool holdsPixels(const Texture& tex) {
  // The sides are checked before the casts, as a negative int would become a huge size_t.
  return tex.width > 0 && tex.height > 0 && tex.pixels.size() >= size_t(tex.width) * size_t(tex.height) * 4;
}
}  // namespace

std::vector<uint8_t> MaterialAtlas::resample(const std::vector<uint8_t>& rgba, int w, int h) {
  std::vector<uint8_t> out(size_t(kSide) * kSide * 4);
  for (int y = 0; y < kSide; ++y) {
    // Samples at the texel's centre: with h = 512, y = 0 reads row 1 and y = 255 reads row 511.
    // The result stays below h, so no row past the end is read.
    const size_t sy = size_t((int64_t(y) * 2 + 1) * h / (2 * kSide));
    for (int x = 0; x < kSide; ++x) {
      const size_t sx = size_t((int64_t(x) * 2 + 1) * w / (2 * kSide));
      for (int c = 0; c < 4; ++c) out[(size_t(y) * kSide + size_t(x)) * 4 + size_t(c)] = rgba[(sy * size_t(w) + sx) * 4 + size_t(c)];
    }
  }
  return out;
}

int MaterialAtlas::layerOf(const std::string& assetPath) {
  if (assetPath.empty()) return -1;
  if (auto it = byPath_.find(assetPath); it != byPath_.end()) return it->second;
  int& layer = byPath_[assetPath];
  // Stored before the checks below, so a path that fails is remembered and neither loaded nor
  // logged again.
  layer = -1;
  if (int(layers_.size()) >= kMaxLayers) {
    logError("renderer: material texture " + assetPath + " is not drawn: more than " +
             std::to_string(kMaxLayers) + " material textures are in use");
    return -1;
  }
  auto t = AssetDatabase::load<Texture>(assetPath);
  if (!t) {
    logError("renderer: material texture " + assetPath + " is not drawn: " + t.error());
    return -1;
  }
  const Texture& tex = *t.value().get();
  if (!holdsPixels(tex)) {
    logError("renderer: material texture " + assetPath + " is not drawn: it holds no pixels");
    return -1;
  }
  layer = int(layers_.size());
  layers_.emplace_back();
  sources_.push_back({assetPath, t.value().ptr, tex.revision});
  copy(layer, tex);
  return layer;
}

void MaterialAtlas::copy(int layer, const Texture& tex) {
  layers_[size_t(layer)] = tex.width == kSide && tex.height == kSide ? tex.pixels
                                                                    : resample(tex.pixels, tex.width, tex.height);
  // A layer changed twice before takeNew() is queued once.
  if (std::find(fresh_.begin(), fresh_.end(), layer) == fresh_.end()) fresh_.push_back(layer);
}

void MaterialAtlas::refresh() {
  for (size_t i = 0; i < sources_.size(); ++i) {
    Source& src = sources_[i];
    // Every frame: only a look in the cache, unless a scene rebuild cleared it.
    std::shared_ptr<Texture> now = std::static_pointer_cast<Texture>(AssetDatabase::cached(src.path, typeid(Texture)));
    if (now == src.texture && now->revision == src.revision) continue;
    if (!now) {
      auto loaded = AssetDatabase::load<Texture>(src.path);
      // The source record stays as it was, so the next call tries again.
      if (!loaded) continue;
      now = loaded.value().ptr;
    }
    if (!holdsPixels(*now)) continue;
    // The cache read the file again after a clear: the same pixels need no new upload.
    const bool same = now != src.texture && now->width == src.texture->width && now->height == src.texture->height &&
                      now->pixels == src.texture->pixels;
    // Recorded even when the pixels match, so the next call takes the early exit above.
    src.texture = now;
    src.revision = src.texture->revision;
    if (!same) copy(int(i), *src.texture);
  }
}

std::vector<int> MaterialAtlas::takeNew() {
  std::vector<int> out;
  out.swap(fresh_);
  return out;
}

}  // namespace eng
