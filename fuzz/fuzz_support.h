// Shared set-up of the fuzz targets: quiet logging, the shipped assets as the assets folder
// (scenes use its prefabs) and a private temporary folder for readers that take a file.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"
#include "engine/scene/asset_database.h"

namespace fuzz {

inline void quiet() {
  static bool done = [] {
    eng::Log::setEcho(false);
    eng::AssetDatabase::setRoot(ROBODIG_SOURCE_ASSETS);
    return true;
  }();
  (void)done;
  eng::Log::clear();
}

/// A folder of this fuzz process's own, made once.
inline const std::string& scratch() {
  static std::string dir = [] {
    char tmpl[] = "/tmp/robodig-fuzz-XXXXXX";
    const char* d = ::mkdtemp(tmpl);
    return std::string(d ? d : "/tmp");
  }();
  return dir;
}

/// Writes the bytes to `path`; false when it cannot.
inline bool writeFile(const std::string& path, const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}

}  // namespace fuzz
