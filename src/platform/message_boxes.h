#pragma once

#include <string>

namespace launcher::platform {

enum class TMessageKind { Plain, Error, Warning };
enum class TMessageButtons { OK, OKCancel, RetryCancel };
enum class TMessageAnswer { OK, Cancel, Retry };

// Modal message boxes. Show waits for the user in a nested loop in which timers keep firing.
class TMessageBoxes {
 public:
  virtual ~TMessageBoxes() = default;

  virtual TMessageAnswer Show(TMessageKind Kind, const std::string& Caption,
                              const std::string& Text, TMessageButtons Buttons) = 0;
};

}  // namespace launcher::platform
