#pragma once

#include <string>
#include <string_view>

// UTF-16 text, as the system's "Unicode" editors save files: its units in bytes, and their
// conversion from and to Windows-1252 (the 8-bit form of script text).
namespace launcher::support {

enum class TByteOrder { LittleEndian, BigEndian };

// The character a lone last byte of UTF-16 text (half a unit) reads as: the replacement
// character.
inline constexpr char16_t HalfUnitCharacter = 0xFFFD;

// The units of UTF-16 bytes in the given order; a lone last byte is HalfUnitCharacter.
std::u16string Utf16UnitsOf(std::string_view Bytes, TByteOrder Order);

// Units appended to Out as bytes in the given order.
void AppendUtf16Bytes(std::string& Out, std::u16string_view Units, TByteOrder Order);

// Every byte to its Windows-1252 character as one UTF-16 unit (all of them lie in the Basic
// Multilingual Plane, none is a surrogate), so the text converts back byte for byte.
std::u16string Cp1252ToUtf16(std::string_view Text);

// UTF-16 units in Windows-1252. A character that Windows-1252 cannot hold becomes '?', one for a
// surrogate pair, and so does each unpaired surrogate.
std::string Utf16ToCp1252(std::u16string_view Text);

}  // namespace launcher::support
