// Check that a registered component type survives writing its fields and reading them back:
// what a scene save and reload, or an instantiate, relies on. Tests call it for every
// registered type (a test binary that links the whole game covers the game's types too).
#pragma once

#include <string>
#include <vector>

#include "engine/core/reflect.h"
#include "engine/core/result.h"

namespace eng {

/// Makes two instances of `type` in a container World (no callbacks run), moves the plain
/// fields of the first away from their defaults, writes it, reads that into the second and
/// writes again; an error names the first field whose value differs, or the read that failed.
Status checkRoundTrip(const TypeInfo& type);

/// checkRoundTrip for every registered component type that can be created; one line per failure.
std::vector<std::string> checkRoundTripAll();

/// True when two JSON values match, numbers within 1e-3 (angles also 360 apart); `where`
/// receives the JSON pointer of the first difference ("" for the whole value).
bool sameJson(const Json& a, const Json& b, std::string& where, const std::string& at = "");

}  // namespace eng
