#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace launcher::support {

// Converts text to a 32-bit integer the way scripts written for the Windows launcher expect:
// leading spaces are skipped, an optional '+' or '-' follows, then decimal digits or
// hexadecimal digits introduced by '$', "0x" or "0X". Nothing may follow the digits.
//
// Decimal text must lie within the signed 32-bit range. Hexadecimal text is a 32-bit pattern:
// any value up to 0xFFFFFFFF is accepted (leading zeros do not count against it), and
// 0x80000000..0xFFFFFFFF read as the negative numbers that pattern stands for ("$FFFFFFFF"
// is -1). A '-' before hexadecimal negates the pattern in 32-bit arithmetic, so "-$80000000"
// is INT32_MIN and "-$FFFFFFFF" is 1.
//
// Returns nothing when the text is not an integer.
std::optional<std::int32_t> ParseIntegerText(std::string_view Text);

}  // namespace launcher::support
