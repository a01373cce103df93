/*
 * Runs the game binary through the shell and collects what it leaves behind in a ProgramRun.
 * runProgram prepares the temporary folder, blocks until the process ends, and only then reads
 * out.txt and trace.jsonl back. inspectDumps cuts the printed documents out of the output, and
 * dump and object later find one by frame and name.
 */
#include "tests/support/program_run.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/lines.h"

namespace eng::test {

namespace {
// Static, so that dump can return a reference that outlives the call.
const Json& none() {
  static const Json n;
  return n;
}
}  // namespace

const Json& ProgramRun::dump(std::string_view frameAndName) const {
  const size_t colon = frameAndName.find(':');
  // Splits at the first colon, so an object name may contain colons; the frame is compared as
  // text, so "0120" does not find frame 120.
  if (colon == std::string_view::npos) return none();
  const std::string frame(frameAndName.substr(0, colon));
  const std::string_view name = frameAndName.substr(colon + 1);
  for (const Json& d : dumps)
    if (d.is_object() && std::to_string(d.value("frame", -1)) == frame && d.contains("object") &&
        d["object"].value("name", "") == name)
      return d;
  return none();
}

const Json& ProgramRun::object(std::string_view frameAndName) const {
  const Json& d = dump(frameAndName);
  // The const operator[] needs the key to exist; dump returns only documents that have "object",
  // or null.
  return d.is_null() ? d : d["object"];
}

std::vector<Json> inspectDumps(const std::string& text) {
  std::vector<Json> out;
  std::string block;
  bool inside = false;
  for (std::string_view line : splitLines(text)) {
    if (!inside && line == "{") inside = true;
    if (!inside) continue;
    block.append(line).append("\n");
    // Nested closing braces are indented and so do not end the block; one left open at the end is
    // dropped.
    if (line == "}") {
      out.push_back(Json::parse(block, nullptr, false));
      block.clear();
      inside = false;
    }
  }
  return out;
}

ProgramRun runProgram(const std::string& binary, const std::string& args, const std::vector<std::string>& replayLines) {
  ProgramRun r;
  r.dir = std::make_unique<TempDir>("robodig-run");
  const TempDir& d = *r.dir;
  std::filesystem::create_directories(d / "save");
  std::string cmd = binary + " --headless --fresh --no-sound --save-dir " + (d / "save").string() + " --trace " +
                    (d / "trace.jsonl").string();
  if (!replayLines.empty()) {
    std::string text;
    for (const std::string& l : replayLines) text += l + "\n";
    d.write("replay.jsonl", text);
    cmd += " --replay " + (d / "replay.jsonl").string();
  }
  cmd += " " + args + " > " + (d / "out.txt").string() + " 2>&1";
  const int raw = std::system(cmd.c_str());
  r.status = (raw != -1 && WIFEXITED(raw)) ? WEXITSTATUS(raw) : -1;
  r.output = d.read("out.txt");
  const std::string trace = d.read("trace.jsonl");
  for (std::string_view line : splitLines(trace))
    if (!line.empty()) r.trace.push_back(Json::parse(line, nullptr, false));
  r.dumps = inspectDumps(r.output);
  return r;
}

}  // namespace eng::test
