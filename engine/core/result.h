// Loader and engine errors are values: a Result holds either a value or a message that names
// the file, the place and what was expected.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "engine/core/assert.h"

namespace eng {

/// The error half of a Result.
struct Error {
  std::string message;
};

/// A value or an error message. Dropping one unread is a compile warning.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}
  Result(Error e) : error_(std::move(e.message)) {}
  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  T& value() {
    ENG_ASSERT(ok(), "Result::value() on an error");
    return *value_;
  }
  const T& value() const {
    ENG_ASSERT(ok(), "Result::value() on an error");
    return *value_;
  }
  T* operator->() { return &value(); }
  T& operator*() { return value(); }
  const std::string& error() const { return error_; }

 private:
  std::optional<T> value_;
  std::string error_;
};

/// A Result without a value. Dropping one unread is a compile warning: write (void) where
/// a failure may really be ignored.
class [[nodiscard]] Status {
 public:
  Status() = default;
  Status(Error e) : error_(std::move(e.message)), failed_(true) {}
  static Status success() { return {}; }
  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  const std::string& error() const { return error_; }

 private:
  std::string error_;
  bool failed_ = false;
};

}  // namespace eng
