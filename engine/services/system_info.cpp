/*
 * Answers device queries from one process-wide State. The processor and memory getters read their
 * /proc file on first use, pass the text to a parser and keep the result; the parsers touch no
 * state, so they work on any text. The graphics getters return whatever setGraphicsDevice stored
 * last.
 */
#include "engine/services/system_info.h"

#include <optional>
#include <thread>

#include "engine/core/file_io.h"
#include "engine/core/lines.h"
#include "engine/core/process.h"

namespace eng {
namespace {

// An empty optional means "not read yet", which keeps a cached 0 for memory distinct from no
// reading.
struct State {
  std::optional<std::string> processor;
  std::optional<int> memory;
  std::string gpu = "Null Device";
  int gpuMemory = 0;
};

State& state() { return processObject<State>(); }

// A failed read becomes empty text, which the parsers treat like a file without the key.
std::string readFile(const char* path) {
  Result<std::string> text = readTextFile(path);
  return text ? text.value() : std::string();
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The value after "key :" on the first line that starts with key, or nothing.
std::optional<std::string_view> valueOf(std::string_view text, std::string_view key) {
  for (std::string_view line : splitLines(text)) {
    if (line.substr(0, key.size()) != key) continue;
    size_t colon = line.find(':');
    // The prefix test alone would let "Processor revision : 4" answer for "Processor", so the
    // whole trimmed name must match.
    if (colon == std::string_view::npos || trim(line.substr(0, colon)) != key) continue;
    return trim(line.substr(colon + 1));
  }
  return std::nullopt;
}

}  // namespace

std::string SystemInfo::parseProcessorType(std::string_view cpuinfo) {
  // x86 names the model; ARM kernels often give only "Hardware" or "Processor".
  for (std::string_view key : {"model name", "Hardware", "Processor", "cpu model"})
    if (auto v = valueOf(cpuinfo, key); v && !v->empty()) return std::string(*v);
  return {};
}

int SystemInfo::parseMemoryMB(std::string_view meminfo) {
  auto v = valueOf(meminfo, "MemTotal");
  if (!v) return 0;
  long long kb = 0;
  // Reading stops at the first non-digit, which drops the unit: "16384256 kB" gives 16384256, then
  // 16000 MB.
  for (char c : *v) {
    if (c < '0' || c > '9') break;
    kb = kb * 10 + (c - '0');
    // Checked per digit, so kb cannot overflow and the MB result fits an int.
    if (kb > (1LL << 40)) return 0;
  }
  return int(kb / 1024);
}

const std::string& SystemInfo::processorType() {
  auto& s = state();
  if (!s.processor) {
    std::string p = parseProcessorType(readFile("/proc/cpuinfo"));
    s.processor = p.empty() ? "Unknown Processor" : p;
  }
  return *s.processor;
}

int SystemInfo::processorCount() {
  unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : int(n);
}

int SystemInfo::systemMemorySize() {
  auto& s = state();
  // An unknown size is cached as 0 too, so the file is not read again on later calls.
  if (!s.memory) s.memory = parseMemoryMB(readFile("/proc/meminfo"));
  return *s.memory;
}

const std::string& SystemInfo::graphicsDeviceName() { return state().gpu; }
int SystemInfo::graphicsMemorySize() { return state().gpuMemory; }
void SystemInfo::setGraphicsDevice(std::string name, int memoryMB) {
  state().gpu = std::move(name);
  state().gpuMemory = memoryMB < 0 ? 0 : memoryMB;
}

}  // namespace eng
