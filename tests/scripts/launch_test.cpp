// Application entries launched on laid-out machines: run from the disc, the installed copy
// (remembered or searched for), shortcuts, Start-menu items and the installer; the shell
// requests, messages, records and close requests that follow.

#include <gtest/gtest.h>

#include <fstream>

#include "backends/posix/lnk_builder.h"
#include "machine_layout.h"

namespace launcher::testing {
namespace {

namespace fs = std::filesystem;

// The event kinds that most tests here ask for. "proc" is among them, so the expected lists of
// runs that pass Seen begin with Start; runs that ask only for "shell" or "msgbox" have no such
// line.
const std::vector<std::string> Seen = {"shell", "msgbox", "close", "proc"};

// Builds the transcript line of one shell request. The tests compare whole lines as text, so the
// spelling of the verb and a backslash at the end of Dir both count. The default result 42 stands
// for success, since ShellExecute reports failure with values up to 32.
std::string Shell(const std::string& Verb, const std::string& File, const std::string& Params,
                  const std::string& Dir, int Result = 42) {
  // ordered_json keeps the keys in the order written here; the plain json type would sort them by
  // name, and no line would compare equal. dump() also escapes backslashes and quotes, so callers
  // pass paths as they are.
  nlohmann::ordered_json Line = {{"ev", "shell"},    {"verb", Verb}, {"file", File},
                                 {"params", Params}, {"dir", Dir},   {"show", "normal"},
                                 {"result", Result}};
  return Line.dump();
}

// Answer is the button the run gave to the box, so the expected line fixes both the text shown and
// how the user's part was played.
std::string Box(const std::string& Kind, const std::string& Caption, const std::string& Text,
                const std::string& Buttons, const std::string& Answer) {
  nlohmann::ordered_json Line = {{"ev", "msgbox"}, {"kind", Kind},       {"caption", Caption},
                                 {"text", Text},   {"buttons", Buttons}, {"answer", Answer}};
  return Line.dump();
}

// The defaults fit errors that can only be acknowledged. The "not found" texts are passed with
// "RetryCancel" and the button that the run chose.
std::string ErrorBox(const std::string& Text, const std::string& Buttons = "OK",
                     const std::string& Answer = "OK") {
  return Box("error", "Error", Text, Buttons, Answer);
}

// The caption is a single space because no script in these tests sets a title.
std::string Message(const std::string& Text) { return Box("plain", " ", Text, "OK", "OK"); }

// Start is called by no other procedure, hence outermost is true; a Launcher_Close that runs
// inside it is reported with false.
const std::string Start = R"({"ev":"proc","name":"Start","outermost":true})";
const std::string Close = R"({"ev":"close"})";

// The two spaces after the first sentence belong to the text, which is compared exactly. This box
// offers Retry, unlike the one for a refused program.
const std::string ProgramNotFound =
    "The application you have selected could not be found.  If you have removed the disc from "
    "the drive please insert it again and click Retry.";
const std::string InstallerNotFound =
    "The installer for the application you have selected could not be found.  If you have "
    "removed the disc from the drive please insert it again and click Retry.";
// Shown with OK alone, either after a failed shell request or, for a shortcut whose target is
// gone, without any request being made.
const std::string ProgramRefused =
    "There was an unexpected error accessing the application you have selected.";
const std::string InstallerRefused =
    "There was an unexpected error launching the installer for the application you have "
    "selected.";

// An entry found by its unique file, with an installer on the disc.
std::string InstalledEntry(const std::string& Settings) {
  // Settings follow the default assignments, so a later value for the same member replaces the
  // default, as tests do with APP.FILETORUN. They must end with a newline, because APP.LAUNCH is
  // appended directly. CDNumber "CD1" and unique number "12" give the record key CD1-12. The
  // closing message shows whether the script went on after the launch.
  return "[Start]\nCDNumber=\"CD1\"\nNEWAPPLICATION APP\nAPP.UNIQUEFILENAME=\"app.id\"\n"
         "APP.UNIQUENUMBER=\"12\"\nAPP.FILETORUN=\"app.exe\"\n"
         "APP.INSTALLERFILENAME=\"setup\\install.exe\"\n" +
         Settings + "APP.LAUNCH\nMESSAGE \"after\"\n";
}

// Binary mode keeps "\r\n" as stored, so line ends can be compared too. A file that does not exist
// reads as an empty string.
std::string ReadIni(const fs::path& Path) {
  std::ifstream In(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

TEST(Launch, RunsTheProgramOfTheDiscOnTheLaunchersDriveWhateverDriveTheScriptNames) {
  // Another drive, a path from the root and a relative path must all lead to the one copy on D:.
  for (const std::string Name : {"E:\\setup\\run.exe", "\\setup\\run.exe", "setup\\run.exe"}) {
    SCOPED_TRACE(Name);
    TMachineLayout Machine;
    Machine.File("D:\\setup\\run.exe");
    // Nothing that only installed copies use is looked at: no CDNumber, no unique file.
    const auto Lines =
        Machine.Run("[Start]\nNEWAPPLICATION APP\nAPP.DIRECTFROMCD=1\nAPP.DIRECTFROMCDFILENAME=\"" +
                        Name + "\"\nAPP.DIRECTFROMCDPARAMETERS=\"/x \"\"a b\"\"\"\nAPP.LAUNCH\n",
                    {"shell", "msgbox", "cwd"});
    // The current directory changes before the shell request and is reported without a final
    // backslash, while the request's folder has one. Doubled quotes in a script string stand for
    // one quote, so "/x ""a b""" arrives as /x "a b".
    EXPECT_EQ(Lines, (std::vector<std::string>{
                         R"({"ev":"cwd","dir":"D:\\setup"})",
                         Shell("Open", "D:\\setup\\run.exe", "/x \"a b\"", "D:\\setup\\")}));
  }
}

TEST(Launch, AMissingProgramOfTheDiscIsAskedForUntilTheUserGivesUp) {
  TMachineLayout Machine;
  const std::string Script =
      "[Start]\nNEWAPPLICATION APP\nAPP.DIRECTFROMCD=1\nAPP.CLOSELAUNCHERAFTERRUNNING=1\n"
      "APP.DIRECTFROMCDFILENAME=\"run.exe\"\nAPP.LAUNCH\nMESSAGE \"after\"\n";
  // The answers are used in turn: Retry looks again and brings up the same box, Cancel ends the
  // launch. The script then goes on to its last message, and no close line appears.
  EXPECT_EQ(Machine.Run(Script, Seen, {"--answer", "Retry", "--answer", "Cancel"}),
            (std::vector<std::string>{Start, ErrorBox(ProgramNotFound, "RetryCancel", "Retry"),
                                      ErrorBox(ProgramNotFound, "RetryCancel", "Cancel"),
                                      Message("after")}));
  // Refused by the shell: one message, and the launcher stays although it was asked to close.
  Machine.File("D:\\run.exe");
  // 32 is the highest value that counts as a failure, so this checks the boundary itself.
  EXPECT_EQ(Machine.Run(Script, Seen, {"--shell-result", "32"}),
            (std::vector<std::string>{Start, Shell("Open", "D:\\run.exe", "", "D:\\", 32),
                                      ErrorBox(ProgramRefused), Message("after")}));
}

TEST(Launch, FindsTheInstalledCopyRemembersItAndRunsTheProgramBesideIt) {
  TMachineLayout Machine;
  Machine.Drive('C', "fixed");
  Machine.File("C:\\Program Files\\Maker\\App\\app.id");
  Machine.File("C:\\Program Files\\Maker\\Common\\tool.exe");
  Machine.Special(15, "C:\\Program Files");
  // INSTALLED is read before the launch and gives 0 although the file is on the disk, so reading
  // it does not search. FILETORUN is resolved from the folder of app.id: C:\Program
  // Files\Maker\App and ..\Common\tool.exe give C:\Program Files\Maker\Common\tool.exe.
  const std::string Script = InstalledEntry(
      "X=APP.INSTALLED\nIF X=0 THEN\nMESSAGE \"not installed\"\nENDIF\n"
      "APP.FILETORUN=\"..\\Common\\tool.exe\"\n"
      "APP.FILETORUNPARAMETERS=\"/cd=!!LAUNCHER DRIVE!!\\data !!launcher drive!! "
      "!!File To Run Path!!\"\n");
  // Placeholders are replaced whatever their case: !!LAUNCHER DRIVE!!\data becomes D:\data, for
  // the drive name carries no backslash. !!File To Run Path!! becomes the program's folder, with
  // its final backslash.
  const std::string Run = Shell("Open", "C:\\Program Files\\Maker\\Common\\tool.exe",
                                "/cd=D:\\data D: C:\\Program Files\\Maker\\Common\\",
                                "C:\\Program Files\\Maker\\Common\\");
  EXPECT_EQ(Machine.Run(Script, Seen),
            (std::vector<std::string>{Start, Message("not installed"), Run, Message("after")}));
  // The record holds the path of the unique file, not of the program that was run, so a changed
  // FILETORUN can still be resolved from it.
  EXPECT_NE(ReadIni(Machine.Ini()).find("[Apps]\r\nCD1-12=C:\\Program Files\\Maker\\App\\app.id"),
            std::string::npos)
      << ReadIni(Machine.Ini());

  // The next run takes the record and needs no search: a copy elsewhere is not looked at.
  Machine.File("C:\\Another\\app.id");
  // "not installed" is gone from the list, because the record written by the first run now makes
  // INSTALLED differ from 0.
  EXPECT_EQ(Machine.Run(Script, Seen), (std::vector<std::string>{Start, Run, Message("after")}));
}

TEST(Launch, ARecordNamingAnotherFileIsSearchedAgainAndRefreshed) {
  TMachineLayout Machine;
  Machine.Drive('C', "fixed");
  // The name differs in case from the script's "app.id" and must still match.
  Machine.File("C:\\Found\\APP.ID");
  Machine.File("C:\\Found\\app.exe");
  // A program in the recorded folder too: a launch that used the record without comparing file
  // names would run this one.
  Machine.File("C:\\Old\\app.exe");
  WriteFile(Machine.Ini(), std::string("[Apps]\r\nCD1-12=C:\\Old\\other.id\r\n"));
  EXPECT_EQ(Machine.Run(InstalledEntry(""), {"shell"}),
            (std::vector<std::string>{Shell("Open", "C:\\Found\\app.exe", "", "C:\\Found\\")}));
  // The whole file is compared: the old value is replaced under the same key, not joined by a
  // second line, and the path keeps the case found on the disk.
  EXPECT_EQ(ReadIni(Machine.Ini()), "[Apps]\r\nCD1-12=C:\\Found\\APP.ID\r\n");
}

TEST(Launch, AnOldRecordWithoutTheDashCountsAsInstalledAndANewSearchAddsTheRecord) {
  TMachineLayout Machine;
  Machine.Drive('C', "fixed");
  Machine.File("C:\\App\\app.id");
  Machine.File("C:\\App\\app.exe");
  // The old key is CDNumber and unique number joined directly: "CD1" and "12" give CD112 where the
  // present form is CD1-12.
  WriteFile(Machine.Ini(), std::string("[Apps]\r\nCD112=C:\\Gone\\app.id\r\n"));
  const auto Lines =
      Machine.Run(InstalledEntry("APP.UNIQUENUMBER=\"12\"\nX=APP.INSTALLED\nIF X=1 THEN\nMESSAGE "
                                 "\"installed\"\nENDIF\n"),
                  {"msgbox", "shell"});
  // The old record is taken, its file name being the unique file's; the program missing in its
  // folder leads to the installer, and the record stays as it was.
  EXPECT_EQ(Lines.front(), Message("installed"));
  // A usable copy lies in C:\App, and a search would have recorded it under CD1-12. The unchanged
  // file shows that no search was made.
  EXPECT_EQ(ReadIni(Machine.Ini()), "[Apps]\r\nCD112=C:\\Gone\\app.id\r\n");

  // A record whose file name is not the unique file's sends the launch to a search, which
  // writes the key with the dash beside the old one.
  WriteFile(Machine.Ini(), std::string("[Apps]\r\nCD112=C:\\Gone\\gone.id\r\n"));
  Machine.Run(InstalledEntry(""), {"shell"});
  EXPECT_EQ(ReadIni(Machine.Ini()),
            "[Apps]\r\nCD112=C:\\Gone\\gone.id\r\nCD1-12=C:\\App\\app.id\r\n");
}

TEST(Launch, WithoutADiscNumberNothingIsSearchedOrRecorded) {
  // The first case leaves CDNumber unset, the second gives it a number instead of a string; both
  // count as no disc number.
  for (const std::string CDNumber : {"", "CDNumber=7\n"}) {
    SCOPED_TRACE(CDNumber);
    TMachineLayout Machine;
    Machine.Drive('C', "fixed");
    Machine.File("C:\\App\\app.id");
    // The unique file is also the file to run and lies on a fixed drive, so a search made in spite
    // of the missing number would show up as a shell request.
    const auto Lines = Machine.Run(
        "[Start]\n" + CDNumber +
            "NEWAPPLICATION APP\nAPP.UNIQUEFILENAME=\"app.id\"\nAPP.FILETORUN=\"app.id\"\n"
            "X=APP.INSTALLED\nIF X=0 THEN\nMESSAGE \"not installed\"\nENDIF\nAPP.LAUNCH\n",
        {"msgbox", "shell"});
    EXPECT_EQ(Lines, (std::vector<std::string>{
                         Message("not installed"),
                         ErrorBox("No appropriate value has been assigned to the \"CDNumber\" "
                                  "variable, application could not be launched")}));
    // An absent file and an empty one both pass; only written content would be a record.
    EXPECT_FALSE(fs::exists(Machine.Ini()) && !ReadIni(Machine.Ini()).empty());
  }
}

TEST(Launch, AnEntryRunFromTheDiscIsNeverInstalled) {
  TMachineLayout Machine;
  WriteFile(Machine.Ini(), std::string("[Apps]\r\nCD1-a7=C:\\App\\app.id\r\n"));
  // The empty message is shown whatever INSTALLED reads, so one line means not installed and two
  // mean installed, and a script that failed to run cannot pass for either.
  const std::string Read = "X=APP.INSTALLED\nMESSAGE \"\"\nIF X=1 THEN\nMESSAGE \"yes\"\nENDIF\n";
  const std::string Entry =
      "[Start]\nCDNumber=\"CD1\"\nNEWAPPLICATION APP\nAPP.UNIQUENUMBER=\"a7\"\n";
  // The recorded file is not laid out and the entry names no unique file: the record by itself
  // makes INSTALLED 1.
  EXPECT_EQ(Machine.Run(Entry + Read, {"msgbox"}),
            (std::vector<std::string>{Message(""), Message("yes")}));
  // The same record is present, but DIRECTFROMCD takes precedence over it.
  EXPECT_EQ(Machine.Run(Entry + "APP.DIRECTFROMCD=1\n" + Read, {"msgbox"}),
            (std::vector<std::string>{Message("")}));
  // Unique numbers that differ in case name the same record.
  EXPECT_EQ(Machine.Run(Entry + "APP.UNIQUENUMBER=\"A7\"\n" + Read, {"msgbox"}).size(), 2u);
}

TEST(Launch, NotInstalledRunsTheInstallerOfTheDiscWhichNeverClosesTheLauncher) {
  TMachineLayout Machine;
  Machine.Drive('C', "fixed");
  // The second INSTALLERFILENAME replaces the default one. Its drive letter has no backslash after
  // it, and "E:setup\install.exe" still has to become D:\setup\install.exe.
  const std::string Script = InstalledEntry(
      "APP.CLOSELAUNCHERAFTERRUNNING=1\nAPP.INSTALLERFILENAME=\"E:setup\\install.exe\"\n");
  EXPECT_EQ(Machine.Run(Script, Seen, {"--answer", "Cancel"}),
            (std::vector<std::string>{Start, ErrorBox(InstallerNotFound, "RetryCancel", "Cancel"),
                                      Message("after")}));
  Machine.File("D:\\setup\\install.exe");
  const std::string Installer = Shell("Open", "D:\\setup\\install.exe", "", "D:\\setup\\");
  // CLOSELAUNCHERAFTERRUNNING is 1 and the installer starts, yet there is no close line and the
  // script continues.
  EXPECT_EQ(Machine.Run(Script, Seen),
            (std::vector<std::string>{Start, Installer, Message("after")}));
  EXPECT_EQ(Machine.Run(Script, Seen, {"--shell-result", "0"}),
            (std::vector<std::string>{Start,
                                      Shell("Open", "D:\\setup\\install.exe", "", "D:\\setup\\", 0),
                                      ErrorBox(InstallerRefused), Message("after")}));
  // The installed program's file missing beside the unique file: the installer again, and the
  // record of the search is kept.
  Machine.File("C:\\App\\app.id");
  // The search now finds app.id, but app.exe is not in C:\App, so the result is the same as when
  // nothing is installed.
  EXPECT_EQ(Machine.Run(Script, Seen),
            (std::vector<std::string>{Start, Installer, Message("after")}));
  EXPECT_NE(ReadIni(Machine.Ini()).find("CD1-12=C:\\App\\app.id"), std::string::npos);
}

// One copy lies in each place, and every step removes the winner so that the next place has to
// supply it. The record must go as well: its file name still matches the unique file, so it would
// be taken without a search even though the file is gone.
TEST(Launch, TheStartMenuIsSearchedFirstThenProgramFilesThenTheFixedDrives) {
  TMachineLayout Machine;
  Machine.Drive('C', "fixed");
  Machine.Drive('E', "removable");
  Machine.Drive('F', "fixed");
  Machine.Special(11, "C:\\Menu");
  Machine.Special(15, "F:\\Programs");
  Machine.File("E:\\App\\app.id");  // not a fixed drive
  Machine.File("C:\\A\\app.id");
  Machine.File("F:\\Programs\\App\\app.id");
  Machine.File("C:\\Menu\\Maker\\App.ID");
  const std::string Script = InstalledEntry("APP.FILETORUN=\"app.id\"\n");
  // The file on the disk is App.ID, but the request says app.id: only the folder comes from the
  // search, and the name comes from FILETORUN.
  EXPECT_EQ(Machine.Run(Script, {"shell"}),
            (std::vector<std::string>{
                Shell("Open", "C:\\Menu\\Maker\\app.id", "", "C:\\Menu\\Maker\\")}));
  fs::remove(Machine.Host("C:\\Menu\\Maker\\App.ID"));
  fs::remove(Machine.Ini());
  EXPECT_EQ(Machine.Run(Script, {"shell"}),
            (std::vector<std::string>{
                Shell("Open", "F:\\Programs\\App\\app.id", "", "F:\\Programs\\App\\")}));
  fs::remove(Machine.Host("F:\\Programs\\App\\app.id"));
  fs::remove(Machine.Ini());
  // The copy on the removable drive E: is still there and is passed over.
  EXPECT_EQ(Machine.Run(Script, {"shell"}),
            (std::vector<std::string>{Shell("Open", "C:\\A\\app.id", "", "C:\\A\\")}));
}

TEST(Launch, AMissingSpecialFolderIsNotSearchedSoTheDiscItselfIsNot) {
  // Without a Start menu or program files, only the fixed drives are searched: the copy of the
  // unique file on the disc is not an installed program.
  TMachineLayout Machine;
  Machine.Drive('C', "fixed");
  Machine.File("D:\\app.id");
  Machine.File("D:\\setup\\install.exe");
  // D:\app.id is the only copy of the unique file, so running the installer means that the search
  // found nothing and did not reach the disc.
  EXPECT_EQ(Machine.Run(InstalledEntry(""), {"shell"}),
            (std::vector<std::string>{Shell("Open", "D:\\setup\\install.exe", "", "D:\\setup\\")}));
}

TEST(Launch, AWholeDriveSearchSurvivesLinkLoopsAndEndsOnItsDrive) {
  TMachineLayout Machine;
  Machine.Drive('C', "fixed");
  Machine.Folder("C:\\Loop\\Deeper");
  // Two ways back at every level: a walk that followed them would never end.
  fs::create_directory_symlink(Machine.Host("C:\\Loop"), Machine.Host("C:\\Loop\\Deeper\\Back"));
  // With two links the number of paths doubles at each level, to over a million after 20. A walk
  // that relied on a depth limit alone would end in theory but not in useful time.
  fs::create_directory_symlink(Machine.Host("C:\\Loop"), Machine.Host("C:\\Loop\\Deeper\\Back2"));
  // A link into another drive's folder is followed (it is part of this drive) but never loops.
  Machine.Drive('G', "fixed");
  Machine.File("G:\\Other\\x.txt");
  fs::create_directory_symlink(Machine.Host("G:\\Other"), Machine.Host("C:\\ToG"));
  // Zed comes after Loop and ToG by name, so a walk in name order has to get past all the links
  // before it finds the file.
  Machine.File("C:\\Zed\\app.id");
  Machine.File("C:\\Zed\\app.exe");
  EXPECT_EQ(Machine.Run(InstalledEntry(""), {"shell"}),
            (std::vector<std::string>{Shell("Open", "C:\\Zed\\app.exe", "", "C:\\Zed\\")}));
}

TEST(Launch, ShortcutsGiveTheTargetTheirOwnArgumentsAndFolder) {
  TMachineLayout Machine;
  Machine.Drive('C', "fixed");
  Machine.File("C:\\App\\app.id");
  Machine.File("C:\\Tools\\tool.exe");
  Machine.File("C:\\App\\Tool.lnk", LnkFile({.Target = "C:\\Tools\\tool.exe",
                                             .WorkingDirectory = "C:\\Work",
                                             .Arguments = "/fast \"x y\""}));
  // Everything but the verb comes from the shortcut: its arguments replace FILETORUNPARAMETERS,
  // and its folder C:\Work is passed as stored, with no backslash added. A program started this
  // way closes the launcher like any other.
  EXPECT_EQ(Machine.Run(InstalledEntry("APP.FILETORUN=\"SHORTCUT:Tool.lnk\"\n"
                                       "APP.FILETORUNPARAMETERS=\"/not used\"\n"
                                       "APP.CLOSELAUNCHERAFTERRUNNING=1\n"),
                        Seen),
            (std::vector<std::string>{
                Start, Shell("Open", "C:\\Tools\\tool.exe", "/fast \"x y\"", "C:\\Work"), Close}));
  // The shortcut's path is tested as written: without its extension it names no file.
  fs::remove(Machine.Ini());
  // With an installer on the disc, a shortcut that is not found shows up as an installer request
  // instead of a prompt.
  Machine.File("D:\\setup\\install.exe");
  EXPECT_EQ(Machine.Run(InstalledEntry("APP.FILETORUN=\"SHORTCUT:Tool\"\n"), {"shell"}),
            (std::vector<std::string>{Shell("Open", "D:\\setup\\install.exe", "", "D:\\setup\\")}));
  // A shortcut to a file that is gone cannot be run.
  fs::remove(Machine.Host("C:\\Tools\\tool.exe"));
  // tool.LNK matches Tool.lnk, since only case differs. A shortcut that exists but has lost its
  // target gives the refusal message with no shell request, and the installer is not offered,
  // unlike for a missing shortcut.
  EXPECT_EQ(
      Machine.Run(InstalledEntry("APP.FILETORUN=\"SHORTCUT:tool.LNK\"\n"), {"shell", "msgbox"}),
      (std::vector<std::string>{ErrorBox(ProgramRefused), Message("after")}));
}

TEST(Launch, StartMenuItemsAreOpenedWhereTheyAreOrFoundByName) {
  TMachineLayout Machine;
  Machine.Drive('C', "fixed");
  Machine.Special(11, "C:\\Start");
  // Folders 8 and 7 are laid out as Programs folders themselves, so the item lies at Maker\App.lnk
  // below them, while below folder 11 it keeps its full path Programs\Maker\App.lnk.
  Machine.Special(8, "C:\\All\\Programs");
  Machine.Special(7, "C:\\User\\Programs");
  Machine.File("C:\\Apps\\app.exe");
  const std::string Lnk = LnkFile({.Target = "C:\\Apps\\app.exe"});
  // The entry has neither a CDNumber nor a unique file. Start-menu items need neither, so no error
  // about the disc number may appear.
  const std::string Script =
      "[Start]\nNEWAPPLICATION APP\nAPP.FILETORUNPARAMETERS=\"!!launcher drive!!\"\n"
      "APP.INSTALLERFILENAME=\"setup.exe\"\nAPP.CLOSELAUNCHERAFTERRUNNING=1\n"
      "APP.FILETORUN=\"START MENU:\\Programs\\Maker\\App.lnk\"\nAPP.LAUNCH\n";
  // Parameters go as they are, and the folder has no backslash at its end.
  const std::string Opened = Shell("open", "C:\\Apps\\app.exe", "!!launcher drive!!", "C:\\Apps");
  // The verb is the lower-case "open" here, unlike in the other launches, and lines are compared
  // exactly.
  const std::vector<std::string> OpenedAndClosed = {Start, Opened, Close};

  // The item is added to one more folder before each run. All the copies point to the same
  // program, so these runs show that the item opens in each layout, not which copy was taken.
  Machine.File("C:\\User\\Programs\\Maker\\App.lnk", Lnk);
  EXPECT_EQ(Machine.Run(Script, Seen), OpenedAndClosed);
  Machine.File("C:\\All\\Programs\\Maker\\App.lnk", Lnk);
  EXPECT_EQ(Machine.Run(Script, Seen), OpenedAndClosed);
  Machine.File("C:\\Start\\Programs\\Maker\\App.lnk", Lnk);
  EXPECT_EQ(Machine.Run(Script, Seen), OpenedAndClosed);

  // Elsewhere under a menu folder, by its name; a match that cannot be opened does not end the
  // search.
  fs::remove_all(Machine.Host("C:\\Start\\Programs"));
  fs::remove_all(Machine.Host("C:\\All\\Programs\\Maker"));
  fs::remove_all(Machine.Host("C:\\User\\Programs\\Maker"));
  Machine.File("C:\\All\\Programs\\Broken\\app.LNK", "not a shortcut");
  Machine.File("C:\\User\\Programs\\Moved\\APP.lnk", Lnk);
  // Both remaining files match App.lnk apart from case. The broken one yields no target, and the
  // search goes on to the one in Moved.
  EXPECT_EQ(Machine.Run(Script, Seen), OpenedAndClosed);

  // An item may open a folder.
  Machine.Folder("C:\\Apps\\Samples");
  Machine.File("C:\\Start\\Programs\\Maker\\App.lnk", LnkFile({.Target = "C:\\Apps\\Samples"}));
  // The copy in Moved still points to app.exe, so a request for Samples also shows that the item's
  // own place is tried before the search by name. The folder passed is the target's parent, for a
  // folder as for a program.
  EXPECT_EQ(
      Machine.Run(Script, Seen),
      (std::vector<std::string>{
          Start, Shell("open", "C:\\Apps\\Samples", "!!launcher drive!!", "C:\\Apps"), Close}));
  fs::remove_all(Machine.Host("C:\\Start\\Programs"));

  // Missing everywhere: the installer, and no record.
  fs::remove_all(Machine.Host("C:\\User\\Programs\\Moved"));
  Machine.File("D:\\setup.exe");
  // The broken shortcut is still under C:\All, so a match that cannot be opened counts as no
  // match. The installer leaves the launcher open here too, although closing was asked for.
  EXPECT_EQ(Machine.Run(Script, Seen),
            (std::vector<std::string>{Start, Shell("Open", "D:\\setup.exe", "", "D:\\")}));
  EXPECT_FALSE(fs::exists(Machine.Ini()) && !ReadIni(Machine.Ini()).empty());
}

TEST(Launch, AStartedProgramClosesTheLauncherAfterLauncherClose) {
  TMachineLayout Machine;
  Machine.File("D:\\run.exe");
  // Launcher_Close runs inside the launch, after the shell request, and both of its messages are
  // shown before the launcher closes. Start is not resumed, so its own message must be absent.
  const auto Lines = Machine.Run(
      "[Start]\nNEWAPPLICATION APP\nAPP.DIRECTFROMCD=1\nAPP.DIRECTFROMCDFILENAME=\"run.exe\"\n"
      "APP.CLOSELAUNCHERAFTERRUNNING=1\nAPP.LAUNCH\nMESSAGE \"not reached\"\n"
      "[Launcher_Close]\nMESSAGE \"one\"\nMESSAGE \"two\"\n",
      Seen);
  EXPECT_EQ(Lines,
            (std::vector<std::string>{Start, Shell("Open", "D:\\run.exe", "", "D:\\"),
                                      R"({"ev":"proc","name":"Launcher_Close","outermost":false})",
                                      Message("one"), Message("two"), Close}));
}

TEST(Launch, TheRequiredDiscIsAskedForAndEveryWindowShowsTheBusyPointerMeanwhile) {
  TMachineLayout Machine;
  Machine.File("D:\\run.exe");
  // The wanted disc name " Disc-7 " has to match the file content "disc-7\r\n" below, so
  // surrounding spaces, case and the line end do not count.
  const std::string Script =
      "[Start]\nNEWWINDOW W\nW.SHOW\nNEWAPPLICATION APP\nAPP.DIRECTFROMCD=1\n"
      "APP.DIRECTFROMCDFILENAME=\"run.exe\"\nAPP.CDID=\" Disc-7 \"\n"
      "APP.INSERTCDMESSAGE=\"Please insert disc 7\"\nAPP.LAUNCH\n";
  const std::string Prompt = Box("plain", " ", "Please insert disc 7", "OKCancel", "OK");
  const std::string Cancelled = Box("plain", " ", "Please insert disc 7", "OKCancel", "Cancel");
  const std::string Busy = R"({"ev":"cursor","window":"W","shape":"busy"})";
  const std::string Arrow = R"({"ev":"cursor","window":"W","shape":"arrow"})";
  // One answer is given for two prompts; the second is answered Cancel once the answers run out.
  // The busy pointer is set once before the first prompt and restored once after the last, not
  // between them, and the program is not started.
  EXPECT_EQ(Machine.Run(Script, {"msgbox", "shell", "cursor"}, {"--answer", "OK"}),
            (std::vector<std::string>{Busy, Prompt, Cancelled, Arrow}));
  Machine.File("D:\\DiscID.txt", "disc-7\r\n");
  // With the right disc in place there is no prompt, but the pointer still changes around the
  // shell request.
  EXPECT_EQ(Machine.Run(Script, {"msgbox", "shell", "cursor"}),
            (std::vector<std::string>{Busy, Shell("Open", "D:\\run.exe", "", "D:\\"), Arrow}));
}

TEST(Launch, AnEntryDisposedOfWhileItsPromptIsOpenFinishesItsLaunchSafely) {
  // The window closes itself while the prompt waits; its _Hide closes the launcher, which
  // disposes of every object, the entry being launched among them. OK then asks again, with
  // the entry's prompt.
  TMachineLayout Machine;
  // The window closes at 200 and the answer comes at 500, so W_Hide runs while the prompt is still
  // open. The box's line comes first in the transcript all the same.
  const auto Lines = Machine.Run(
      "[Start]\nNEWWINDOW W\nW.CLOSEAFTER=200\nW.SHOW\nNEWAPPLICATION APP\n"
      "APP.DIRECTFROMCD=1\nAPP.CDID=\"X\"\nAPP.INSERTCDMESSAGE=\"Insert X\"\nAPP.LAUNCH\n"
      "MESSAGE \"not reached\"\n[W_Hide]\nCLOSELAUNCHER\n",
      {"msgbox", "proc", "close"}, {"--answer", "OK@500"});
  // An assertion that ends the test, because the lines below index the list and would read past
  // its end. More lines may follow the fourth, since the prompt is shown again.
  ASSERT_GE(Lines.size(), 4u);
  EXPECT_EQ(Lines[0], Start);
  EXPECT_EQ(Lines[1], Box("plain", " ", "Insert X", "OKCancel", "OK"));
  // W_Hide is set off by the window's own closing and not called from Start, so it is reported as
  // outermost even though Start has not finished.
  EXPECT_EQ(Lines[2], R"({"ev":"proc","name":"W_Hide","outermost":true})");
  EXPECT_EQ(Lines[3], Close);
}

}  // namespace
}  // namespace launcher::testing
