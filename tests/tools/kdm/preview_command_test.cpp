// `kdm preview`: what it refuses before the launcher shows anything, each with one line and
// status 1, and what the command line lacks (status 2). Previews that run are the end-to-end tests'
// (they need a display).

#include <gtest/gtest.h>

#include "scripts/disc_builder.h"
#include "scripts/kdm_runner.h"

namespace launcher::testing {
namespace {

namespace fs = std::filesystem;

TEST(KdmPreview, RefusesAFolderOrScriptItCannotRunWithOneLine) {
  TScratchFolder Folder;
  const fs::path Disc = Folder.Path() / "disc";
  fs::create_directories(Disc / "sub");
  // WriteFile comes from one of the included headers here, not from folder_files as in the other
  // tests.
  WriteFile(Disc / "launcher.kdm", "[Start]\n");
  WriteFile(Disc / "sub" / "menu.kdm", "[Start]\n");
  WriteFile(Folder.Path() / "outside.kdm", "[Start]\n");
  WriteFile(Disc / "\xE6\x97\xA5.kdm", "[Start]\n");  // a name Windows-1252 cannot hold

  // outside.kdm exists, so the paths leading to it are refused for leaving the disc folder and not
  // for being missing. "sub/../../outside.kdm" starts inside the folder, so a check of the first
  // part alone would miss it. "sub" exists but is a folder, so it is reported like a script that
  // is not there.
  const struct {
    std::vector<std::string> Arguments;
    std::string Message;
  } Cases[] = {
      {{(Folder.Path() / "missing").string()},
       "no such folder: " + (Folder.Path() / "missing").string()},
      {{(Disc / "launcher.kdm").string()}, "not a folder: " + (Disc / "launcher.kdm").string()},
      {{Disc.string(), "sub/nothing.kdm"},
       "no script sub/nothing.kdm in the disc folder " + fs::canonical(Disc).string()},
      {{Disc.string(), "sub"}, "no script sub in the disc folder " + fs::canonical(Disc).string()},
      {{Disc.string(), "../outside.kdm"},
       "the script ../outside.kdm must be named relative to the disc folder, inside it"},
      {{Disc.string(), "sub/../../outside.kdm"},
       "the script sub/../../outside.kdm must be named relative to the disc folder, inside it"},
      {{Disc.string(), (Folder.Path() / "outside.kdm").string()},
       "the script " + (Folder.Path() / "outside.kdm").string() +
           " must be named relative to the disc folder, inside it"},
      {{Disc.string(), "\xE6\x97\xA5.kdm"},
       "The script \xE6\x97\xA5.kdm cannot be named as a Windows path on the disc"},
  };
  for (const auto& Case : Cases) {
    std::vector<std::string> Arguments = {"preview"};
    Arguments.insert(Arguments.end(), Case.Arguments.begin(), Case.Arguments.end());
    // The last argument is the one at fault in each case, so it names the case in a failure.
    SCOPED_TRACE(Arguments.back());
    const TKdmResult Result = RunKdm(Arguments);
    EXPECT_EQ(Result.ExitCode, 1);
    // The whole error output is compared, which proves that there is a single line and nothing
    // else.
    EXPECT_EQ(Result.Err, "kdm preview: " + Case.Message + "\n");
    EXPECT_EQ(Result.Out, "");
  }
}

TEST(KdmPreview, WithoutAFolderTheCommandLineIsWrong) {
  EXPECT_EQ(RunKdm({"preview"}).ExitCode, 2);
  // One operand more than the folder and the script that preview takes.
  EXPECT_EQ(RunKdm({"preview", ".", "menu.kdm", "extra"}).ExitCode, 2);
  // --ini stands last, with nothing after it.
  EXPECT_EQ(RunKdm({"preview", ".", "--ini"}).ExitCode, 2);
}

}  // namespace
}  // namespace launcher::testing
