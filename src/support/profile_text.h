#pragma once

#include <cstdint>
#include <optional>
#include <string>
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

// The text of a profile file (.ini) as the Windows profile rules read and write it. Section and
// key names compare without regard to ASCII case and are trimmed of blanks (spaces, tabs,
// vertical tabs, form feeds and Ctrl-Z), as are values; a value wrapped in one pair of matching
// single or double quotes loses that pair; lines end at CRLF, LF or a lone CR; lines starting
// with ';' are comments; a section name runs to the line's last ']'; a key line without '=' is
// the key with no value, which reads as missing; the first occurrence of a section, and of a key
// within it, wins. A file without a byte-order mark is 8-bit text taken as bytes, never
// converted; one with the mark of UTF-8 or of UTF-16 (either byte order) is read in that
// encoding, names and values converted from and to Windows-1252, the code page of script text
// (a character it cannot hold reads as '?'), and written in it, so a file never mixes encodings.

// The value of Key in Section of Content; nothing when the file holds no such key.
std::optional<std::string> ReadProfileValue(std::string_view Content, std::string_view Section,
                                            std::string_view Key);

// Content after setting Key in Section to Value. Only the line of the key changes (or one line,
// or one section with its line, is added); every other byte stays as it was, even where it is
// no well-formed text, and added lines use the content's own line ending (CRLF for empty
// content) and encoding. The names and the value must pass CanStoreInProfile; a value wrapped
// in quotes is written as it is and reads back without them, as with the system's functions.
std::string WriteProfileValue(std::string_view Content, std::string_view Section,
                              std::string_view Key, std::string_view Value);

// The storage file is read whole on every read and write, and every launcher of the machine
// shares it: a file larger than this (a real one holds a few kilobytes) is not read, and a
// write that would make it larger is refused.
inline constexpr std::int64_t MaxProfileFileBytes = std::int64_t{1024} * 1024;

}  // namespace launcher::support
