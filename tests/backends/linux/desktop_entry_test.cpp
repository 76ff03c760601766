// Desktop entries: the command of an application's entry under the quoting rules of its Exec
// key, and the Windows command line that gives its arguments back word for word.

#include "backends/linux/desktop_entry.h"

#include <gtest/gtest.h>

#include "backends/posix/command_line.h"
#include "linux_test_folder.h"

namespace launcher::backends::linux_system::testing {
namespace {

namespace fs = std::filesystem;

using TWords = std::vector<std::string>;

TEST(DesktopEntryTest, SplitsExecIntoWords) {
  // A field code on its own disappears, and one inside a word takes only itself away, so
  // "--file=%f" leaves "--file=". A doubled percent sign gives one, while an unknown code or a
  // lone percent sign refuses the whole command. Inside double quotes a backslash is dropped only
  // before a quote, backtick, dollar or backslash, so \n keeps both characters.
  const struct {
    const char* Exec;
    // No value means the command is refused, which includes one left without words, such as "%U"
    // alone.
    std::optional<TWords> Words;
  } Cases[] = {
      {"gimp-2.10 %U", TWords{"gimp-2.10"}},
      {"  /opt/app/run   --flag\tvalue ", TWords{"/opt/app/run", "--flag", "value"}},
      {"app \"two words\" \"\" x", TWords{"app", "two words", "", "x"}},
      {R"(app "a \"q\" \` \$ \\ \n")", TWords{"app", R"(a "q" ` $ \ \n)"}},
      {"app --file=%f 100%% %i %c %k %F", TWords{"app", "--file=", "100%"}},
      {"app pre\"quoted part\"post", TWords{"app", "prequoted partpost"}},
      {"app 'single' a\\b", TWords{"app", "'single'", "a\\b"}},  // plain outside double quotes
      {"app \"%f stays\"", TWords{"app", "%f stays"}},
      {"app \"unclosed", std::nullopt},
      {"app %z", std::nullopt},
      {"app %", std::nullopt},
      {"%U", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Exec);
    EXPECT_EQ(SplitExecCommand(Case.Exec), Case.Words);
  }
}

TEST(DesktopEntryTest, ReadsTheApplicationGroup) {
  // The name for another language and the Exec of the action group are there to be ignored; taking
  // the last Exec seen would give "other".
  const auto Entry = ParseDesktopEntry(
      "# a comment\n"
      "[Desktop Entry]\n"
      "Type=Application\n"
      "Name=Tool\n"
      "Name[de]=Werkzeug\n"
      "Exec=\"/opt/My Tool/run\" --dir \"C:\\\\\\\\x\" %f\n"
      "Path=/opt/My Tool\n"
      "TryExec=/nonexistent\n"
      "[Desktop Action New]\n"
      "Exec=other\n");
  ASSERT_TRUE(Entry);
  // Two layers of escaping are undone. The file holds four backslashes after "C:", the rules for
  // key values make them two, and the quoting rules of Exec make them one.
  EXPECT_EQ(Entry->Command, (TWords{"/opt/My Tool/run", "--dir", "C:\\x"}));
  EXPECT_EQ(Entry->WorkingDirectory, "/opt/My Tool");
  EXPECT_EQ(Entry->TryExec, "/nonexistent");  // read, and judged when it is to be started

  const auto NoPath = ParseDesktopEntry("[Desktop Entry]\nType=Application\nExec=x\n");
  ASSERT_TRUE(NoPath);
  // A missing Path is no error and gives an empty folder name.
  EXPECT_EQ(NoPath->WorkingDirectory, "");

  // Each text breaks one thing: another type, no type, no command, a command with an open quote,
  // the wrong group, or no group at all. One such defect is enough to refuse the entry.
  for (const char* Text : {
           "[Desktop Entry]\nType=Link\nURL=http://example.com/\nExec=x\n",
           "[Desktop Entry]\nExec=x\n",
           "[Desktop Entry]\nType=Application\nName=No command\n",
           "[Desktop Entry]\nType=Application\nExec=x \"broken\n",
           "[Other Group]\nType=Application\nExec=x\n",
           "not a key file at all",
       }) {
    SCOPED_TRACE(Text);
    EXPECT_FALSE(ParseDesktopEntry(Text));
  }
}

TEST(DesktopEntryTest, ReadsOnlyRegularFilesOfASensibleSize) {
  TTestFolder Folder;
  const auto Entry =
      ReadDesktopEntry(Folder.Write("app.desktop", "[Desktop Entry]\nType=Application\nExec=x\n"));
  ASSERT_TRUE(Entry);
  EXPECT_EQ(Entry->Command, TWords{"x"});
  EXPECT_FALSE(ReadDesktopEntry(Folder / "missing.desktop"));
  EXPECT_FALSE(ReadDesktopEntry(Folder.Path()));
  // A plain open of a pipe for reading blocks until a writer comes, and none does here, so a
  // reader that does not guard against it would stop the test run.
  ASSERT_EQ(::mkfifo((Folder / "fifo.desktop").c_str(), 0600), 0);
  EXPECT_FALSE(ReadDesktopEntry(Folder / "fifo.desktop"));  // and does not hang
  // The entry itself is valid; a long comment alone takes it past the limit, so only its size can
  // be the reason for the refusal.
  const std::string Large =
      "[Desktop Entry]\nType=Application\nExec=x\n#" + std::string(MaxDesktopEntrySize, 'x') + "\n";
  EXPECT_FALSE(ReadDesktopEntry(Folder.Write("large.desktop", Large)));
}

TEST(DesktopEntryTest, DecidesWhichEntriesMayBeStarted) {
  TTestFolder Folder;
  const fs::path Tool = Folder.Write("bin/tool", "#!/bin/sh\n", 0755);
  const fs::path Plain = Folder.Write("plain file", "");
  TUserEnvironment Environment;
  // PATH holds just this folder, so bare names are found in it and not among the programs of the
  // machine running the test.
  Environment.Variables = {{"PATH", (Folder / "bin").string()}};
  const struct {
    std::string Keys;  // after Type and Name
    // No value means the entry must not start; an empty list means it starts without arguments. An
    // empty TryExec counts as absent, and NoDisplay and OnlyShowIn do not prevent a start. A field
    // code in the program's place or attached to its name refuses the entry, though the same code
    // among the arguments is merely dropped.
    std::optional<TWords> Arguments;
  } Cases[] = {
      {"Exec=tool a", TWords{"a"}},
      {"Exec=" + Tool.string() + " a %U", TWords{"a"}},
      {"Exec=tool\nTerminal=true", std::nullopt},
      {"Exec=tool\nTerminal=false", TWords{}},
      {"Exec=tool\nHidden=true", std::nullopt},
      {"Exec=tool\nHidden=false", TWords{}},
      {"Exec=tool\nTryExec=/nonexistent", std::nullopt},
      {"Exec=tool\nTryExec=no-such-program", std::nullopt},
      {"Exec=tool\nTryExec=" + Plain.string(), std::nullopt},  // not executable
      {"Exec=tool\nTryExec=bin/tool", std::nullopt},           // relative to nothing
      {"Exec=tool\nTryExec=tool", TWords{}},
      {"Exec=tool\nTryExec=" + Tool.string(), TWords{}},
      {"Exec=tool\nTryExec=", TWords{}},
      {"Exec=tool\nNoDisplay=true", TWords{}},
      {"Exec=tool\nOnlyShowIn=NoSuchDesktop;", TWords{}},
      {"Exec=tool 'z' \"a b\" 'two words' it's", TWords{"'z'", "a b", "'two", "words'", "it's"}},
      {"Exec=no-such-program", std::nullopt},
      {"Exec=bin/tool", std::nullopt},
      {"Exec=" + Folder.Path().string(), std::nullopt},  // a folder
      {"Exec=%f tool", std::nullopt},
      {"Exec=tool%f", std::nullopt},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Keys);
    const fs::path File =
        Folder.Write("app.desktop", "[Desktop Entry]\nType=Application\nName=App\n" + Case.Keys);
    const auto Launch = ReadStartableDesktopEntry(File, Environment);
    // Must stop the test on a mismatch, because the expected arguments are dereferenced below.
    ASSERT_EQ(Launch.has_value(), Case.Arguments.has_value());
    if (!Launch) continue;
    // A bare name and a full path both end as the same full path.
    EXPECT_EQ(Launch->Program, Tool);
    EXPECT_EQ(Launch->Arguments, *Case.Arguments);
  }
}

TEST(DesktopEntryTest, TheShellCommandKeepsTheWordsAndTheFieldCodes) {
  TTestFolder Folder;
  // The space and the apostrophe in the path make wrong quoting visible in the shell command
  // below.
  const fs::path Tool = Folder.Write("my bin/it's", "#!/bin/sh\n", 0755);
  const fs::path File = Folder.Write(
      "app.desktop", "[Desktop Entry]\nType=Application\nName=App\nPath=/srv\nExec=\"" +
                         Tool.string() + "\" 'z' \"a b\" \"\" 100%% --file=%f %k %U\n");
  // An environment without PATH is enough, since the program is given by its full path.
  const auto Launch = ReadStartableDesktopEntry(File, TUserEnvironment{});
  ASSERT_TRUE(Launch);
  EXPECT_EQ(Launch->Arguments, (TWords{"'z'", "a b", "", "100%", "--file="}));
  EXPECT_EQ(Launch->WorkingDirectory, "/srv");
  // The expected shell quoting: within single quotes an apostrophe has to close them, stand
  // escaped and open them again. The word 'z' with its own quotes thus becomes ''\''z'\'''.
  const auto Quoted = [](const std::string& Text) {
    std::string Result = "'";
    for (const char C : Text) Result += C == '\'' ? std::string("'\\''") : std::string(1, C);
    return Result + "'";
  };
  // This form still has its field codes to be filled in, so %f and %U stay outside the quotes and
  // the percent sign stays doubled, although Arguments holds it single. %k is already replaced by
  // the path of the entry.
  EXPECT_EQ(Launch->ShellCommand, Quoted(Tool.string()) + " ''\\''z'\\''' 'a b' '' '100%%' " +
                                      "'--file='%f " + Quoted(File.string()) + " %U");
}

TEST(DesktopEntryTest, WindowsCommandLineGivesTheWordsBack) {
  // Chosen for what a joiner can lose: empty words, quotes, backslashes before a quote or at the
  // end, shell characters and bytes outside ASCII. "C:\Program Files\" needs quotes for its space,
  // so its last backslash must be doubled or it would escape the closing quote.
  const TWords Cases[] = {
      {},
      {"plain", "words"},
      {"two words", "tab\there"},
      {""},
      {"", "", "x"},
      {"a\"b", "\"", "\"\"", "\" x"},
      {"C:\\Program Files\\", "trailing\\", "\\\\server\\share"},
      {"back\\\"quote", "\\\\\"", "end\\\\"},
      {"$(touch x)", ";", "|", "&&", "`id`", "*", "%PATH%"},
      {"caf\xE9", "\x80\xFF"},
  };
  for (const TWords& Words : Cases) {
    const std::string Line = JoinWindowsCommandLine(Words);
    SCOPED_TRACE(Line);
    // Checked by splitting again, so the exact spelling of the line is free as long as the words
    // survive.
    EXPECT_EQ(posix::SplitWindowsCommandLine(Line), Words);
  }
  // Quotes appear only where needed: "C:\x\" has no space, so it stays bare and its last backslash
  // stays single.
  EXPECT_EQ(JoinWindowsCommandLine({"a", "b c", "C:\\x\\"}), "a \"b c\" C:\\x\\");
}

}  // namespace
}  // namespace launcher::backends::linux_system::testing
