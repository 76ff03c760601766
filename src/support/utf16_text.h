#pragma once

#include <string>
#include <string_view>

// Conversion between Windows-1252 text (the 8-bit form of script text) and UTF-16 code units,
// for files the system's "Unicode" editors write.
namespace launcher::support {

// Every byte to its Windows-1252 character as one UTF-16 unit (all of them lie in the Basic
// Multilingual Plane, none is a surrogate), so the text converts back byte for byte.
std::u16string Cp1252ToUtf16(std::string_view Text);

// UTF-16 units in Windows-1252. A character that Windows-1252 cannot hold becomes '?', one for a
// surrogate pair, and so does each unpaired surrogate.
std::string Utf16ToCp1252(std::u16string_view Text);

}  // namespace launcher::support
