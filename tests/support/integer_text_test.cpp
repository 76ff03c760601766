/*
 * Checks ParseIntegerText with tables of texts and the 32-bit value each must give, or nullopt
 * where the text is no integer. ExpectCases runs each table, and the tests divide the rules into
 * decimal, decimal range, hex and malformed text.
 */
#include "support/integer_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace launcher::support {
namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

struct TCase {
  std::string_view FText;
  std::optional<std::int32_t> FExpected;
};

// The text is added to the message because a failure is reported at this one line, whichever table
// it came from.
void ExpectCases(std::initializer_list<TCase> Cases) {
  for (const TCase& Case : Cases) {
    EXPECT_EQ(ParseIntegerText(Case.FText), Case.FExpected) << "text: \"" << Case.FText << "\"";
  }
}

// The digits of -2147483648 alone exceed kMax, so the sign has to count in the range check.
TEST(ParseIntegerText, Decimal) {
  ExpectCases({
      {"0", 0},
      {"42", 42},
      {"+42", 42},
      {"-42", -42},
      {"-0", 0},
      {"000123", 123},
      {"   7", 7},
      {"  -7", -7},
      {"2147483647", kMax},
      {"-2147483648", kMin},
      {"+2147483647", kMax},
  });
}

// 4294967295 fits 32 unsigned bits, yet decimal text gets no wrapping, unlike $FFFFFFFF.
TEST(ParseIntegerText, DecimalOutOfRangeIsNoInteger) {
  ExpectCases({
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"4294967295", std::nullopt},
      {"4294967296", std::nullopt},
      {"99999999999999999999999", std::nullopt},
  });
}

TEST(ParseIntegerText, HexPrefixesAndDigitCase) {
  ExpectCases({
      {"$1F", 31},
      {"$1f", 31},
      {"0x1F", 31},
      {"0X1f", 31},
      {"$0", 0},
      {"  $10", 16},
      {"+$10", 16},
      {"-$10", -16},
      {"-0x10", -16},
      {"$abcdef", 0xABCDEF},
      {"$7FFFFFFF", kMax},
  });
}

// Hex text is a 32-bit pattern: the upper half reads as negative, anything wider is rejected.
TEST(ParseIntegerText, HexWrapsAsThirtyTwoBitPattern) {
  // The sign applies after the wrap: $FFFFFFFF is -1, so -$FFFFFFFF is 1, and negating kMin gives
  // kMin again. $100000000 needs 33 bits.
  ExpectCases({
      {"$80000000", kMin},
      {"$FFFFFFFF", -1},
      {"0xFFFFFFFE", -2},
      {"-$80000000", kMin},
      {"-$FFFFFFFF", 1},
      {"$000000000FFFFFFFF", -1},  // leading zeros do not widen the value
      {"$100000000", std::nullopt},
      {"$FFFFFFFFF", std::nullopt},
  });
}

// The last case passes its length explicitly, so the NUL is part of the text and must be rejected.
TEST(ParseIntegerText, MalformedTextIsNoInteger) {
  ExpectCases({
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"$", std::nullopt},
      {"0x", std::nullopt},
      {"-$", std::nullopt},
      {"12 ", std::nullopt},  // trailing spaces are not skipped
      {"1 2", std::nullopt},
      {"- 1", std::nullopt},
      {"\t1", std::nullopt},  // only spaces lead
      {"--1", std::nullopt},
      {"+-1", std::nullopt},
      {"$-1", std::nullopt},
      {"12a", std::nullopt},
      {"$1G", std::nullopt},
      {"0x0x1", std::nullopt},
      {"00x1", std::nullopt},
      {"x1", std::nullopt},
      {"1.0", std::nullopt},
      {"1e3", std::nullopt},
      {std::string_view("1\0", 2), std::nullopt},
  });
}

}  // namespace
}  // namespace launcher::support
