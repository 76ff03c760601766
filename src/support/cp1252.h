#pragma once

#include <string>
#include <string_view>

// Conversion between Windows-1252 ("ANSI" text of Western Windows) and UTF-8.
namespace launcher::support {

// Every byte to its Windows-1252 character in UTF-8. The five bytes that Windows-1252 leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the C1 control characters of the same value,
// as Windows' own conversion does.
std::string Cp1252ToUtf8(std::string_view Text);

// UTF-8 text in Windows-1252. A character that Windows-1252 cannot hold becomes '?', and so does
// each byte that is not part of a well-formed UTF-8 sequence (a stray continuation byte, a
// truncated or overlong sequence, a surrogate, a value above U+10FFFF). The C1 controls U+0081,
// U+008D, U+008F, U+0090 and U+009D map back to their bytes, so bytes survive a round trip.
std::string Utf8ToCp1252(std::string_view Text);

// A text of the host (a command-line argument, an environment value) in Windows-1252: UTF-8
// text converted when every character of it has a Windows-1252 form, anything else taken byte
// for byte, as a Windows program receives text that was never UTF-8.
std::string HostTextToCp1252(std::string_view Text);

}  // namespace launcher::support
