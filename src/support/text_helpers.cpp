/*
 * Searches, folds, trims and compares 8-bit text byte by byte, with no use of the locale. The
 * functions that ignore case fold through UpperAscii, so they agree on which bytes are equal, and
 * SameTextAscii leaves its answer to CompareTextAscii. The searches work on indices from 0 and
 * pass a hit through ToPosition, which leaves 0 free to mean "not found".
 */
#include "support/text_helpers.h"

#include <cstddef>

namespace launcher::support {

namespace {

// The result is unsigned so that bytes from 0x80 up stay positive and CompareTextAscii sorts them
// after ASCII.
unsigned char UpperAscii(char C) {
  const auto Byte = static_cast<unsigned char>(C);
  if (Byte >= 'a' && Byte <= 'z') {
    return static_cast<unsigned char>(Byte - ('a' - 'A'));
  }
  return Byte;
}

int ToPosition(std::size_t Index) { return static_cast<int>(Index + 1); }

}  // namespace

int LastPos(std::string_view SubText, std::string_view Text) {
  // An empty SubText would "match" just past the end of Text, which is no position at all.
  if (SubText.empty() || SubText.size() > Text.size()) {
    return 0;
  }
  // The test lowers Index before the body runs, so the unsigned counter never wraps inside it:
  // sizes 5 and 2 try 3, 2, 1, 0.
  for (std::size_t Index = Text.size() - SubText.size() + 1; Index-- > 0;) {
    if (Text.compare(Index, SubText.size(), SubText) == 0) {
      return ToPosition(Index);
    }
  }
  return 0;
}

int PosOutsideQuotes(std::string_view SubText, std::string_view Text, char QuoteChar) {
  if (SubText.empty()) {
    return 0;
  }
  bool InQuotes = false;
  // The last character is never looked at, neither as a quote nor as a start.
  for (std::size_t Index = 0; Index + 1 < Text.size(); ++Index) {
    if (Text[Index] == QuoteChar) {
      InQuotes = !InQuotes;
      continue;
    }
    // Near the end substr gives a shorter piece, which cannot equal SubText. Only the start must
    // lie outside quotes; the match itself may run across a quote.
    if (!InQuotes && Text.substr(Index, SubText.size()) == SubText) {
      return ToPosition(Index);
    }
  }
  return 0;
}

int PosIgnoreCase(std::string_view SubText, std::string_view Text) {
  if (SubText.empty() || SubText.size() > Text.size()) {
    return 0;
  }
  // The size test above keeps this subtraction from wrapping.
  const std::size_t LastStart = Text.size() - SubText.size();
  for (std::size_t Start = 0; Start <= LastStart; ++Start) {
    std::size_t Matched = 0;
    while (Matched < SubText.size() &&
           UpperAscii(Text[Start + Matched]) == UpperAscii(SubText[Matched])) {
      ++Matched;
    }
    if (Matched == SubText.size()) {
      return ToPosition(Start);
    }
  }
  return 0;
}

std::uint8_t XorChecksum(const std::uint8_t* Data, std::uint16_t Count) {
  if (Data == nullptr) {
    return 0;
  }
  return XorChecksum(std::span<const std::uint8_t>(Data, Count));
}

std::uint8_t XorChecksum(std::span<const std::uint8_t> Data) {
  std::uint8_t Sum = 0;
  for (const std::uint8_t Byte : Data) {
    Sum = static_cast<std::uint8_t>(Sum ^ Byte);
  }
  return Sum;
}

std::string TrimSpacesAndControls(std::string_view Text) {
  // Without the cast, bytes from 0x80 up would be negative where char is signed, and would be
  // trimmed as blanks.
  const auto Blank = [](char Ch) { return static_cast<unsigned char>(Ch) <= 0x20; };
  std::size_t First = 0;
  std::size_t Last = Text.size();
  while (First < Last && Blank(Text[First])) ++First;
  while (Last > First && Blank(Text[Last - 1])) --Last;
  return std::string(Text.substr(First, Last - First));
}

std::string UpperCaseAscii(std::string_view Text) {
  std::string Result(Text);
  for (char& C : Result) {
    C = static_cast<char>(UpperAscii(C));
  }
  return Result;
}

bool SameTextAscii(std::string_view A, std::string_view B) {
  return A.size() == B.size() && CompareTextAscii(A, B) == 0;
}

int CompareTextAscii(std::string_view A, std::string_view B) {
  const std::size_t Common = A.size() < B.size() ? A.size() : B.size();
  for (std::size_t Index = 0; Index < Common; ++Index) {
    const int Left = UpperAscii(A[Index]);
    const int Right = UpperAscii(B[Index]);
    if (Left != Right) {
      // Folding upwards decides where the characters between 'Z' and 'a' sort: '_' (95) comes
      // after 'B' (66), so "A_" follows "ab". A table searched with this order must be sorted by
      // it too.
      return Left - Right;
    }
  }
  if (A.size() == B.size()) {
    return 0;
  }
  return A.size() < B.size() ? -1 : 1;
}

}  // namespace launcher::support
