#include "support/cp1252.h"

#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace launcher::support {
namespace {

struct TCodeCase {
  std::string_view Cp1252;
  std::string_view Utf8;
};

// Bytes whose characters are easy to get wrong: the 0x80-0x9F block, its undefined bytes, and
// the edges of the Latin-1 range.
constexpr TCodeCase Pairs[] = {
    {"plain ASCII", "plain ASCII"},
    {"\x80", "\u20AC"},
    {"\x81", "\xC2\x81"},
    {"\x82", "\u201A"},
    {"\x83", "\u0192"},
    {"\x8A", "\u0160"},
    {"\x8C", "\u0152"},
    {"\x8D", "\xC2\x8D"},
    {"\x8E", "\u017D"},
    {"\x8F", "\xC2\x8F"},
    {"\x90", "\xC2\x90"},
    {"\x91\x92\x93\x94", "\u2018\u2019\u201C\u201D"},
    {"\x96\x97", "\u2013\u2014"},
    {"\x98", "\u02DC"},
    {"\x99", "\u2122"},
    {"\x9D", "\xC2\x9D"},
    {"\x9F", "\u0178"},
    {"\xA0", "\u00A0"},
    {"\xE9t\xE9", "\u00E9t\u00E9"},
    {"\xFF", "\u00FF"},
    {"", ""},
};

TEST(Cp1252Test, ConvertsBothWays) {
  for (const auto& Pair : Pairs) {
    EXPECT_EQ(Cp1252ToUtf8(Pair.Cp1252), Pair.Utf8) << Pair.Utf8;
    EXPECT_EQ(Utf8ToCp1252(Pair.Utf8), Pair.Cp1252) << Pair.Utf8;
  }
}

TEST(Cp1252Test, EveryByteSurvivesARoundTrip) {
  std::string All;
  for (int Byte = 0; Byte < 256; ++Byte) {
    All += static_cast<char>(Byte);
  }
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(All)), All);
}

TEST(Cp1252Test, UnmappableAndMalformedUtf8BecomeQuestionMarks) {
  const TCodeCase Cases[] = {
      {"?", "\u0101"},               // a Latin letter Windows-1252 lacks
      {"a?b", "a\u4E2Db"},           // three-byte character
      {"?", "\U0001F600"},           // four-byte character
      {"?", "\xC2\x80"},             // a C1 control that Windows-1252 does not hold
      {"?x", "\x80x"},               // stray continuation byte
      {"??x", "\xE2\x82x"},          // truncated sequence: each byte
      {"?", "\xE2"},                 // truncated at the end
      {"??", "\xC0\xAF"},            // overlong
      {"???", "\xED\xA0\x80"},       // surrogate
      {"????", "\xF4\x90\x80\x80"},  // above U+10FFFF
      {"?", "\xFF"},
  };
  for (const auto& Case : Cases) {
    EXPECT_EQ(Utf8ToCp1252(Case.Utf8), Case.Cp1252) << Case.Cp1252;
  }
}

}  // namespace
}  // namespace launcher::support
