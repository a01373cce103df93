// The JSON side of reflection, for code that reads, writes or builds JSON values: the JSON
// library itself (eng::Json), the helpers the value codecs share and a value's JSON through
// its codec. A type that only describes and registers itself needs reflect.h alone.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/reflect.h"

namespace eng {
namespace detail {
/// "a string", "a list", "a whole number", ... for error messages.
std::string kindOf(const Json& v);
/// "<ptr>: expected <expected>, got <kind of v>".
Status typeError(const std::string& ptr, std::string_view expected, const Json& v);
Status readFloats(const Json& v, float* out, int n, const std::string& ptr, std::string_view what);
/// A list of numbers, whole ones (to float precision) written whole.
Json floats(const float* v, int n);
}  // namespace detail

/// A value as JSON, as its field would be written.
template <class V>
Json toJson(const V& v, WriteContext& ctx) {
  Json out;
  Codec<V>::write(v, ctx, out);
  return out;
}

}  // namespace eng
