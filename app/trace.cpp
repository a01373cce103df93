/*
 * Turns log lines and direct write calls into JSON lines in a file it owns, each stamped with the
 * frame last set. A log listener feeds it from opening until destruction, while level states pass
 * through a comparison that drops repeats.
 */
#include "app/trace.h"

#include <cerrno>
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/reflect_json.h"

namespace eng::app {

Result<std::unique_ptr<Trace>> Trace::open(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return Error{"--trace: cannot write '" + path + "': " + std::strerror(errno)};
  std::unique_ptr<Trace> t(new Trace(f));
  Trace* raw = t.get();
  // Moving the unique_ptr leaves the object where it is, so the raw pointer stays good.
  raw->listener_ = Log::addListener([raw](const LogLine& l) {
    raw->write(l.error ? "error" : "log", {{"text", l.text}});
  });
  return t;
}

Trace::~Trace() {
  // Unregister before closing, or a later log line would write to a closed file.
  if (listener_ >= 0) Log::removeListener(listener_);
  std::fclose(file_);
}

void Trace::write(const std::string& type, Json fields) {
  Json j = {{"frame", frame_}, {"type", type}};
  for (auto& [k, v] : fields.items()) j[k] = v;
  std::string line = j.dump() + "\n";
  std::fwrite(line.data(), 1, line.size(), file_);
  std::fflush(file_);
}

void Trace::levelState(int level, const std::string& status) {
  if (level <= 0) {
    // No level runs: nothing to write, and the next level that starts gets its line.
    lastLevel_ = -1;
    lastStatus_.clear();
    return;
  }
  if (level == lastLevel_ && status == lastStatus_) return;
  lastLevel_ = level;
  lastStatus_ = status;
  write("level", {{"level", level}, {"result", status}});
}

}  // namespace eng::app
