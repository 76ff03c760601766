/*
 * Checks the text helpers that cut a script into lines and a command's parameters at commas, and
 * that find a character outside quotes.
 */
#include "interpreter/script_text.h"

#include <gtest/gtest.h>

#include "interpreter/command_call.h"

namespace launcher::interpreter {
namespace {

using Lines = std::vector<std::string>;

TEST(SplitScriptLines, EndsLinesAtCrLfOrBothAndTextAtNul) {
  // A CR directly before an LF forms one line end with it, so \r\r\n makes two ends with an empty
  // line between. A final line end opens no further line. The NUL case needs its explicit length,
  // or the string would stop there by itself.
  const std::pair<std::string, Lines> Cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"a\n\nb\n", {"a", "", "b"}},
      {"\n", {""}},
      {std::string("a\nb\0c\nd", 7), {"a", "b"}},
      {"  keep spaces  \n", {"  keep spaces  "}},
  };
  for (const auto& [Text, Expected] : Cases) EXPECT_EQ(SplitScriptLines(Text), Expected) << Text;
}

TEST(SplitScriptLines, TakesAMillionLinesAndNoMore) {
  const std::string Million(MaxScriptLines, '\n');
  EXPECT_EQ(SplitScriptLines(Million).size(), MaxScriptLines);
  // One line end fewer, but the unterminated last line counts too, which again makes exactly the
  // limit.
  EXPECT_EQ(SplitScriptLines(Million.substr(1) + "last").size(), MaxScriptLines);
  EXPECT_THROW(SplitScriptLines(Million + "x"), EScriptTooLong);
  EXPECT_THROW(SplitScriptLines(Million + "\r\n"), EScriptTooLong);
}

TEST(SplitScriptLines, TakesAMegabyteLine) {
  std::string Long(1 << 20, 'x');
  EXPECT_EQ(SplitScriptLines(Long + "\nend"), (Lines{Long, "end"}));
}

TEST(SplitParameters, CutsAtCommasOutsideQuotesAndTrimsNothing) {
  // A comma at the very end adds no empty parameter, while one at the start does. Quotes are kept,
  // and each one switches between inside and outside: the first comma of the last case follows
  // three quotes, so it is inside.
  const std::pair<std::string, Lines> Cases[] = {
      {"", {}},
      {"A", {"A"}},
      {"A,B,C", {"A", "B", "C"}},
      {"A, B", {"A", " B"}},
      {"A,", {"A"}},
      {"A,,B", {"A", "", "B"}},
      {",A", {"", "A"}},
      {",", {""}},
      {"\"a,b\",C", {"\"a,b\"", "C"}},
      {"\"x\"\",\"\"y\",Z", {"\"x\"\",\"\"y\"", "Z"}},
  };
  for (const auto& [Text, Expected] : Cases) EXPECT_EQ(SplitParameters(Text), Expected) << Text;
}

TEST(CharPosOutsideQuotes, SkipsQuotedStretches) {
  // Positions count from 1, and 0 means not found.
  EXPECT_EQ(CharPosOutsideQuotes('.', "W.LEFT"), 2);
  EXPECT_EQ(CharPosOutsideQuotes('=', "X=\"a=b\""), 2);
  EXPECT_EQ(CharPosOutsideQuotes('=', "\"a=b\""), 0);
  EXPECT_EQ(CharPosOutsideQuotes('.', "MESSAGE \"a.b\""), 0);
  EXPECT_EQ(CharPosOutsideQuotes('.', ""), 0);
}

}  // namespace
}  // namespace launcher::interpreter
