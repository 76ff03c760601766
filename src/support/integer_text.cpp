/*
 * Turns text into a 32-bit integer without throwing. The entry function strips leading spaces and
 * one sign, picks the base from the prefix, and hands the bare digits with the sign to one of two
 * parsers. Both build an unsigned magnitude, refuse a digit that would overflow before adding it,
 * and apply the sign last.
 */
#include "support/integer_text.h"

#include <cstddef>

namespace launcher::support {

namespace {

int HexDigitValue(char Ch) {
  if (Ch >= '0' && Ch <= '9') return Ch - '0';
  if (Ch >= 'a' && Ch <= 'f') return Ch - 'a' + 10;
  if (Ch >= 'A' && Ch <= 'F') return Ch - 'A' + 10;
  return -1;
}

std::optional<std::int32_t> ParseHex(std::string_view Digits, bool Negative) {
  if (Digits.empty()) return std::nullopt;
  std::uint32_t Value = 0;
  for (char Ch : Digits) {
    const int Digit = HexDigitValue(Ch);
    if (Digit < 0) return std::nullopt;
    if (Value > 0x0FFFFFFFu) return std::nullopt;  // a fifth nibble would spill past 32 bits
    Value = (Value << 4) | static_cast<std::uint32_t>(Digit);
  }
  // Negating in unsigned arithmetic keeps the wrap well defined; the cast back to a signed
  // type is modular since C++20.
  if (Negative) Value = 0u - Value;
  return static_cast<std::int32_t>(Value);
}

std::optional<std::int32_t> ParseDecimal(std::string_view Digits, bool Negative) {
  if (Digits.empty()) return std::nullopt;
  // Magnitude limit: 2147483647 for positive values, 2147483648 for negative ones.
  const std::uint32_t Limit = Negative ? 0x80000000u : 0x7FFFFFFFu;
  std::uint32_t Value = 0;
  for (char Ch : Digits) {
    if (Ch < '0' || Ch > '9') return std::nullopt;
    const auto Digit = static_cast<std::uint32_t>(Ch - '0');
    // Checked before multiplying, so Value never wraps. With Value at 214748364 and a limit of
    // 2147483647, digit 7 passes, as (2147483647 - 7) / 10 is 214748364, but digit 8 gives
    // 214748363 and is refused; the negative limit lets that 8 through.
    if (Value > (Limit - Digit) / 10u) return std::nullopt;
    Value = Value * 10u + Digit;
  }
  if (Negative) Value = 0u - Value;
  return static_cast<std::int32_t>(Value);
}

}  // namespace

std::optional<std::int32_t> ParseIntegerText(std::string_view Text) {
  std::size_t Pos = 0;
  while (Pos < Text.size() && Text[Pos] == ' ') ++Pos;

  bool Negative = false;
  if (Pos < Text.size() && (Text[Pos] == '+' || Text[Pos] == '-')) {
    Negative = Text[Pos] == '-';
    ++Pos;
  }

  const std::string_view Rest = Text.substr(Pos);
  // A bare "$" or "0x" leaves no digits, which the parser refuses.
  if (!Rest.empty() && Rest[0] == '$') return ParseHex(Rest.substr(1), Negative);
  if (Rest.size() >= 2 && Rest[0] == '0' && (Rest[1] == 'x' || Rest[1] == 'X')) {
    return ParseHex(Rest.substr(2), Negative);
  }
  return ParseDecimal(Rest, Negative);
}

}  // namespace launcher::support
