// The preferences store: the input is the store file (then its backup) of a save folder;
// reading it and saving over it never crash, whatever the file holds.
#include <filesystem>
#include <string>

#include "engine/core/process.h"
#include "engine/services/player_prefs.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet();
  const std::string dir = fuzz::scratch() + "/prefs";
  for (const char* name : {"prefs.json", "prefs.json.bak"}) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    if (!fuzz::writeFile(dir + "/" + name, data, size)) return 0;
    eng::PlayerPrefs::setDirectory(dir);
    (void)eng::PlayerPrefs::getInt("coins", 0);
    (void)eng::PlayerPrefs::getString("name", "");
    eng::PlayerPrefs::setInt("coins", 7);
    (void)eng::PlayerPrefs::save();
  }
  eng::PlayerPrefs::setDirectory(dir);
  return 0;
}
