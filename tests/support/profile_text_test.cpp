/*
 * Runs small profile files, given as byte strings, through ReadProfileValue and WriteProfileValue
 * and compares the results byte for byte. The reading table covers quotes, blanks, line endings,
 * section names and the encodings a file may have: plain Windows-1252, or UTF-8 and UTF-16 behind
 * their marks. The writing table compares the whole file after a write, then reads the value back,
 * so both directions must agree. Sections, keys and values are passed in Windows-1252, whatever
 * the file's own encoding.
 */
#include "support/profile_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace launcher::support {
namespace {

using namespace std::string_literals;

// The bytes of a UTF-16 file with its byte-order mark.
std::string Utf16(std::u16string_view Text, bool BigEndian = false) {
  std::string Bytes = BigEndian ? "\xFE\xFF" : "\xFF\xFE";
  // Each unit is split by shifting rather than copied from memory, so the bytes do not depend on
  // the machine's own order: U+20AC becomes AC 20 in little-endian and 20 AC in big-endian.
  for (const char16_t Unit : Text) {
    const auto High = static_cast<char>(Unit >> 8);
    const auto Low = static_cast<char>(Unit & 0xFF);
    Bytes += BigEndian ? High : Low;
    Bytes += BigEndian ? Low : High;
  }
  return Bytes;
}

const std::string Utf8Mark = "\xEF\xBB\xBF";

// Files written by hand or by other programs, read as the system's profile functions read them,
// and the few places where we read differently on purpose.
TEST(ProfileTextTest, ReadsFilesAsTheSystemDoes) {
  struct TCase {
    const char* FName;
    std::string FContent;
    const char* FSection;
    const char* FKey;
    // nullopt stands for a missing key, which is not the same as the empty value: Empty='' must
    // give "", a bare Q3 line nullopt.
    std::optional<std::string> FExpected;
  };
  // One file serves the first seven rows. Padded shows the order of the two steps: the blanks
  // around ' x ' go first, then the quotes, which leaves the blanks inside them. Were the quotes
  // looked for first, they would not be the outermost characters and would stay.
  const std::string Quotes =
      "[S]\r\nSingle='hello'\r\nDouble=\"hi\"\r\nMixed='a\"\r\nLone='\r\nEmpty=''\r\n"
      "Padded= ' x ' \r\nInner='a'b'\r\n";
  // Rows with a NUL in the value carry the s suffix, since a plain literal turned into a
  // std::string would end at the NUL. The literal with the Ctrl-Z before the digit 1 is split in
  // two, since a hex escape takes every hex digit that follows it. In the UTF-8 row the lone E9 is
  // no valid sequence and reads as '?'.
  const TCase Cases[] = {
      {"single quotes are removed", Quotes, "S", "Single", "hello"},
      {"double quotes are removed", Quotes, "S", "Double", "hi"},
      {"quotes that do not match stay", Quotes, "S", "Mixed", "'a\""},
      {"a lone quote stays", Quotes, "S", "Lone", "'"},
      {"a pair of quotes alone is the empty value", Quotes, "S", "Empty", ""},
      {"quotes come off after the blanks, blanks inside stay", Quotes, "S", "Padded", " x "},
      {"only the outer pair goes", Quotes, "S", "Inner", "a'b"},
      {"a key line without '=' reads as missing and shadows later lines",
       "[S]\r\nQ3\r\nQ3=shadowed\r\n", "S", "q3", std::nullopt},
      {"a UTF-8 file's first section", Utf8Mark + "[Storage]\r\nA=1\r\n", "Storage", "A", "1"},
      {"a UTF-8 file's values come in Windows-1252, what it cannot hold as '?'",
       Utf8Mark + "[S]\r\nA=caf\xC3\xA9 \xE2\x82\xAC \xE4\xB8\xAD \xE9\r\n", "S", "A",
       "caf\xE9 \x80 ? ?"},
      {"a UTF-8 file's names are matched in Windows-1252",
       Utf8Mark + "[\xC3\x89t\xC3\xA9]\r\n\xC3\xA9=5\r\n", "\xC9t\xE9", "\xE9", "5"},
      {"a UTF-16 file", Utf16(u"[Storage]\r\nA=caf\u00E9 \u20AC\r\n"), "storage", "A",
       "caf\xE9 \x80"},
      {"a UTF-16 file's characters without Windows-1252 form, surrogates alone or paired",
       Utf16(u"[S]\r\nA=\u4E2D \xD800 \xDC00 \xD83D\xDE00.\r\n"), "S", "A", "? ? ? ?."},
      {"a UTF-16 file's names are matched in Windows-1252", Utf16(u"[\u00C9t\u00E9]\r\n\u20AC=5"),
       "\xC9t\xE9", "\x80", "5"},
      {"a big-endian UTF-16 file", Utf16(u"[S]\r\nA=\u00E9\r\n", true), "S", "A", "\xE9"},
      {"a lone last byte of a UTF-16 file reads as '?'", Utf16(u"[S]\r\nA=x") + "Z", "S", "A",
       "x?"},
      {"lone CRs end lines", "[S]\rA=1\rB=2\r", "S", "B", "2"},
      {"lone CRs end lines, mixed with others", "[S]\rA=1\nB=2\r\nC=3", "S", "A", "1"},
      {"vertical tabs, form feeds and Ctrl-Z are blanks",
       "[\vS\f]\r\n\fA\v=\x1A"
       "1\v\f\x1A\r\n",
       "S", "A", "1"},
      {"Ctrl-Z inside a value stays", "[S]\r\nA=x\x1Ay\r\n\x1A", "S", "A", "x\x1Ay"},
      {"other control characters and no-break spaces are no blanks", "[S]\r\nA=\x01x\xA0\r\n", "S",
       "A", "\x01x\xA0"},
      {"a section name runs to the last ']'", "[a]b]\r\nA=1\r\n", "a]b", "A", "1"},
      {"so that section is not [a]", "[a]b]\r\nA=1\r\n", "a", "A", std::nullopt},
      {"text after the last ']' is ignored", "[d] x\r\nC=3\r\n", "d", "C", "3"},
      // Where we read differently on purpose:
      {"kept: a NUL is a byte of the value (the system's value ends there)", "[S]\r\nA=1\0x\r\n"s,
       "S", "A", "1\0x"s},
      {"kept: a ';' line is a comment (the system reads it as the key ';A')", "[S]\r\n;A=1\r\n",
       "S", ";A", std::nullopt},
      {"kept: keys before any section are in none (the system reads them in \"\")",
       "K=1\r\n[S]\r\n", "", "K", std::nullopt},
      {"kept: '=v' has no key (the system reads it as the key \"\")", "[S]\r\n=v\r\n", "S", "",
       std::nullopt},
      {"kept: a UTF-16 file's characters outside Windows-1252 are '?', never a look-alike (the "
       "system gives 'A' for U+0100)",
       Utf16(u"[S]\r\nA=\u0100\r\n"), "S", "A", "?"},
  };
  for (const TCase& Case : Cases) {
    EXPECT_EQ(ReadProfileValue(Case.FContent, Case.FSection, Case.FKey), Case.FExpected)
        << Case.FName;
  }
}

// Writes into such files: only the key's line changes, in the file's own encoding and line
// ending, and the value reads back as written.
TEST(ProfileTextTest, WritesInTheFilesOwnForm) {
  struct TCase {
    const char* FName;
    std::string FBefore;
    const char* FSection;
    const char* FKey;
    std::string FValue;
    // The whole file is compared, so a write that touched any other line shows up here.
    std::string FAfter;
  };
  // A key keeps the spelling it has in the file: writing q3 leaves Q3 and its indent. In the three
  // rows with a lone last byte, the Z is half a unit. It can stay at the very end, and it goes
  // when its value is replaced, but once a line follows it has to become a whole unit, U+FFFD,
  // since an odd byte would shift the pairing of the bytes after it.
  const TCase Cases[] = {
      {"a key line without '=' gets the value", "[S]\r\n  Q3 \r\nQ3=shadowed\r\n", "S", "q3", "new",
       "[S]\r\n  Q3=new\r\nQ3=shadowed\r\n"},
      {"a UTF-8 file: in its first section, in UTF-8", Utf8Mark + "[Storage]\r\nA=1\r\n", "Storage",
       "B", "caf\xE9", Utf8Mark + "[Storage]\r\nA=1\r\nB=caf\xC3\xA9\r\n"},
      {"a UTF-8 file: a new section after it", Utf8Mark + "[S]\nA=1\n", "\xC9", "\x80", "x",
       Utf8Mark + "[S]\nA=1\n[\xC3\x89]\n\xE2\x82\xAC=x\n"},
      {"a UTF-16 file: a value replaced, odd units elsewhere kept",
       Utf16(u"[S]\r\nA=\xD800\r\nB=old\r\n\xDC00"), "S", "b", "\xE9",
       Utf16(u"[S]\r\nA=\xD800\r\nB=\u00E9\r\n\xDC00")},
      {"a UTF-16 file: a key added to its section", Utf16(u"[S]\r\nA=1\r\n\r\n[T]\r\n"), "S", "B",
       "\x80", Utf16(u"[S]\r\nA=1\r\nB=\u20AC\r\n\r\n[T]\r\n")},
      {"a UTF-16 file: a new section", Utf16(u"[S]\nA=1"), "T", "K", "v",
       Utf16(u"[S]\nA=1\n[T]\nK=v\n")},
      {"a UTF-16 file of its mark alone", Utf16(u""), "S", "K", "v", Utf16(u"[S]\r\nK=v\r\n")},
      {"a big-endian UTF-16 file", Utf16(u"[S]\r\nA=1\r\n", true), "S", "A", "\xE9",
       Utf16(u"[S]\r\nA=\u00E9\r\n", true)},
      {"a lone last byte of a UTF-16 file stays when the change is elsewhere",
       Utf16(u"[S]\r\nA=1\r\nB=x") + "Z", "S", "A", "2", Utf16(u"[S]\r\nA=2\r\nB=x") + "Z"},
      {"a lone last byte of a UTF-16 file goes with the value it ends", Utf16(u"[S]\r\nA=x") + "Z",
       "S", "A", "y", Utf16(u"[S]\r\nA=y")},
      {"a lone last byte of a UTF-16 file becomes what it read as when a line follows",
       Utf16(u"[S]\r\nA=x") + "Z", "S", "B", "y", Utf16(u"[S]\r\nA=x\uFFFD\r\nB=y\r\n")},
      {"lone CRs: a value replaced", "[S]\rA=1\rB=2\r", "S", "A", "9", "[S]\rA=9\rB=2\r"},
      {"lone CRs: a key added with a lone CR", "[S]\rA=1\rB=2\r", "S", "C", "3",
       "[S]\rA=1\rB=2\rC=3\r"},
      {"lone CRs: a new section", "[S]\rA=1\r", "T", "K", "v", "[S]\rA=1\r[T]\rK=v\r"},
      {"a section named to its last ']' is not the one written", "[a]b]\r\nA=1\r\n", "a", "A", "2",
       "[a]b]\r\nA=1\r\n[a]\r\nA=2\r\n"},
      {"a trailing Ctrl-Z stays where it is", "[S]\r\nA=1\r\n\x1A", "S", "B", "2",
       "[S]\r\nA=1\r\nB=2\r\n\x1A"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.FName);
    // A value that cannot be stored would make the write meaningless; the ASSERT then ends the
    // whole test, not just this row.
    ASSERT_TRUE(CanStoreInProfile(Case.FSection, Case.FKey, Case.FValue));
    const std::string After =
        WriteProfileValue(Case.FBefore, Case.FSection, Case.FKey, Case.FValue);
    EXPECT_EQ(After, Case.FAfter);
    // The exact bytes alone would not show that the reader finds what was written, for instance in
    // section a when the file also has [a]b].
    EXPECT_EQ(ReadProfileValue(After, Case.FSection, Case.FKey), Case.FValue);
  }
}

// Every byte a value may hold comes back from a file in each encoding, so a script's value
// survives a file that another program saved as UTF-8 or UTF-16.
TEST(ProfileTextTest, EveryStorableByteReadsBackInEachEncoding) {
  // The bytes 1 to 255 without CR and LF, which would end the line: 253 of them, 255 with the
  // brackets added below.
  std::string Value;
  for (int Byte = 1; Byte < 256; ++Byte) {
    if (Byte != '\r' && Byte != '\n') Value += static_cast<char>(Byte);
  }
  Value = "<" + Value + ">";  // blanks at the ends would be trimmed, as with any value
  // The first four files hold at most a mark, so the write has to add section and key; the last
  // has the key already and gets its value replaced. The one without a mark covers plain
  // Windows-1252.
  for (const std::string& Before :
       {std::string(), Utf8Mark, Utf16(u""), Utf16(u"", true), Utf16(u"[S]\r\nK=old\r\n")}) {
    const std::string After = WriteProfileValue(Before, "S", "K", Value);
    // The size hints at the file that failed, since a UTF-16 file needs two bytes for each
    // character.
    EXPECT_EQ(ReadProfileValue(After, "S", "K"), Value) << After.size();
  }
}

// A value wrapped in quotes loses them when read, as the system's own store does with it: the
// write is not refused, so both stores keep the same values.
TEST(ProfileTextTest, AQuotedValueReadsBackWithoutItsQuotes) {
  EXPECT_TRUE(CanStoreInProfile("S", "K", "'x'"));
  EXPECT_EQ(ReadProfileValue(WriteProfileValue("", "S", "K", "'x'"), "S", "K"), "x");
  // The outer characters differ, so they are no pair and stay.
  EXPECT_EQ(ReadProfileValue(WriteProfileValue("", "S", "K", "'x\""), "S", "K"), "'x\"");
}

}  // namespace
}  // namespace launcher::support
