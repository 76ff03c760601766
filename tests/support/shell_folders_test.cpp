// Special folders with their trailing backslash and the program-files fall-back, and the
// shortcut readers' empty results.

#include "support/shell_folders.h"

#include <gtest/gtest.h>

#include <map>

#include "support/shortcut_readers.h"

namespace launcher::support {
namespace {

// Stands in for the shell: answers come from the public fields, and folder and shortcut requests
// are logged so tests can check what was asked.
class TFakeShell final : public platform::TShell {
 public:
  std::int32_t Open(const platform::TShellRequest&) override { return 42; }
  std::string SpecialFolder(std::uint8_t Id) override {
    // Logged before the lookup, so a request for an unknown folder is recorded too.
    Asked.push_back(Id);
    const auto Found = Folders.find(Id);
    return Found == Folders.end() ? std::string() : Found->second;
  }
  std::optional<platform::TShortcut> ReadShortcut(const std::string& Path, bool Resolve) override {
    Reads.push_back(Path + (Resolve ? " resolve" : ""));
    if (Throws) throw std::runtime_error("shell object failed");
    // The comparison is exact, so a caller that passes the path without its extension gets no
    // shortcut.
    if (Path != "C:\\Menu\\App.lnk") return std::nullopt;
    return platform::TShortcut{"C:\\Apps\\app.exe", "/x", "C:\\Work"};
  }

  std::map<std::uint8_t, std::string> Folders;
  std::vector<std::uint8_t> Asked;
  std::vector<std::string> Reads;
  bool Throws = false;
};

TEST(SpecialFolders, EndInOneBackslashAndProgramFilesFallsBackToTheWindowsDrive) {
  TFakeShell Shell;
  // Id 0 supplies the Windows folder. With no entry for sfProgramFiles, the drive of "E:\WINNT"
  // leads to "E:\Program Files\".
  Shell.Folders = {
      {sfStartMenu, "C:\\Users\\Ann\\Start Menu"}, {3, "C:\\Desktop\\"}, {0, "E:\\WINNT"}};
  EXPECT_EQ(GetSpecialFolder(Shell, sfStartMenu), "C:\\Users\\Ann\\Start Menu\\");
  EXPECT_EQ(GetSpecialFolder(Shell, 3), "C:\\Desktop\\");
  // An unknown folder must stay empty; adding a backslash to the empty text would turn it into the
  // root "\".
  EXPECT_EQ(GetSpecialFolder(Shell, sfUserPrograms), "");
  EXPECT_EQ(GetSpecialFolder(Shell, sfProgramFiles), "E:\\Program Files\\");
  // Earlier calls filled the log. Clearing it lets the last check prove that ids 16 and 255 are
  // turned down without asking the shell.
  Shell.Asked.clear();
  EXPECT_EQ(GetSpecialFolder(Shell, 16), "");
  EXPECT_EQ(GetSpecialFolder(Shell, 255), "");
  EXPECT_TRUE(Shell.Asked.empty());

  // Replacing the whole map also removes id 0, so this result can only come from the shell's own
  // entry.
  Shell.Folders = {{sfProgramFiles, "D:\\Programs"}};
  EXPECT_EQ(GetSpecialFolder(Shell, sfProgramFiles), "D:\\Programs\\");
  Shell.Folders.clear();
  EXPECT_EQ(GetSpecialFolder(Shell, sfProgramFiles), "");  // no Windows folder either
}

TEST(ShortcutReaders, AddTheExtensionAndGiveEmptyTextsOnEveryFailure) {
  TFakeShell Shell;
  EXPECT_EQ(ShortcutTarget(Shell, "C:\\Menu\\App", true), "C:\\Apps\\app.exe");
  EXPECT_EQ(ShortcutArguments(Shell, "C:\\Menu\\App.lnk"), "/x");
  EXPECT_EQ(ShortcutWorkingDirectory(Shell, "C:\\Menu\\App"), "C:\\Work");
  // Each reader asks the shell once, with the extension already added, and only the target reader
  // passes on a request to resolve.
  EXPECT_EQ(Shell.Reads, (std::vector<std::string>{"C:\\Menu\\App.lnk resolve", "C:\\Menu\\App.lnk",
                                                   "C:\\Menu\\App.lnk"}));
  EXPECT_EQ(ShortcutTarget(Shell, "C:\\Menu\\Other.LNK", false), "");
  // The same path succeeded above, so the empty texts below show that the readers catch the
  // exception.
  Shell.Throws = true;
  EXPECT_EQ(ShortcutTarget(Shell, "C:\\Menu\\App", false), "");
  EXPECT_EQ(ShortcutArguments(Shell, "C:\\Menu\\App"), "");
}

}  // namespace
}  // namespace launcher::support
