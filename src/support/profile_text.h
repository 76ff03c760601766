#pragma once

#include <string_view>

namespace launcher::support {

// Whether a section, key and value can be written to a profile file and read back as the
// same entry. Names and values that the format cannot hold without changing other lines or
// reading back differently are refused rather than written:
// - a line break or NUL anywhere would split the line (and start an entry of the text's
//   choosing) or cut it short;
// - '=' in a key would move the key/value split;
// - a key starting with ';' or '[' (after blanks) would read back as a comment or a section;
// - an empty key is no key line at all;
// - ']' in a section would end the section name early.
bool CanStoreInProfile(std::string_view Section, std::string_view Key, std::string_view Value);

}  // namespace launcher::support
