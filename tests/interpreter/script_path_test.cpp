/*
 * Checks how a name in a script is turned into either a path on disk or an entry of a compound
 * file, given the paths of the script and of the launcher.
 */
#include "interpreter/script_path.h"

#include <gtest/gtest.h>

namespace launcher::interpreter {
namespace {

TEST(ScriptPathTest, TheFirstColonSaysWhereANameLeads) {
  const struct {
    const char* Text;
    bool FromDisk;
    const char* Path;
    const char* CompoundFile;
  } Cases[] = {
      {"logo.jpg", true, "D:\\menu\\logo.jpg", ""},
      {"pics\\logo.jpg", true, "D:\\menu\\pics\\logo.jpg", ""},
      {"E:\\logo.jpg", true, "E:\\logo.jpg", ""},
      {":\\pics\\a.jpg", true, "F:\\pics\\a.jpg", ""},
      {"pics.dat:logo.jpg", false, "logo.jpg", "D:\\menu\\pics.dat"},
      {"pics.dat:sub\\a:b.bmp", false, "sub\\a:b.bmp", "D:\\menu\\pics.dat"},
      // A web address that is not http:// is taken for a compound-file entry.
      {"https://example.invalid/x", false, "//example.invalid/x", "D:\\menu\\https"},
      {"", true, "D:\\menu\\", ""},
  };
  // No colon means the script's folder, a colon after one letter a full path, and a leading colon
  // the launcher's drive, here F:. Otherwise the text before the first colon is the compound file,
  // and later colons belong to the entry.
  for (const auto& Case : Cases) {
    const TScriptPath Path =
        ResolveScriptPath(Case.Text, "D:\\menu\\launcher.kdm", "F:\\Launcher.exe");
    EXPECT_EQ(Path.FromDisk, Case.FromDisk) << Case.Text;
    EXPECT_EQ(Path.Path, Case.Path) << Case.Text;
    EXPECT_EQ(Path.CompoundFile, Case.CompoundFile) << Case.Text;
  }
}

}  // namespace
}  // namespace launcher::interpreter
