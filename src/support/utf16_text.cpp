#include "support/utf16_text.h"

#include <cstddef>

#include "support/cp1252.h"

namespace launcher::support {

namespace {

bool IsHighSurrogate(char16_t Unit) { return Unit >= 0xD800 && Unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t Unit) { return Unit >= 0xDC00 && Unit <= 0xDFFF; }

// A character of the Basic Multilingual Plane in UTF-8, the form the Windows-1252 table is
// reached through.
void AppendUtf8(std::string& Out, char16_t Unit) {
  if (Unit < 0x80) {
    Out += static_cast<char>(Unit);
  } else if (Unit < 0x800) {
    Out += static_cast<char>(0xC0 | (Unit >> 6));
    Out += static_cast<char>(0x80 | (Unit & 0x3F));
  } else {
    Out += static_cast<char>(0xE0 | (Unit >> 12));
    Out += static_cast<char>(0x80 | ((Unit >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (Unit & 0x3F));
  }
}

}  // namespace

std::u16string Utf16UnitsOf(std::string_view Bytes, TByteOrder Order) {
  const bool BigEndian = Order == TByteOrder::BigEndian;
  std::u16string Units;
  Units.reserve(Bytes.size() / 2 + 1);
  for (std::size_t Pos = 0; Pos + 1 < Bytes.size(); Pos += 2) {
    const auto First = static_cast<unsigned char>(Bytes[Pos]);
    const auto Second = static_cast<unsigned char>(Bytes[Pos + 1]);
    Units += static_cast<char16_t>(BigEndian ? (First << 8) | Second : (Second << 8) | First);
  }
  if (Bytes.size() % 2 != 0) Units += HalfUnitCharacter;
  return Units;
}

void AppendUtf16Bytes(std::string& Out, std::u16string_view Units, TByteOrder Order) {
  const bool BigEndian = Order == TByteOrder::BigEndian;
  for (const char16_t Unit : Units) {
    const auto High = static_cast<char>(Unit >> 8);
    const auto Low = static_cast<char>(Unit & 0xFF);
    Out += BigEndian ? High : Low;
    Out += BigEndian ? Low : High;
  }
}

std::u16string Cp1252ToUtf16(std::string_view Text) {
  // Cp1252ToUtf8 gives one- to three-byte sequences only: each is one unit.
  const std::string Utf8 = Cp1252ToUtf8(Text);
  std::u16string Out;
  Out.reserve(Text.size());
  for (std::size_t Index = 0; Index < Utf8.size();) {
    const auto Lead = static_cast<unsigned char>(Utf8[Index]);
    const auto Next = [&](std::size_t Offset) {
      return static_cast<char16_t>(static_cast<unsigned char>(Utf8[Index + Offset]) & 0x3F);
    };
    if (Lead < 0x80) {
      Out += static_cast<char16_t>(Lead);
      Index += 1;
    } else if (Lead < 0xE0) {
      Out += static_cast<char16_t>(((Lead & 0x1F) << 6) | Next(1));
      Index += 2;
    } else {
      Out += static_cast<char16_t>(((Lead & 0x0F) << 12) | (Next(1) << 6) | Next(2));
      Index += 3;
    }
  }
  return Out;
}

std::string Utf16ToCp1252(std::u16string_view Text) {
  std::string Out;
  Out.reserve(Text.size());
  for (std::size_t Index = 0; Index < Text.size(); ++Index) {
    const char16_t Unit = Text[Index];
    if (IsHighSurrogate(Unit) || IsLowSurrogate(Unit)) {
      // A pair is a character outside the plane, which Windows-1252 never holds.
      if (IsHighSurrogate(Unit) && Index + 1 < Text.size() && IsLowSurrogate(Text[Index + 1])) {
        ++Index;
      }
      Out += '?';
      continue;
    }
    std::string Utf8;
    AppendUtf8(Utf8, Unit);
    Out += Utf8ToCp1252(Utf8);
  }
  return Out;
}

}  // namespace launcher::support
