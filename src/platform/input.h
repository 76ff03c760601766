#pragma once

#include <cstdint>

namespace launcher::platform {

enum class TMouseButton : std::uint8_t { Left, Right, Middle };

// The modifier keys and mouse buttons held during an input event.
using TShiftState = std::uint8_t;
inline constexpr TShiftState ssShift = 1;
inline constexpr TShiftState ssAlt = 2;
inline constexpr TShiftState ssCtrl = 4;
inline constexpr TShiftState ssLeft = 8;
inline constexpr TShiftState ssRight = 16;
inline constexpr TShiftState ssMiddle = 32;
inline constexpr TShiftState ssDouble = 64;

// The flag that says Button is held.
constexpr TShiftState ButtonShiftState(TMouseButton Button) {
  switch (Button) {
    case TMouseButton::Right:
      return ssRight;
    case TMouseButton::Middle:
      return ssMiddle;
    case TMouseButton::Left:
      break;
  }
  return ssLeft;
}

// Pointer shapes a window or the whole screen can show.
enum class TCursorShape : std::uint8_t {
  Default,
  Arrow,
  Busy,
  SizeNESW,
  SizeNS,
  SizeNWSE,
  SizeWE,
};

}  // namespace launcher::platform
