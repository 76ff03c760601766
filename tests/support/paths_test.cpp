/*
 * Runs the path helpers over tables of literal inputs and exact expected texts, one table per
 * helper or pair of helpers. The rows fix the rules at the edges: empty text, drive roots, a drive
 * without a backslash, doubled separators and forward slashes. Each loop streams its input into
 * the expectation, so a failing row names itself while the later rows still run.
 */
#include <string_view>

#include <gtest/gtest.h>

#include "support/relative_path.h"
#include "support/shell_paths.h"

namespace launcher::support {
namespace {

// Views suffice because every row is built from string literals, which outlive the test.
struct TPathCase {
  std::string_view Path;
  std::string_view Expected;
};

TEST(ShellPathsTest, AddTrailingBackslash) {
  const TPathCase Cases[] = {
      {"C:\\Apps", "C:\\Apps\\"}, {"C:\\Apps\\", "C:\\Apps\\"}, {"", "\\"}, {"\\", "\\"},
      {"C:/Apps/", "C:/Apps/\\"},  // only the backslash counts
  };
  for (const auto& Case : Cases) {
    EXPECT_EQ(AddTrailingBackslash(Case.Path), Case.Expected) << Case.Path;
  }
}

TEST(ShellPathsTest, EnsureShortcutExtension) {
  // The extension is matched at the end of the text without regard to case, and an existing one
  // keeps its spelling. The dot is part of the match, so "lnk" becomes "lnk.lnk".
  const TPathCase Cases[] = {
      {"App.LNK", "App.LNK"}, {"app.lnk", "app.lnk"}, {"C:\\Menu\\App.Lnk", "C:\\Menu\\App.Lnk"},
      {".lnk", ".lnk"},       {"App", "App.lnk"},     {"App.lnk.txt", "App.lnk.txt.lnk"},
      {"lnk", "lnk.lnk"},     {"", ".lnk"},
  };
  for (const auto& Case : Cases) {
    EXPECT_EQ(EnsureShortcutExtension(Case.Path), Case.Expected) << Case.Path;
  }
}

TEST(ShellPathsTest, FileNameAndFolderParts) {
  struct TCase {
    std::string_view Path, Name, Dir;
  };
  // The separator before the name is dropped from the folder unless it is the root's own. A drive
  // colon also ends the folder part, so "C:run.exe" splits into "C:" and "run.exe".
  const TCase Cases[] = {
      {"C:\\Apps\\Tool\\run.exe", "run.exe", "C:\\Apps\\Tool"},
      {"C:\\run.exe", "run.exe", "C:\\"},  // the root keeps its backslash
      {"C:run.exe", "run.exe", "C:"},
      {"\\\\server\\share\\x", "x", "\\\\server\\share"},
      {"\\x.exe", "x.exe", "\\"},
      {"run.exe", "run.exe", ""},
      {"C:\\Apps\\", "", "C:\\Apps"},
  };
  for (const auto& Case : Cases) {
    EXPECT_EQ(ExtractFileName(Case.Path), Case.Name) << Case.Path;
    EXPECT_EQ(ExtractFileDir(Case.Path), Case.Dir) << Case.Path;
  }
}

TEST(RelativePathTest, ResolvesSegmentByBackslash) {
  struct TCase {
    std::string_view Base;
    std::string_view Relative;
    std::string_view Expected;
  };
  // First row traced: the base loses its trailing backslash, ".." cuts "C:\Apps\Tool" to
  // "C:\Apps", "Data" is appended, "." adds nothing, and "run.exe" follows as the final segment.
  const TCase Cases[] = {
      {"C:\\Apps\\Tool\\", "..\\Data\\.\\run.exe", "C:\\Apps\\Data\\run.exe"},
      {"C:\\Apps\\", "run.exe", "C:\\Apps\\run.exe"},
      {"C:\\Apps", "run.exe", "C:\\Apps\\run.exe"},
      {"C:\\Apps\\", "", "C:\\Apps\\"},
      {"C:\\A\\", "\\x.exe", "C:\\A\\\\x.exe"},  // an empty segment is kept
      {"C:", "..\\x", "C:\\x"},                  // ".." with no backslash left: nothing
      {"C:\\A\\B\\", "..\\..\\..\\x", "C:\\x"},
      {"C:\\A\\", "..", "C:\\A\\.."},  // the final segment is never interpreted
      {"C:\\A\\", ".", "C:\\A\\."},
      {"C:\\A\\", "sub\\", "C:\\A\\sub\\"},
      {"C:\\A\\\\", "x", "C:\\A\\\\x"},      // only one trailing backslash is dropped
      {"C:\\A", "...\\x", "C:\\A\\...\\x"},  // segments compare exactly
      {"C:\\A", "../x", "C:\\A\\../x"},      // forward slashes do not separate
      {"", "x", "\\x"},
  };
  for (const auto& Case : Cases) {
    EXPECT_EQ(ResolveRelativePath(Case.Base, Case.Relative), Case.Expected)
        << Case.Base << " + " << Case.Relative;
  }
}

}  // namespace
}  // namespace launcher::support
