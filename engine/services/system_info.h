// What the device is: processor, core count, memory and graphics device, for the diagnostics
// overlay. Processor and memory are read from /proc once; the graphics device is set by the
// platform when it creates its renderer ("Null Device" and 0 MB in headless runs).
#pragma once

#include <string>
#include <string_view>

namespace eng {

/// Static device information; eng::resetProcess() forgets the cached readings.
class SystemInfo {
 public:
  /// Processor model ("model name" of /proc/cpuinfo), or "Unknown Processor".
  static const std::string& processorType();
  /// Logical processors (std::thread::hardware_concurrency), at least 1.
  static int processorCount();
  /// Physical memory in MB (MemTotal of /proc/meminfo), 0 when unknown.
  static int systemMemorySize();
  static const std::string& graphicsDeviceName();
  /// Graphics memory in MB.
  static int graphicsMemorySize();
  /// Called by the platform once its renderer exists.
  static void setGraphicsDevice(std::string name, int memoryMB);

  /// The processor model in a /proc/cpuinfo text; empty when it has none.
  static std::string parseProcessorType(std::string_view cpuinfo);
  /// MemTotal of a /proc/meminfo text in MB; 0 when it has none.
  static int parseMemoryMB(std::string_view meminfo);
};

}  // namespace eng
