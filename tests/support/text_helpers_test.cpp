#include "support/text_helpers.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace launcher::support {
namespace {

struct TSearchCase {
  std::string_view Sub;
  std::string_view Text;
  int Expected;
};

TEST(LastPosTest, FindsLastExactOccurrence) {
  const TSearchCase Cases[] = {
      {"\\", "C:\\A\\B", 5}, {".", "README", 0},
      {"ab", "abab", 3},     {"aa", "aaa", 2},    // overlapping: the last start wins
      {"B", "abc", 0},                            // case is exact
      {"abc", "abc", 1},     {"abcd", "abc", 0},  // longer than the text
      {"", "abc", 0},                             // empty: no position
      {"", "", 0},           {"x", "", 0},
  };
  for (const auto& Case : Cases) {
    EXPECT_EQ(LastPos(Case.Sub, Case.Text), Case.Expected)
        << "'" << Case.Sub << "' in '" << Case.Text << "'";
  }
}

TEST(PosOutsideQuotesTest, SkipsQuotedStretchesAndNeverExaminesLastChar) {
  const TSearchCase Cases[] = {
      {"//", "SHOW 'a//b' // note", 13},
      {"//", "//", 1},
      {"//", "/", 0},
      {"//", "", 0},
      {"//", "'//' ", 0},
      {"//", "'a' '//' x//", 11},
      {"x", "abx", 0},  // a match on the last character alone is never seen
      {"x", "xb", 1},
      {"///", "a//", 0},  // a truncated tail never equals a longer text
      {"'", "a'b'c", 0},  // a quote never starts a match
      {"//", "'unclosed // x", 0},
      {"", "abc", 0},
  };
  for (const auto& Case : Cases) {
    EXPECT_EQ(PosOutsideQuotes(Case.Sub, Case.Text, '\''), Case.Expected)
        << "'" << Case.Sub << "' in '" << Case.Text << "'";
  }
}

TEST(PosOutsideQuotesTest, UsesTheGivenQuoteCharacter) {
  EXPECT_EQ(PosOutsideQuotes("//", "\"a//\" b // c", '"'), 9);
  EXPECT_EQ(PosOutsideQuotes("//", "\"a//\" b // c", '\''), 3);
}

TEST(PosIgnoreCaseTest, FoldsOnlyAsciiLetters) {
  const TSearchCase Cases[] = {
      {"!!launcher drive!!", "x !!LAUNCHER DRIVE!! y", 3},
      {"ABC", "xxabc", 3},
      {"abc", "ABC", 1},
      {"\xe9", "\xc9", 0},  // accented letters match only exactly
      {"\xe9", "a\xe9", 2},
      {"[", "{", 0},  // no folding outside a-z
      {"abcd", "abc", 0},
      {"", "abc", 0},
      {"a", "", 0},
  };
  for (const auto& Case : Cases) {
    EXPECT_EQ(PosIgnoreCase(Case.Sub, Case.Text), Case.Expected)
        << "'" << Case.Sub << "' in '" << Case.Text << "'";
  }
}

TEST(XorChecksumTest, XorsTheFirstCountBytes) {
  const std::array<std::uint8_t, 4> Data = {'a', 'b', 'c', 0xFF};
  EXPECT_EQ(XorChecksum(Data.data(), 3), 0x60);
  EXPECT_EQ(XorChecksum(Data.data(), 4), 0x9F);
  EXPECT_EQ(XorChecksum(Data.data(), 0), 0);
  EXPECT_EQ(XorChecksum(std::span<const std::uint8_t>(Data).first(3)), 0x60);
  EXPECT_EQ(XorChecksum(std::span<const std::uint8_t>()), 0);
}

TEST(AsciiCaseTest, UpperCaseFoldsOnlyAsciiLetters) {
  EXPECT_EQ(UpperCaseAscii("abz AZ 09 {}`@ \xe9\xff"), "ABZ AZ 09 {}`@ \xe9\xff");
  EXPECT_EQ(UpperCaseAscii(""), "");
}

TEST(AsciiCaseTest, CompareOrdersNamesWithoutCase) {
  struct TCompareCase {
    std::string_view A;
    std::string_view B;
    int Sign;
  };
  const TCompareCase Cases[] = {
      {"abc", "ABC", 0},
      {"", "", 0},
      {"abc", "abd", -1},
      {"ABD", "abc", 1},
      {"ab", "abc", -1},  // a proper prefix sorts first
      {"abc", "AB", 1},
      {"", "a", -1},
      {"Z", "_", -1},  // letters fold to upper case before
                       // comparing: 'Z' < '_'
      {"z", "_", -1},
      {"a", "\xe9", -1},    // high bytes compare unsigned, above ASCII
      {"\xe9", "\xc9", 1},  // and are not folded
  };
  for (const auto& Case : Cases) {
    const int Result = CompareTextAscii(Case.A, Case.B);
    const int Sign = (Result > 0) - (Result < 0);
    EXPECT_EQ(Sign, Case.Sign) << "'" << Case.A << "' vs '" << Case.B << "'";
    EXPECT_EQ(SameTextAscii(Case.A, Case.B), Case.Sign == 0)
        << "'" << Case.A << "' vs '" << Case.B << "'";
  }
}

TEST(TrimTest, RemovesSpacesAndControlCharactersAtBothEnds) {
  EXPECT_EQ(TrimSpacesAndControls(" \t abc def\r\n\x01 "), "abc def");
  EXPECT_EQ(TrimSpacesAndControls("\r\n"), "");
  EXPECT_EQ(TrimSpacesAndControls("\xA0x\xA0"), "\xA0x\xA0");  // a no-break space stays
}

}  // namespace
}  // namespace launcher::support
