#pragma once

#include <stdexcept>
#include <string>

namespace launcher::pictures {

// The data is not a picture of the expected kind, or it is truncated or corrupt.
class EInvalidPicture : public std::runtime_error {
 public:
  explicit EInvalidPicture(const std::string& Message) : std::runtime_error(Message) {}
};

// A picture, strip or work image would exceed the fixed size limits of picture_limits.h.
class EPictureTooLarge : public std::runtime_error {
 public:
  explicit EPictureTooLarge(const std::string& Message) : std::runtime_error(Message) {}
};

}  // namespace launcher::pictures
