#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Text searches and comparisons on strings of 8-bit bytes. Positions count from 1; 0 means
// "not found".
namespace launcher::support {

// Position of the last occurrence of SubText in Text, with exact case. 0 when there is none,
// when SubText is longer than Text, and when SubText is empty.
int LastPos(std::string_view SubText, std::string_view Text);

// Position of the first occurrence of SubText in Text that starts outside a quoted stretch.
// Every QuoteChar toggles the quoted state and never starts a match itself. The last character
// of Text is never examined as a start, so a match of one character at the very end is not
// found, while SubText equal to the whole Text is (when it is at least two characters long).
// A match must be complete: a tail of Text shorter than SubText never matches. 0 when there is
// no match or SubText is empty.
int PosOutsideQuotes(std::string_view SubText, std::string_view Text, char QuoteChar);

// Position of the first occurrence of SubText in Text, folding only ASCII a-z to A-Z; every
// other byte must match exactly. 0 when there is none or SubText is empty.
int PosIgnoreCase(std::string_view SubText, std::string_view Text);

// XOR of the first Count bytes of Data; 0 for no bytes.
std::uint8_t XorChecksum(const std::uint8_t* Data, std::uint16_t Count);
// XOR of all bytes of Data; 0 for no bytes.
std::uint8_t XorChecksum(std::span<const std::uint8_t> Data);

// Text without the spaces and control characters (every byte up to 0x20) at both ends.
std::string TrimSpacesAndControls(std::string_view Text);

// Text with ASCII a-z folded to A-Z; every other byte unchanged.
std::string UpperCaseAscii(std::string_view Text);

// Equality that ignores the case of ASCII letters only.
bool SameTextAscii(std::string_view A, std::string_view B);

// Ordering for sorted name tables: ASCII letters compare without regard to case, every other
// byte by its unsigned value, and a proper prefix sorts before the longer text.
// Negative when A < B, 0 when they are the same text, positive when A > B.
int CompareTextAscii(std::string_view A, std::string_view B);

}  // namespace launcher::support
