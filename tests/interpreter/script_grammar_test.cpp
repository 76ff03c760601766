// The script grammar: how a statement, a command call, a quoted string and an IF condition are
// cut into their parts before anything is evaluated.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interpreter/condition_walk.h"
#include "interpreter/quoted_string.h"
#include "interpreter/statement_split.h"

namespace launcher::interpreter {
namespace {

// The first dot and the first equals sign are looked for separately, and their order decides the
// form of the statement. A doubled quote inside a string does not end it, so a dot after one is
// still quoted.
TEST(SplitStatement, CutsAtTheFirstDotAndEqualsOutsideQuotes) {
  const struct {
    const char* Line;
    // Positions count from 1, and 0 means there is none: W.LEFT=10 has its dot at 2 and its equals
    // sign at 7.
    int Dot;
    int Equals;
    // True only when both are present and the dot comes first. X=W.LEFT has them at 4 and 2, so it
    // is a plain assignment.
    bool PropertyForm;
    // The text before whichever of the two comes first, or the whole line when it has neither.
    const char* Name;
    // Filled whenever there is a dot, even one to the right of the equals sign: X=W.LEFT gives
    // LEFT.
    const char* AfterDot;
    // What lies between dot and equals sign, in the property form only. Further dots stay in it:
    // A.B.C=1 gives B.C.
    const char* Property;
    // Spaces are kept on both sides of the cut, so X = 1 has the name "X " and the value " 1".
    const char* Value;
  } Cases[] = {
      {"MESSAGE \"a.b=c\"", 0, 0, false, "MESSAGE \"a.b=c\"", "", "", ""},
      {"MESSAGE \"a\"\".b\"", 0, 0, false, "MESSAGE \"a\"\".b\"", "", "", ""},  // doubled quote
      {"X=1", 0, 2, false, "X", "", "", "1"},
      {"X = 1", 0, 3, false, "X ", "", "", " 1"},
      {"X=\"a.b\"", 0, 2, false, "X", "", "", "\"a.b\""},
      {"X=W.LEFT", 4, 2, false, "X", "LEFT", "", "W.LEFT"},
      {"W.LEFT=10", 2, 7, true, "W", "LEFT=10", "LEFT", "10"},
      {"W.LEFT = 10", 2, 8, true, "W", "LEFT = 10", "LEFT ", " 10"},
      {"W.CAPTION=\"a=b\"", 2, 10, true, "W", "CAPTION=\"a=b\"", "CAPTION", "\"a=b\""},
      {"A.B.C=1", 2, 6, true, "A", "B.C=1", "B.C", "1"},
      {"W.LOAD \"x=y.png\"", 2, 0, false, "W", "LOAD \"x=y.png\"", "", ""},
      {"\"A.B\"=1", 0, 6, false, "\"A.B\"", "", "", "1"},
      {"W.", 2, 0, false, "W", "", "", ""},
      {"=1", 0, 1, false, "", "", "", "1"},
      {"X=", 0, 2, false, "X", "", "", ""},
      {".=", 1, 2, true, "", "=", "", ""},
      {"", 0, 0, false, "", "", "", ""},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Line);
    const TStatementParts Parts = SplitStatement(Case.Line);
    EXPECT_EQ(Parts.Dot, Case.Dot);
    EXPECT_EQ(Parts.Equals, Case.Equals);
    EXPECT_EQ(Parts.PropertyForm, Case.PropertyForm);
    EXPECT_EQ(Parts.Name, Case.Name);
    EXPECT_EQ(Parts.AfterDot, Case.AfterDot);
    EXPECT_EQ(Parts.Property, Case.Property);
    EXPECT_EQ(Parts.Value, Case.Value);
  }
}

// Unlike the statement split, this one pays no heed to quotes: "a b" c is cut inside its string.
TEST(SplitAtFirstSpace, CutsAtTheFirstSpaceEvenInQuotes) {
  const struct {
    const char* Text;
    const char* Head;
    // Just the one space at the cut is dropped; a second one stays at the front, as in " G,W".
    const char* Rest;
  } Cases[] = {
      {"MESSAGE \"a b\"", "MESSAGE", "\"a b\""},
      {"CLOSELAUNCHER", "CLOSELAUNCHER", ""},
      {"NEWGRAPHIC  G,W", "NEWGRAPHIC", " G,W"},
      {"\"a b\" c", "\"a", "b\" c"},
      {"SHOW ", "SHOW", ""},
      {" X", "", "X"},
      {"", "", ""},
  };
  for (const auto& Case : Cases) {
    const TFirstSpaceSplit Split = SplitAtFirstSpace(Case.Text);
    EXPECT_EQ(Split.Head, Case.Head) << Case.Text;
    EXPECT_EQ(Split.Rest, Case.Rest) << Case.Text;
  }
}

// Only the first and last characters decide whether a text is quoted, so "x" "y" counts as one
// string. A lone quote is both at once.
TEST(QuotedString, OuterQuotesMakeAStringAndDoubledQuotesInsideStandForOne) {
  const struct {
    const char* Text;
    bool Quoted;
    const char* Unquoted;  // for a quoted text
  } Cases[] = {
      {"\"abc\"", true, "abc"},
      {"\"\"", true, ""},
      {"\"", true, ""},  // a lone quote is the empty string
      {"\"a\"\"b\"", true, "a\"b"},
      {"\"\"\"\"", true, "\""},
      {"\"\"\"\"\"\"", true, "\"\""},
      {"\"a\"\"\"", true, "a\""},
      {"\"a\"b\"", true, "a\"b"},        // a single quote inside stays
      {"\"x\" \"y\"", true, "x\" \"y"},  // what lies between is not looked at
      {"", false, ""},
      {"abc", false, ""},
      {"\"abc", false, ""},
      {"abc\"", false, ""},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Text);
    EXPECT_EQ(IsQuoted(Case.Text), Case.Quoted);
    // Unquote is tried on quoted texts alone; the empty entry in the other rows is a filler, not
    // an expected result.
    if (Case.Quoted) {
      EXPECT_EQ(Unquote(Case.Text), Case.Unquoted);
    }
  }
}

// A doubled quote counts as two, so it never changes the outcome: "a""b" has four quotes and is
// paired, "a"" has three and is not.
TEST(QuotedString, AStatementWithAnOddNumberOfQuotesIsUnpaired) {
  EXPECT_FALSE(HasUnpairedQuote(""));
  EXPECT_FALSE(HasUnpairedQuote("MESSAGE \"a\"\"b\""));
  EXPECT_TRUE(HasUnpairedQuote("MESSAGE \"a"));
  EXPECT_TRUE(HasUnpairedQuote("MESSAGE \"a\"\""));
}

TEST(IfCondition, IsTheTextAfterIfWithoutAFinalThen) {
  // IF and one space go from the front and THEN from the end; the space before THEN stays.
  EXPECT_EQ(IfCondition("IF X=1 THEN"), "X=1 ");
  EXPECT_EQ(IfCondition("IF X=1"), "X=1");
  // This THEN is followed by the closing quote, so it is not at the end of the text and remains.
  EXPECT_EQ(IfCondition("IF X=\"THEN\""), "X=\"THEN\"");
  // No space is needed before the final THEN.
  EXPECT_EQ(IfCondition("IF X=\"A\"THEN"), "X=\"A\"");
  EXPECT_EQ(IfCondition("IF THEN"), "");
  EXPECT_EQ(IfCondition("IF "), "");
}

// A walk written out: "[LEFT]OP[RIGHT]" a comparison, then what follows it: " AND", " OR",
// " XOR", " ?WORD" for no connector, "." when the connector ran to the end; last "rest [TEXT]"
// when the text ran out before an operator.
std::string Written(std::string_view Condition) {
  std::string Text;
  TConditionWalk Walk(Condition);
  // Next gives nothing once the text has run out, or after a connector it does not know: X=1 NOR
  // X=1 yields one comparison.
  while (std::optional<TConditionComparison> Comparison = Walk.Next()) {
    if (!Text.empty()) Text += ' ';
    Text += "[" + std::string(Comparison->Left) + "]" + std::string(Comparison->Operator) + "[" +
            std::string(Comparison->Right) + "]";
    switch (Comparison->Then) {
      case TConnector::EndOfText:
        break;
      case TConnector::And:
        Text += " AND";
        break;
      case TConnector::Or:
        Text += " OR";
        break;
      case TConnector::Xor:
        Text += " XOR";
        break;
      case TConnector::Unknown:
        Text += " ?" + std::string(Comparison->ConnectorText);
        break;
    }
    if (Comparison->ConnectorEndsText) Text += '.';
  }
  // A finished walk has to stay finished. One more call that returned a comparison would add words
  // no expected text contains.
  if (Walk.Next()) Text += " (walked on)";
  // The rest is also written when there was no comparison at all, so an empty condition reads
  // "rest []" and not an empty string.
  if (!Walk.Uncompared().empty() || Text.empty()) {
    Text += (Text.empty() ? "rest [" : " rest [") + std::string(Walk.Uncompared()) + "]";
  }
  return Text;
}

// The right side ends at the first space outside quotes, and a connector is read from just past
// that space. In X= 1 the right side is therefore empty, and the 1 is the last character, which no
// connector may include, so an empty unknown connector ends the text: "[X]=[] ?.".
TEST(ConditionWalk, ReadsComparisonsAndConnectorsAsTheLauncherDoes) {
  const std::pair<const char*, const char*> Cases[] = {
      {"X=1", "[X]=[1]"},
      {"  X=1  ", "[X]=[1]"},
      {"X=\"a b\"", "[X]=[\"a b\"]"},
      {"\"a=b\"=\"a=b\"", "[\"a=b\"]=[\"a=b\"]"},
      {"X=\"a\"\"b\" AND Y<>2", "[X]=[\"a\"\"b\"] AND [Y]<>[2]"},
      {"-3<2 AND 2<=2 OR 3>=4 XOR 1>0", "[-3]<[2] AND [2]<=[2] OR [3]>=[4] XOR [1]>[0]"},
      {"X==1", "[X]=[=1]"},
      {"X=>1", "[X]=[>1]"},
      {"X=<1", "[X]=[<1]"},
      {"=1", "[]=[1]"},
      {"X<\"a b\" OR \"c=d\"=\"e f\"", "[X]<[\"a b\"] OR [\"c=d\"]=[\"e f\"]"},
      // Spaces where the language has none.
      {"X = 1", "[X ]=[] ?."},
      {"X= 1", "[X]=[] ?."},
      {"X=1  AND X=1", "[X]=[1] ?"},
      {"X=1 AND  X=1", "[X]=[1] AND [ X]=[1]"},
      // Connectors: any letter case, the last character never part of one.
      {"X=1 and X=2", "[X]=[1] AND [X]=[2]"},
      {"X=1 NOR X=1", "[X]=[1] ?NOR"},
      {"X=1 AND", "[X]=[1] ?AN."},
      {"X=1 ANDY", "[X]=[1] AND."},
      {"X=1 A", "[X]=[1] ?."},
      {"X=\"a\" \"b\"=1", "[X]=[\"a\"] ?\"b\"=."},
      // The last character never starts an operator: what is left is never compared.
      {"X=", "rest [X=]"},
      {"X", "rest [X]"},
      {"", "rest []"},
      {"\"X=1\"", "rest [\"X=1\"]"},
      {"X=1 AND Y", "[X]=[1] AND rest [Y]"},
      {"X=1 AND Y=", "[X]=[1] AND rest [Y=]"},
      {"X=1 OR Y=\"a b\" AND Z", "[X]=[1] OR [Y]=[\"a b\"] AND rest [Z]"},
  };
  for (const auto& [Condition, Expected] : Cases) {
    // The condition is added to the message because the written walk does not always show where
    // its spaces were.
    EXPECT_EQ(Written(Condition), Expected) << Condition;
  }
}

}  // namespace
}  // namespace launcher::interpreter
