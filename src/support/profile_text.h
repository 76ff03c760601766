#pragma once

#include <cstdint>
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

// The storage file is read whole on every read and write, and every launcher of the machine
// shares it: a file larger than this (a real one holds a few kilobytes) is not read, and a
// write that would make it larger is refused.
inline constexpr std::int64_t MaxProfileFileBytes = std::int64_t{1024} * 1024;

}  // namespace launcher::support
