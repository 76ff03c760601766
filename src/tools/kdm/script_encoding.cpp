#include "tools/kdm/script_encoding.h"

#include <cstdint>

namespace launcher::tools {

namespace {

bool InRange(std::string_view Text, std::size_t At, std::uint8_t Low, std::uint8_t High) {
  if (At >= Text.size()) return false;
  const auto Byte = static_cast<std::uint8_t>(Text[At]);
  return Byte >= Low && Byte <= High;
}

// The length of the well-formed UTF-8 sequence of two to four bytes at At, or 0.
std::size_t SequenceAt(std::string_view Text, std::size_t At) {
  const auto Lead = static_cast<std::uint8_t>(Text[At]);
  // The second byte's range depends on the lead: it excludes overlong forms, surrogates and
  // code points beyond U+10FFFF.
  std::uint8_t Low = 0x80;
  std::uint8_t High = 0xBF;
  std::size_t Length = 0;
  if (Lead >= 0xC2 && Lead <= 0xDF) {
    Length = 2;
  } else if (Lead >= 0xE0 && Lead <= 0xEF) {
    Length = 3;
    if (Lead == 0xE0) Low = 0xA0;
    if (Lead == 0xED) High = 0x9F;
  } else if (Lead >= 0xF0 && Lead <= 0xF4) {
    Length = 4;
    if (Lead == 0xF0) Low = 0x90;
    if (Lead == 0xF4) High = 0x8F;
  } else {
    return 0;
  }
  if (!InRange(Text, At + 1, Low, High)) return 0;
  for (std::size_t I = 2; I < Length; ++I) {
    if (!InRange(Text, At + I, 0x80, 0xBF)) return 0;
  }
  return Length;
}

}  // namespace

bool StartsWithByteOrderMark(std::string_view Text) { return Text.starts_with("\xEF\xBB\xBF"); }

std::size_t FirstUtf8Sequence(std::string_view Line) {
  for (std::size_t At = 0; At < Line.size(); ++At) {
    if (SequenceAt(Line, At) > 0) return At;
  }
  return std::string_view::npos;
}

}  // namespace launcher::tools
