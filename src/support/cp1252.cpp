/*
 * Converts between Windows-1252 and UTF-8 through one table for the bytes 0x80 to 0x9F, the other
 * bytes having the value of their character. Cp1252ToUtf8 looks a byte up and encodes it;
 * Utf8ToCp1252 decodes a sequence and searches the same table in reverse, so the two directions
 * agree. HostTextToCp1252 runs both in turn to learn whether a conversion lost anything.
 */
#include "support/cp1252.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace launcher::support {

namespace {

// Characters of the bytes 0x80 to 0x9F; the rest of the table is the identity on Latin-1.
constexpr std::array<char32_t, 32> HighControlRange = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
};

char32_t CharacterOf(unsigned char Byte) {
  if (Byte >= 0x80 && Byte <= 0x9F) {
    return HighControlRange[static_cast<std::size_t>(Byte - 0x80)];
  }
  return Byte;
}

// The byte of a character, or nothing when Windows-1252 has none.
bool ByteOf(char32_t Character, unsigned char& Byte) {
  if (Character < 0x80 || (Character >= 0xA0 && Character <= 0xFF)) {
    Byte = static_cast<unsigned char>(Character);
    return true;
  }
  // The index found gives the byte: U+20AC stands at index 0 and becomes 0x80. U+0080 is not in
  // the table, so it has no byte.
  for (std::size_t Index = 0; Index < HighControlRange.size(); ++Index) {
    if (HighControlRange[Index] == Character) {
      Byte = static_cast<unsigned char>(0x80 + Index);
      return true;
    }
  }
  return false;
}

void AppendUtf8(std::string& Out, char32_t Character) {
  if (Character < 0x80) {
    Out += static_cast<char>(Character);
  } else if (Character < 0x800) {
    Out += static_cast<char>(0xC0 | (Character >> 6));
    Out += static_cast<char>(0x80 | (Character & 0x3F));
  } else {
    // Every character of the table lies in the Basic Multilingual Plane.
    Out += static_cast<char>(0xE0 | (Character >> 12));
    Out += static_cast<char>(0x80 | ((Character >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (Character & 0x3F));
  }
}

bool IsContinuation(unsigned char Byte) { return (Byte & 0xC0) == 0x80; }

// Decodes the well-formed sequence at Text[Index], if there is one: its character and length.
bool DecodeUtf8(std::string_view Text, std::size_t Index, char32_t& Character,
                std::size_t& Length) {
  const auto Lead = static_cast<unsigned char>(Text[Index]);
  char32_t Minimum = 0;
  // C0 and C1 are left out since they could only begin overlong forms of ASCII.
  if (Lead >= 0xC2 && Lead <= 0xDF) {
    Length = 2;
    Character = Lead & 0x1Fu;
    Minimum = 0x80;
  } else if (Lead >= 0xE0 && Lead <= 0xEF) {
    Length = 3;
    Character = Lead & 0x0Fu;
    Minimum = 0x800;
  } else if (Lead >= 0xF0 && Lead <= 0xF4) {
    Length = 4;
    Character = Lead & 0x07u;
    Minimum = 0x10000;
  } else {
    return false;
  }
  if (Text.size() - Index < Length) {
    return false;
  }
  for (std::size_t Offset = 1; Offset < Length; ++Offset) {
    const auto Byte = static_cast<unsigned char>(Text[Index + Offset]);
    if (!IsContinuation(Byte)) {
      return false;
    }
    Character = (Character << 6) | (Byte & 0x3Fu);
  }
  // The lead and continuation tests do not catch everything: E0 80 80 decodes to 0, below its
  // Minimum of 0x800, and F4 90 80 80 to 0x110000.
  const bool Surrogate = Character >= 0xD800 && Character <= 0xDFFF;
  return Character >= Minimum && Character <= 0x10FFFF && !Surrogate;
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view Text) {
  std::string Result;
  Result.reserve(Text.size());
  for (const char C : Text) {
    AppendUtf8(Result, CharacterOf(static_cast<unsigned char>(C)));
  }
  return Result;
}

std::string Utf8ToCp1252(std::string_view Text) {
  std::string Result;
  Result.reserve(Text.size());
  std::size_t Index = 0;
  while (Index < Text.size()) {
    const auto Lead = static_cast<unsigned char>(Text[Index]);
    if (Lead < 0x80) {
      Result += static_cast<char>(Lead);
      ++Index;
      continue;
    }
    char32_t Character = 0;
    std::size_t Length = 0;
    // Only one byte is passed over, so the next is looked at afresh: E2 41 becomes "?A" and not a
    // single '?'.
    if (!DecodeUtf8(Text, Index, Character, Length)) {
      Result += '?';
      ++Index;
      continue;
    }
    unsigned char Byte = 0;
    Result += ByteOf(Character, Byte) ? static_cast<char>(Byte) : '?';
    Index += Length;
  }
  return Result;
}

// A lossy conversion shows by not returning to the same text. The lone byte E9 becomes '?', which
// differs, so the text is kept as it came; C3 A9 becomes E9 and then C3 A9 again, so E9 is
// returned. A genuine '?' in the text survives the comparison.
std::string HostTextToCp1252(std::string_view Text) {
  std::string Converted = Utf8ToCp1252(Text);
  return Cp1252ToUtf8(Converted) == Text ? Converted : std::string(Text);
}

}  // namespace launcher::support
