// The Linux shell: programs started directly with their Windows arguments, desktop entries,
// the default handler for everything else, the Windows results of failures, the special
// folders and the shortcuts (.lnk files and desktop entries).

#include "backends/linux/linux_shell.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "backends/linux/linux_drives.h"
#include "backends/posix/command_line.h"
#include "backends/posix/lnk_builder.h"
#include "linux_test_folder.h"

namespace launcher::backends::linux_system::testing {
namespace {

namespace fs = std::filesystem;

using TLines = std::vector<std::string>;

// Splits at line ends without adding an empty line after a final one: "a\n\nb\n" gives "a", "" and
// "b", and an empty text gives no lines. The empty line in the middle has to survive, because that
// is how the recorder writes an empty argument.
TLines LinesOf(const std::string& Text) {
  TLines Lines;
  std::size_t Start = 0;
  while (Start < Text.size()) {
    const std::size_t End = Text.find('\n', Start);
    // On a last line without a line end, End is npos; the count is then far too large and substr
    // cuts it to what is left of the text.
    Lines.push_back(Text.substr(Start, End - Start));
    if (End == std::string::npos) break;
    Start = End + 1;
  }
  return Lines;
}

// The host's own root as C:, as on the desktop, with the test's files in a fresh folder; the
// user's environment points into it, with a recording xdg-open on its PATH.
class TLinuxShellTest : public ::testing::Test {
 protected:
  // Drives() and WindowsPath() can be called while the members are still being built because they
  // are static and touch no member.
  TLinuxShellTest() : FFiles(Drives(), WindowsPath(FFolder.Path())) {
    FFolder.Write("bin/xdg-open", RecorderScript(FFolder / "handler.out"), 0755);
    fs::create_directories(FFolder / "work");
    // The folder's own bin comes first, so the recording xdg-open is found ahead of one installed
    // on the host. The home folder is only named here; a test that needs it creates it.
    FEnvironment.Variables = {{"HOME", (FFolder / "home").string()},
                              {"PATH", (FFolder / "bin").string() + ":/usr/bin:/bin"}};
  }

  // With "/" as the one root, an absolute host path becomes "C:" plus the same names, and another
  // letter such as Q: is no drive.
  static posix::TDriveTable Drives() {
    posix::TDriveTable Table;
    Table.Add('C', "/", platform::TDriveKind::Fixed);
    return Table;
  }
  static std::string WindowsPath(const fs::path& Host) {
    // value() throws when the path has no Windows form, so a test may pass only absolute paths
    // whose names fit Windows-1252.
    return HostToWindowsPath(Drives(), Host).value();
  }

  // Built anew on each call, so a test changes FEnvironment first and calls this afterwards.
  TLinuxShell Shell() { return TLinuxShell(FFiles, FEnvironment); }

  // Takes host paths and converts them for the request. An empty directory is passed on as an
  // empty string, since it has no Windows form and WindowsPath() would throw on it.
  std::int32_t Open(const fs::path& HostFile, const std::string& Parameters = "",
                    const fs::path& HostDirectory = {}) {
    return Shell().Open({"Open", WindowsPath(HostFile), Parameters,
                         HostDirectory.empty() ? "" : WindowsPath(HostDirectory),
                         platform::TShowMode::Normal});
  }

  // A program that records how it was started into <name>.out.
  fs::path Recorder(const std::string& Name) {
    // The name may contain a folder: "prog dir/tool" records into "prog dir/tool.out", beside the
    // program.
    return FFolder.Write(Name, RecorderScript(FFolder / (Name + ".out")), 0755);
  }

  // Must stay declared before FFiles: members are built in this order, and FFiles is built from
  // this folder's path.
  TTestFolder FFolder;
  posix::TPosixFileSystem FFiles;
  TUserEnvironment FEnvironment;
};

TEST_F(TLinuxShellTest, StartsAProgramDirectlyWithItsWindowsArguments) {
  const fs::path Program = Recorder("prog dir/tool");
  // Each piece would come out differently if a shell read the line. By the Windows rules only
  // blanks outside quotes separate, so "$(touch" and the path with ")" are two arguments, \"
  // inside quotes is a plain quote, "" is an empty argument, and the backslash at the very end
  // stays. The test folder's path must hold no blank, or it would be split too.
  const std::string Parameters = "plain \"two words\" $(touch " + (FFolder / "pwned").string() +
                                 ") ; | `id` \"q\\\"uote\" caf\xE9 \"\" C:\\path\\";
  ASSERT_EQ(Open(Program, Parameters, FFolder / "work"), TLinuxShell::Started);

  const auto Out = WaitForFile(FFolder / "prog dir/tool.out");
  ASSERT_TRUE(Out);
  // The recorder writes one argument per line and then its working directory. The byte E9 of the
  // Windows-1252 parameters arrives as the UTF-8 pair C3 A9.
  EXPECT_EQ(LinesOf(*Out), (TLines{"plain", "two words", "$(touch",
                                   (FFolder / "pwned").string() + ")", ";", "|", "`id`", "q\"uote",
                                   "caf\xC3\xA9", "", "C:\\path\\", (FFolder / "work").string()}));
  // The file would exist if a shell had run the touch inside $( ).
  EXPECT_FALSE(fs::exists(FFolder / "pwned"));
  // Nothing is left for this process to reap.
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
  // With WNOHANG a child still running gives 0 and a finished one its process id; only a process
  // without any children gets -1 with ECHILD.
  EXPECT_EQ(errno, ECHILD);
}

TEST_F(TLinuxShellTest, WithoutAWorkingFolderAProgramStartsInTheCurrentDirectory) {
  const fs::path Program = Recorder("tool");
  fs::create_directories(FFolder / "current");
  // Set on FFiles, the object that Shell() hands to the shell, so the current directory reaches
  // the launch that way.
  ASSERT_TRUE(FFiles.SetCurrentDirectory(WindowsPath(FFolder / "current")));
  ASSERT_EQ(Open(Program), TLinuxShell::Started);
  const auto Out = WaitForFile(FFolder / "tool.out");
  ASSERT_TRUE(Out);
  // Started without arguments, the recorder still writes one empty line before the directory.
  EXPECT_EQ(LinesOf(*Out), (TLines{"", (FFolder / "current").string()}));
}

TEST_F(TLinuxShellTest, AStartedProgramHoldsNoneOfTheLaunchersDescriptors) {
  // Opened without close-on-exec, as a careless library might.
  const int Leaky = ::open(FFolder.Path().c_str(), O_RDONLY);
  ASSERT_GE(Leaky, 0);
  // dup2 leaves its copy open across exec, so the test holds two inheritable descriptors: the
  // number open() chose and the fixed 100.
  ASSERT_EQ(::dup2(Leaky, 100), 100);
  // $$ is the script's own process, so the list shows what the script inherited and not what ls
  // opened. The list is written under another name and then moved, so that WaitForFile cannot pick
  // up a half-written one.
  FFolder.Write("fds",
                "#!/bin/sh\nls /proc/$$/fd > '" + (FFolder / "fds.part").string() + "'\nmv '" +
                    (FFolder / "fds.part").string() + "' '" + (FFolder / "fds.out").string() +
                    "'\n",
                0755);
  // The result is kept and checked only after both descriptors are closed, because a failing
  // ASSERT leaves the test at once. They must still be open during the call itself.
  const std::int32_t Result = Open(FFolder / "fds");
  ::close(100);
  ::close(Leaky);
  ASSERT_EQ(Result, TLinuxShell::Started);
  const auto Out = WaitForFile(FFolder / "fds.out");
  ASSERT_TRUE(Out);
  const TLines Descriptors = LinesOf(*Out);
  EXPECT_EQ(std::count(Descriptors.begin(), Descriptors.end(), "100"), 0);
  EXPECT_EQ(std::count(Descriptors.begin(), Descriptors.end(), std::to_string(Leaky)), 0);
}

TEST_F(TLinuxShellTest, EverythingElseGoesToTheDefaultHandler) {
  FFolder.Write("notes.txt", "text");
  // The explicit length keeps the null bytes; as a plain C string the text would end after three.
  // The file has its execute bit set and still belongs to the handler.
  FFolder.Write("setup.exe", std::string("MZ\x90\0\3\0\0\0", 8), 0755);  // no program here
  fs::create_directories(FFolder / "a folder");
  // File names are found whatever their case, so NOTES.TXT reaches the handler as notes.txt.
  // Addresses are passed on as they are, except that their Windows-1252 bytes become UTF-8.
  const struct {
    std::string File;
    std::string Expected;  // the handler's argument
  } Cases[] = {
      {WindowsPath(FFolder / "notes.txt"), (FFolder / "notes.txt").string()},
      {WindowsPath(FFolder / "NOTES.TXT"), (FFolder / "notes.txt").string()},
      {WindowsPath(FFolder / "setup.exe"), (FFolder / "setup.exe").string()},
      {WindowsPath(FFolder / "a folder"), (FFolder / "a folder").string()},
      {"http://example.com/a?b=1&c=$(x)", "http://example.com/a?b=1&c=$(x)"},
      {"mailto:someone@example.com", "mailto:someone@example.com"},
      {"https://example.com/caf\xE9", "https://example.com/caf\xC3\xA9"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.File);
    // The output of the case before would otherwise satisfy WaitForFile at once.
    fs::remove(FFolder / "handler.out");
    ASSERT_EQ(Shell().Open({"open", Case.File, "ignored", WindowsPath(FFolder / "work"),
                            platform::TShowMode::Maximized}),
              TLinuxShell::Started);
    const auto Out = WaitForFile(FFolder / "handler.out");
    ASSERT_TRUE(Out);
    // The handler gets the file or address alone: the request's parameters do not appear, while
    // its directory still applies.
    EXPECT_EQ(LinesOf(*Out), (TLines{Case.Expected, (FFolder / "work").string()}));
  }

  // The file itself exists, so the result can only come from the missing handler.
  FEnvironment.Variables["PATH"] = (FFolder / "work").string();  // no xdg-open there
  EXPECT_EQ(Open(FFolder / "notes.txt"), TLinuxShell::NoAssociation);
  EXPECT_EQ(Shell().Open({"Open", "http://example.com/", "", "", platform::TShowMode::Normal}),
            TLinuxShell::NoAssociation);
}

TEST_F(TLinuxShellTest, FailuresGiveTheWindowsResults) {
  const fs::path Program = Recorder("tool");
  // A pipe exists but is neither a regular file nor a folder; the table expects AccessDenied for
  // it.
  ASSERT_EQ(::mkfifo((FFolder / "fifo").c_str(), 0600), 0);
  const std::string Tool = WindowsPath(Program);
  // A missing last name gives FileNotFound, but a missing folder on the way, a file used as a
  // folder, an unknown drive or a missing working directory gives PathNotFound. Verbs are compared
  // without regard to case, and an empty one counts as "open".
  const struct {
    platform::TShellRequest Request;
    std::int32_t Result;
  } Cases[] = {
      {{"Open", WindowsPath(FFolder / "missing.exe"), "", "", platform::TShowMode::Normal},
       TLinuxShell::FileNotFound},
      {{"Open", WindowsPath(FFolder / "no/such/folder/x.exe"), "", "", platform::TShowMode::Normal},
       TLinuxShell::PathNotFound},
      {{"Open", WindowsPath(Program / "below.exe"), "", "", platform::TShowMode::Normal},
       TLinuxShell::PathNotFound},
      {{"Open", "", "", "", platform::TShowMode::Normal}, TLinuxShell::FileNotFound},
      {{"Open", "\\\\server\\share\\x.exe", "", "", platform::TShowMode::Normal},
       TLinuxShell::PathNotFound},
      {{"Open", "Q:\\x.exe", "", "", platform::TShowMode::Normal}, TLinuxShell::PathNotFound},
      {{"Open", Tool, "", WindowsPath(FFolder / "missing"), platform::TShowMode::Normal},
       TLinuxShell::PathNotFound},
      {{"Open", WindowsPath(FFolder / "fifo"), "", "", platform::TShowMode::Normal},
       TLinuxShell::AccessDenied},
      {{"print", Tool, "", "", platform::TShowMode::Normal}, TLinuxShell::NoAssociation},
      {{"OPEN", Tool, "", "", platform::TShowMode::Hidden}, TLinuxShell::Started},
      {{"", Tool, "", "", platform::TShowMode::Normal}, TLinuxShell::Started},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Request.Verb + " " + Case.Request.File + " in " + Case.Request.Directory);
    EXPECT_EQ(Shell().Open(Case.Request), Case.Result);
    if (Case.Result == TLinuxShell::Started) {
      // The program has run before the next case.
      EXPECT_TRUE(WaitForFile(FFolder / "tool.out"));
      fs::remove(FFolder / "tool.out");
    }
  }
}

TEST_F(TLinuxShellTest, ADesktopEntryIsLaunchedAsTheDesktopLaunchesIt) {
  const fs::path Program = Recorder("entry tool");
  const fs::path Entry = FFolder.Write(
      "App.desktop", "[Desktop Entry]\nType=Application\nName=App\nExec=\"" + Program.string() +
                         "\" --from-entry %F\nPath=" + (FFolder / "work").string() + "\n");
  // Even when it is marked executable, as some desktops want their entries to be.
  ::chmod(Entry.c_str(), 0755);
  // The planned target is the entry file itself, not the program its Exec line names.
  const auto Plan =
      Shell().Plan({"Open", WindowsPath(Entry), "a.txt", "", platform::TShowMode::Normal});
  EXPECT_EQ(Plan.Route, TLinuxShell::TRoute::DesktopEntry);
  EXPECT_EQ(Plan.Target, Entry.string());

  ASSERT_EQ(Open(Entry, "a.txt", FFolder / "work"), TLinuxShell::Started);
  const auto Out = WaitForFile(FFolder / "entry tool.out");
  ASSERT_TRUE(Out);
  // %F takes the parameter a.txt, made absolute against the request's directory. That directory
  // and the entry's Path are the same folder here.
  EXPECT_EQ(LinesOf(*Out), (TLines{"--from-entry", (FFolder / "work/a.txt").string(),
                                   (FFolder / "work").string()}));

  // Without an Exec line there is nothing to start.
  FFolder.Write("Broken.desktop", "[Desktop Entry]\nType=Application\nName=Broken\n");
  EXPECT_EQ(Open(FFolder / "Broken.desktop"), TLinuxShell::AccessDenied);
}

TEST_F(TLinuxShellTest, BothRoutesStartTheSameEntriesWithTheSameArguments) {
  // Found on the user's PATH only, which the launcher's own process does not have.
  Recorder("bin/rec");
  // Single quotes do not group, so 'two words' makes two arguments. The file holds "q\\"x" with
  // two backslashes: reading the value turns them into one, and the quoting rule then turns \"
  // into a plain quote, which leaves q"x. Entries without Arguments must be refused by both
  // routes.
  const struct {
    std::string Keys;                 // after Type and Name
    std::optional<TLines> Arguments;  // never none, which the recorder writes as one empty line
  } Cases[] = {
      {"Exec=rec 'z' \"a b\" 'two words' it's \"q\\\\\"x\" 100%%",
       TLines{"'z'", "a b", "'two", "words'", "it's", "q\"x", "100%"}},
      {"Exec=rec --file=%f \"\" %U", TLines{"--file=", ""}},
      {"Exec=rec x\nNoDisplay=true", TLines{"x"}},
      {"Exec=rec x\nTryExec=xdg-open", TLines{"x"}},
      {"Exec=rec x\nTryExec=" + (FFolder / "bin/rec").string(), TLines{"x"}},
      {"Exec=rec x\nTryExec=" + (FFolder / "bin/none").string(), std::nullopt},
      {"Exec=rec x\nTerminal=true", std::nullopt},
      {"Exec=rec x\nHidden=true", std::nullopt},
      {"Exec=rec %f tail", TLines{"tail"}},
  };
  // Written with this-> because the new variable already hides the method of the same name in its
  // own initializer.
  TLinuxShell Shell = this->Shell();
  int Number = 0;
  // No file is passed, so a field code stands for nothing: "--file=%f" shrinks to "--file=" and a
  // lone %f or %U vanishes, while a written "" stays as an empty argument. NoDisplay does not stop
  // an entry; Hidden, Terminal and a TryExec that is not found do.
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Keys);
    fs::remove(FFolder / "bin/rec.out");
    const fs::path Entry = FFolder.Write("menu/Tool" + std::to_string(++Number) + ".desktop",
                                         "[Desktop Entry]\nType=Application\nName=Tool\n" +
                                             Case.Keys + "\nPath=" + (FFolder / "work").string());
    const auto Shortcut = Shell.ReadShortcut(WindowsPath(Entry), true);
    const std::int32_t Opened = Open(Entry);
    if (!Case.Arguments) {
      EXPECT_FALSE(Shortcut);
      EXPECT_EQ(Opened, TLinuxShell::AccessDenied);
      EXPECT_FALSE(fs::exists(FFolder / "bin/rec.out"));  // refused before anything started
      continue;
    }
    ASSERT_TRUE(Shortcut);
    EXPECT_EQ(Shortcut->Target, WindowsPath(FFolder / "bin/rec"));
    // A shortcut carries its arguments as one Windows command line, so they are compared after
    // splitting; the quoting has to bring back blanks, quotes and empty arguments unchanged.
    EXPECT_EQ(posix::SplitWindowsCommandLine(Shortcut->Arguments), *Case.Arguments);
    ASSERT_EQ(Opened, TLinuxShell::Started);
    const auto Out = WaitForFile(FFolder / "bin/rec.out");
    ASSERT_TRUE(Out);
    // Open was given no directory, so the last recorded line comes from the entry's Path.
    TLines Expected = *Case.Arguments;
    Expected.push_back((FFolder / "work").string());
    EXPECT_EQ(LinesOf(*Out), Expected);
  }
}

TEST_F(TLinuxShellTest, SpecialFoldersAreTheFreedesktopFolders) {
  const fs::path Home = FFolder / "home";
  const std::string WinHome = WindowsPath(Home);
  fs::create_directories(FFolder / "share2/applications");
  fs::create_directories(Home / "Documents");
  // The relative entry is skipped and share1 has no applications folder, so folder 8 comes from
  // share2.
  FEnvironment.Variables["XDG_DATA_DIRS"] =
      "relative:" + (FFolder / "share1").string() + ":" + (FFolder / "share2").string();
  FEnvironment.Variables["TMPDIR"] = (FFolder / "tmp").string();

  // Documents exists and is given, Desktop does not and gives nothing. Other folders, such as the
  // fonts and autostart ones, are named although the test never creates them.
  const struct {
    std::uint8_t Id;
    std::string Folder;
  } Cases[] = {
      {0, ""},
      {1, ""},
      {2, ""},
      {3, ""},  // no ~/Desktop, and user-dirs.dirs names none
      {4, WinHome + "\\.local\\share\\fonts"},
      {5, ""},
      {6, WinHome + "\\Documents"},
      {7, WinHome + "\\.local\\share\\applications"},
      {8, WindowsPath(FFolder / "share2/applications")},
      {9, ""},
      {10, ""},
      {11, WinHome + "\\.local\\share\\applications"},
      {12, WinHome + "\\.config\\autostart"},
      {13, ""},
      {14, WindowsPath(FFolder / "tmp")},
      {15, "C:\\opt"},
      {16, ""},
      {255, ""},
  };
  TLinuxShell Default = Shell();
  for (const auto& Case : Cases) {
    // Without the cast the number would be printed as a character.
    SCOPED_TRACE(static_cast<int>(Case.Id));
    EXPECT_EQ(Default.SpecialFolder(Case.Id), Case.Folder);
  }

  // The XDG variables and the user's folder names move them.
  FFolder.Write("config/user-dirs.dirs",
                "# written by xdg-user-dirs-update\n"
                "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n"
                "XDG_DOCUMENTS_DIR=\"" +
                    (FFolder / "docs").string() +
                    "\"\n"
                    "XDG_TEMPLATES_DIR=\"$HOME/\"\n");
  FEnvironment.Variables["XDG_CONFIG_HOME"] = (FFolder / "config").string();
  FEnvironment.Variables["XDG_DATA_HOME"] = (FFolder / "data").string();
  TLinuxShell Moved = Shell();
  // $HOME is replaced by the HOME variable. A folder named in user-dirs.dirs is given even though
  // it does not exist, unlike the missing Desktop above.
  EXPECT_EQ(Moved.SpecialFolder(3), WinHome + "\\Bureau");
  EXPECT_EQ(Moved.SpecialFolder(6), WindowsPath(FFolder / "docs"));
  EXPECT_EQ(Moved.SpecialFolder(13), "");  // set to the home folder: switched off
  EXPECT_EQ(Moved.SpecialFolder(11), WindowsPath(FFolder / "data/applications"));
  EXPECT_EQ(Moved.SpecialFolder(12), WindowsPath(FFolder / "config/autostart"));

  // A folder whose name Windows-1252 cannot hold has no Windows form.
  FEnvironment.Variables["XDG_DATA_HOME"] = (FFolder / "\xE6\x97\xA5").string();
  // The expected value cannot go through WindowsPath(), which would throw for this name.
  EXPECT_EQ(Shell().SpecialFolder(7), "");
}

TEST_F(TLinuxShellTest, ReadsWindowsShortcuts) {
  // Empty, because only its existence matters for the check of the target.
  const fs::path Target = FFolder.Write("app.exe", "");
  launcher::testing::TLnkFields Fields;
  Fields.Target = WindowsPath(Target);
  Fields.Arguments = "/x \"y z\"";
  Fields.WorkingDirectory = "C:\\Work";
  FFolder.Write("menu/App.lnk", launcher::testing::LnkFile(Fields));
  Fields.Target = "C:\\Gone\\app.exe";
  FFolder.Write("menu/Gone.lnk", launcher::testing::LnkFile(Fields));

  TLinuxShell Shell = this->Shell();
  // The shortcut lies in menu/App.lnk, so this also shows that folder and file names are found in
  // another case.
  const auto App = Shell.ReadShortcut(WindowsPath(FFolder / "MENU/app.lnk"), true);
  ASSERT_TRUE(App);
  EXPECT_EQ(App->Target, WindowsPath(Target));
  EXPECT_EQ(App->Arguments, "/x \"y z\"");
  EXPECT_EQ(App->WorkingDirectory, "C:\\Work");

  const std::string Gone = WindowsPath(FFolder / "menu/Gone.lnk");
  // The second argument asks for the target to exist: Gone.lnk is readable with false and refused
  // with true.
  ASSERT_TRUE(Shell.ReadShortcut(Gone, false));
  EXPECT_EQ(Shell.ReadShortcut(Gone, false)->Target, "C:\\Gone\\app.exe");
  EXPECT_FALSE(Shell.ReadShortcut(Gone, true));
  EXPECT_FALSE(Shell.ReadShortcut(WindowsPath(FFolder / "menu/None.lnk"), false));
  EXPECT_FALSE(Shell.ReadShortcut(WindowsPath(FFolder / "app.exe"), false));  // not a shortcut
}

TEST_F(TLinuxShellTest, ADesktopEntryIsReadAsAShortcut) {
  // The folder name holds a blank, so the Exec line has to quote the program.
  const fs::path Program = FFolder.Write("bin dir/tool", "#!/bin/sh\n", 0755);
  FFolder.Write("bin/bare", "#!/bin/sh\n", 0755);
  FFolder.Write("menu/Tool.desktop", "[Desktop Entry]\nType=Application\nExec=\"" +
                                         Program.string() +
                                         "\" --opt \"two words\" \"q\\\\\"x\" caf\xC3\xA9 %U\n"
                                         "Path=" +
                                         (FFolder / "work").string() + "\n");
  FFolder.Write("menu/Bare.desktop", "[Desktop Entry]\nType=Application\nExec=bare %f\n");
  FFolder.Write("menu/Unknown.desktop",
                "[Desktop Entry]\nType=Application\nExec=no-such-program-here\n");
  FFolder.Write("menu/Gone.desktop", "[Desktop Entry]\nType=Application\nExec=" +
                                         (FFolder / "gone/tool").string() + "\n");
  FFolder.Write("menu/Site.desktop", "[Desktop Entry]\nType=Link\nURL=http://example.com/\n");

  TLinuxShell Shell = this->Shell();
  const std::string Menu = WindowsPath(FFolder / "menu");
  // An entry answers to its own name and to that name with .lnk added, in any case.
  for (const char* Name : {"\\Tool.desktop.lnk", "\\TOOL.DESKTOP.LNK", "\\Tool.desktop"}) {
    SCOPED_TRACE(Name);
    const auto Tool = Shell.ReadShortcut(Menu + Name, true);
    ASSERT_TRUE(Tool);
    EXPECT_EQ(Tool->Target, WindowsPath(Program));
    // The shortcut's arguments are in Windows-1252, so the UTF-8 pair C3 A9 of the entry becomes
    // the byte E9; %U leaves no argument.
    EXPECT_EQ(posix::SplitWindowsCommandLine(Tool->Arguments),
              (std::vector<std::string>{"--opt", "two words", "q\"x", "caf\xE9"}));
    EXPECT_EQ(Tool->WorkingDirectory, WindowsPath(FFolder / "work"));
  }

  const auto Bare = Shell.ReadShortcut(Menu + "\\Bare.desktop.lnk", false);
  ASSERT_TRUE(Bare);
  EXPECT_EQ(Bare->Target, WindowsPath(FFolder / "bin/bare"));  // found on PATH
  EXPECT_EQ(Bare->Arguments, "");
  EXPECT_EQ(Bare->WorkingDirectory, "");

  // A bare name that is not on PATH gives no target at all, so this fails even when the target
  // need not exist. Gone.desktop names a full path and fails only when existence is asked for.
  EXPECT_FALSE(Shell.ReadShortcut(Menu + "\\Unknown.desktop.lnk", false));
  ASSERT_TRUE(Shell.ReadShortcut(Menu + "\\Gone.desktop.lnk", false));
  EXPECT_FALSE(Shell.ReadShortcut(Menu + "\\Gone.desktop.lnk", true));
  // A link entry names an address and no program, so it has no target to give.
  EXPECT_FALSE(Shell.ReadShortcut(Menu + "\\Site.desktop.lnk", false));
  EXPECT_FALSE(Shell.ReadShortcut(Menu + "\\Nothing.desktop.lnk", false));
  // A .lnk name finds only a .lnk file.
  EXPECT_FALSE(Shell.ReadShortcut(Menu + "\\Tool.lnk", false));
}

}  // namespace
}  // namespace launcher::backends::linux_system::testing
