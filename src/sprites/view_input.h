#pragma once

#include <cstdint>

#include "platform/input.h"

namespace launcher::sprites {

// Mouse buttons and shift states are the platform's.
using platform::ssAlt;
using platform::ssCtrl;
using platform::ssDouble;
using platform::ssLeft;
using platform::ssMiddle;
using platform::ssRight;
using platform::ssShift;
using platform::TMouseButton;
using platform::TShiftState;

// Pointer shapes by the desktop class library's identifiers.
using TCursorId = std::int16_t;
inline constexpr TCursorId crDefault = 0;
inline constexpr TCursorId crArrow = -2;
inline constexpr TCursorId crSizeNESW = -6;
inline constexpr TCursorId crSizeNS = -7;
inline constexpr TCursorId crSizeNWSE = -8;
inline constexpr TCursorId crSizeWE = -9;
inline constexpr TCursorId crHourGlass = -11;

// Event kinds of the hit test; a sprite takes part in kind k when bit k of its mouse options
// is set.
enum class THitKind : std::uint8_t { ButtonDown = 0, ButtonUp = 1, Move = 2 };

// Further bits of a sprite's mouse options.
inline constexpr std::uint8_t moDraggable = 8;           // may be dragged
inline constexpr std::uint8_t moDraggableSelected = 16;  // may be dragged while selected
inline constexpr std::uint8_t DefaultMouseOptions = 23;  // down, up, move, dragged when selected

}  // namespace launcher::sprites
