// `kdm autorun`: the autorun.inf it writes into a disc folder, the launcher and icon it picks,
// and the folders it refuses.

#include <gtest/gtest.h>

#include <fstream>

#include "scripts/kdm_runner.h"
#include "tools/kdm/folder_files.h"

namespace launcher::testing {
namespace {

namespace fs = std::filesystem;
using namespace folder_files;

TEST(KdmAutorun, NamesTheLauncherAndIconAtTheRoot) {
  struct TCase {
    const char* What;
    std::vector<std::string> Files;  // at the root; "Programs/x.exe" below it
    std::vector<std::string> Options;
    std::string Expected;
  };
  // Only programs at the root count: Programs/setup.exe does not make the first row ambiguous.
  // Launcher.exe is found whatever its case, and the open line keeps the spelling on disc. The
  // accented letter comes in as UTF-8 in the file name and goes out as the single byte E9.
  const std::vector<TCase> Cases = {
      {"the one program, no icon",
       {"Start.exe", "Programs/setup.exe"},
       {},
       "[autorun]\r\nopen=Start.exe\r\nlabel=GAME_DISC\r\naction=Open the menu of GAME_DISC\r\n"},
      {"Launcher.exe among several, its own icon before another",
       {"launcher.EXE", "Setup.exe", "a.ico", "Launcher.ico"},
       {"--label", "Game Disc"},
       "[autorun]\r\nopen=launcher.EXE\r\nicon=Launcher.ico\r\nlabel=Game Disc\r\n"
       "action=Open the menu of Game Disc\r\n"},
      {"the first icon by name; a name with a space quoted, in Windows-1252",
       {"Caf\xC3\xA9 Menu.exe", "b.ico", "a.ico"},
       {},
       "[autorun]\r\nopen=\"Caf\xE9 Menu.exe\"\r\nicon=a.ico\r\nlabel=GAME_DISC\r\n"
       "action=Open the menu of GAME_DISC\r\n"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.What);
    // A new folder for each row, so that the programs and icons of one row cannot count in the
    // next.
    TScratchFolder Scratch;
    // Without --label the folder's name gives the label: "game disc" becomes GAME_DISC, in upper
    // case and with an underscore for the space.
    const fs::path Disc = Scratch.Path() / "game disc";
    for (const std::string& File : Case.Files) WriteFile(Disc / File, "");
    std::vector<std::string> Arguments = {"autorun", Disc.string()};
    Arguments.insert(Arguments.end(), Case.Options.begin(), Case.Options.end());
    const TKdmResult Written = RunKdm(Arguments);
    ASSERT_EQ(Written.ExitCode, 0) << Written.Err;
    EXPECT_EQ(ReadFile(Disc / "autorun.inf"), Case.Expected);
  }
}

TEST(KdmAutorun, KeepsAnExistingFileUnlessForced) {
  TScratchFolder Scratch;
  const fs::path Disc = Scratch.Path() / "DISC";
  WriteFile(Disc / "Launcher.exe", "");
  // The name differs in case from the autorun.inf of the other tests, so the search for an
  // existing file has to ignore case.
  WriteFile(Disc / "Autorun.inf", "mine");
  const TKdmResult Kept = RunKdm({"autorun", Disc.string()});
  EXPECT_EQ(Kept.ExitCode, 1);
  EXPECT_NE(Kept.Err.find("exists already and is kept; give --force"), std::string::npos)
      << Kept.Err;
  EXPECT_EQ(ReadFile(Disc / "Autorun.inf"), "mine");

  // Replaced under the name it has, so the folder never holds two.
  ASSERT_EQ(RunKdm({"autorun", Disc.string(), "--force"}).ExitCode, 0);
  // The first 26 characters are the header line with its CR LF (11) and 15 of the open line,
  // enough to tell the new text from the old.
  EXPECT_EQ(ReadFile(Disc / "Autorun.inf").substr(0, 26), "[autorun]\r\nopen=Launcher.e");
  // Where file names ignore case both paths reach one file, which equivalent confirms; elsewhere
  // autorun.inf must not exist, and the && keeps equivalent from being asked about a missing file.
  EXPECT_FALSE(fs::exists(Disc / "autorun.inf") &&
               !fs::equivalent(Disc / "autorun.inf", Disc / "Autorun.inf"));
}

TEST(KdmAutorun, RefusesWithoutOneLauncher) {
  struct TCase {
    std::vector<std::string> Files;
    std::vector<std::string> Options;
    std::string Named;
  };
  // The second row creates B.exe before A.exe but expects them sorted in the message.
  const std::vector<TCase> Cases = {
      {{"readme.txt", "Programs/app.exe"}, {}, "has no .exe at its root"},
      {{"B.exe", "A.exe"}, {}, "several programs (\"A.exe\", \"B.exe\") and none is Launcher.exe"},
      {{"Launcher.exe"},
       {"--label", "\xE6\x97\xA5\xE6\x9C\xAC"},
       "cannot be written in Windows-1252"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Named);
    TScratchFolder Scratch;
    for (const std::string& File : Case.Files) WriteFile(Scratch.Path() / File, "");
    std::vector<std::string> Arguments = {"autorun", Scratch.Path().string()};
    Arguments.insert(Arguments.end(), Case.Options.begin(), Case.Options.end());
    const TKdmResult Refused = RunKdm(Arguments);
    EXPECT_EQ(Refused.ExitCode, 1);
    EXPECT_NE(Refused.Err.find(Case.Named), std::string::npos) << Refused.Err;
    // A refusal must leave no file behind in the folder.
    EXPECT_FALSE(fs::exists(Scratch.Path() / "autorun.inf"));
  }
  const TKdmResult Missing = RunKdm({"autorun", "/no/such/disc"});
  EXPECT_EQ(Missing.ExitCode, 1);
  EXPECT_NE(Missing.Err.find("\"/no/such/disc\" does not exist"), std::string::npos) << Missing.Err;
}

}  // namespace
}  // namespace launcher::testing
