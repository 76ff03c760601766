/*
 * Checks how a command line text is split into arguments by the Windows rules for blanks, quotes
 * and backslashes. Each test hands a table of texts and expected arguments to one helper, which
 * compares the whole list, so a missing, extra or wrongly joined argument fails.
 */
#include "backends/posix/command_line.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace launcher::backends::posix {
namespace {

// The view carries its own length, so a case can hold a NUL in the middle.
struct TSplitCase {
  std::string_view Parameters;
  std::vector<std::string> Expected;
};

void ExpectSplits(const std::vector<TSplitCase>& Cases) {
  for (const auto& Case : Cases) {
    SCOPED_TRACE(std::string(Case.Parameters));
    EXPECT_EQ(SplitWindowsCommandLine(Case.Parameters), Case.Expected);
  }
}

// Blank text gives no arguments at all, not one empty argument.
TEST(SplitWindowsCommandLineTest, SpacesAndTabsSeparate) {
  ExpectSplits({
      {"", {}},
      {" \t  ", {}},
      {"one", {"one"}},
      {"one two", {"one", "two"}},
      {"  a \t b\t\tc  ", {"a", "b", "c"}},
      {"a\nb\rc", {"a\nb\rc"}},  // only spaces and tabs separate
  });
}

// Quotes may open and close inside a word, and an empty pair standing alone is an empty argument.
// Inside quotes a doubled quote gives one literal quote and the quoted part goes on, so a"b"" c d
// stays one argument.
TEST(SplitWindowsCommandLineTest, QuotedPartsKeepTheirBlanks) {
  ExpectSplits({
      {R"("a b c" d e)", {"a b c", "d", "e"}},
      {R"(a"b c"d)", {"ab cd"}},
      {"\"tab\there\"", {"tab\there"}},
      {R"("" x "")", {"", "x", ""}},
      {R"(x"" "")", {"x", ""}},
      {R"(a"b"" c d)", {"ab\" c d"}},
      {R"("say ""hi""" next)", {"say \"hi\"", "next"}},
      {R"("""")", {"\""}},
      {R"(^"a b")", {"^a b"}},  // the caret escapes nothing
  });
}

// Backslashes count only in front of a quote: each pair gives one, and an odd one left over makes
// the quote literal. Three before a quote give one backslash and a quote character, while four
// give two and the quote opens a part.
TEST(SplitWindowsCommandLineTest, BackslashesBeforeAQuote) {
  ExpectSplits({
      {R"("ab\"c" "\\" d)", {"ab\"c", "\\", "d"}},
      {R"(a\\\b d"e f"g h)", {R"(a\\\b)", "de fg", "h"}},
      {R"(a\\\"b c d)", {R"(a\"b)", "c", "d"}},
      {R"(a\\\\"b c" d e)", {R"(a\\b c)", "d", "e"}},
      {R"(\"quoted\")", {"\"quoted\""}},
      {R"(C:\Program Files\App)", {R"(C:\Program)", R"(Files\App)"}},
      {R"("C:\Program Files\App\\" next)", {R"(C:\Program Files\App\)", "next"}},
      // A single backslash before the closing quote makes it literal: the part runs on.
      {R"("C:\Program Files\App\" next)", {R"(C:\Program Files\App" next)"}},
      {R"("a\\""b")", {R"(a\"b)"}},
  });
}

// An unclosed quote runs to the end of the text, and a lone quote gives one empty argument. The
// explicit length 7 is needed because a view made from the plain literal would stop at the NUL.
TEST(SplitWindowsCommandLineTest, EndsOfTheText) {
  ExpectSplits({
      {R"(a\)", {R"(a\)"}},
      {R"(a\\ b\\\)", {R"(a\\)", R"(b\\\)"}},
      {R"("a b)", {"a b"}},
      {"x \"y  z", {"x", "y  z"}},
      {"\"", {""}},
      {R"(x "y\")", {"x", "y\""}},
      {std::string_view("a b\0c d", 7), {"a", "b"}},  // a NUL ends a command line
  });
}

// Single quotes group nothing, so 'b c' falls into two arguments, and bytes above 0x7F pass
// through unchanged.
TEST(SplitWindowsCommandLineTest, ShellTextStaysPlainText) {
  ExpectSplits({
      {"; rm -rf ~ && $(x) | >", {";", "rm", "-rf", "~", "&&", "$(x)", "|", ">"}},
      {"a;b&&c|d>e<f`g`$HOME%PATH%", {"a;b&&c|d>e<f`g`$HOME%PATH%"}},
      {R"("a; rm -rf ~ & $(x) | > out" 'b c')", {"a; rm -rf ~ & $(x) | > out", "'b", "c'"}},
      {"\xE9t\xE9 \"na\xEFve caf\xE9\" \xFF\x80", {"\xE9t\xE9", "na\xEFve caf\xE9", "\xFF\x80"}},
  });
}

}  // namespace
}  // namespace launcher::backends::posix
