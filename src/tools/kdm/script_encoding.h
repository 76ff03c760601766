#pragma once

#include <cstddef>
#include <string_view>

namespace launcher::tools {

// The launcher reads a script's bytes as Windows-1252, one byte a character, with no
// byte-order mark. These find the traces of a file saved as UTF-8 instead.

// True when Text begins with the UTF-8 byte-order mark EF BB BF.
bool StartsWithByteOrderMark(std::string_view Text);

// The position (from 0) of the first multi-byte UTF-8 sequence in Line (such as C3 A9 for
// "é"), or npos. Bytes above 127 that do not form one, as Windows-1252 text has them, are not
// counted.
std::size_t FirstUtf8Sequence(std::string_view Line);

}  // namespace launcher::tools
