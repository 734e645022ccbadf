#pragma once
// The engine's two platform errors. Handles and lists throw them; the callback guard
// (see guard.h) catches them, writes one line and lets the frame go on. Game code does
// not catch them.

#include <stdexcept>
#include <string>

namespace fb {

// A handle that was never set, or whose object or component is gone, was used.
class NullReferenceError : public std::runtime_error {
  public:
    explicit NullReferenceError(const std::string& what) : std::runtime_error(what) {}
};

// An ordered list (or a child list) was indexed outside 0..count-1.
class OutOfRangeError : public std::out_of_range {
  public:
    explicit OutOfRangeError(const std::string& what) : std::out_of_range(what) {}
};

}  // namespace fb
