// The launcher identity and the disc requests on laid-out machines: who owns the identity,
// what a second launcher does, and how discs are found and asked for.

#include <gtest/gtest.h>

#include "machine_layout.h"

namespace launcher::testing {
namespace {

// The log line expected when the launcher tries to take its identity. The tests compare whole
// lines as text, so the keys must stand in the order of the log; ordered_json keeps them as
// written here, where a plain json object would sort them.
std::string Mutex(const std::string& Name, bool Owned) {
  return nlohmann::ordered_json{{"ev", "mutex"}, {"op", "wait"}, {"name", Name}, {"owned", Owned}}
      .dump();
}

// The single space is the caption expected while the script has set no title; after SETTITLE
// "Menu" the tests pass that title instead.
std::string Message(const std::string& Text, const std::string& Caption = " ") {
  return nlohmann::ordered_json{{"ev", "msgbox"}, {"kind", "plain"}, {"caption", Caption},
                                {"text", Text},   {"buttons", "OK"}, {"answer", "OK"}}
      .dump();
}

const std::string Close = R"({"ev":"close"})";
// Launcher_Close is logged with outermost false because it runs inside the procedure that caused
// the closing, which has not returned yet.
const std::string LauncherClose = R"({"ev":"proc","name":"Launcher_Close","outermost":false})";

TEST(Identity, IsTakenWhenTheStringVariableLauncherIdIsCreated) {
  struct TCase {
    const char* Statements;
    std::vector<std::string> Lines;
  };
  // The first case also loses the blanks at both ends: " My\Disc " becomes MYDISC behind the fixed
  // prefix. An empty string, a blank one and the number 12 take no mutex at all, while a string
  // copied from the variable X counts like a literal. The variable's own name may be written in
  // either case.
  const std::vector<TCase> Cases = {
      // Backslashes go, the rest is upper case; a second assignment changes only the variable.
      {"launcherid=\" My\\Disc \"\nLAUNCHERID=\"Other\"\n",
       {Mutex("QUORVANTELIXIDMYDISC", true), Message("running")}},
      {"LAUNCHERID=\"\"\n", {Message("running")}},
      {"LAUNCHERID=\"   \"\n", {Message("running")}},
      {"LAUNCHERID=12\n", {Message("running")}},
      {"X=\"MyDisc\"\nLAUNCHERID=X\n", {Mutex("QUORVANTELIXIDMYDISC", true), Message("running")}},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Statements);
    // A new machine for each case, so that nothing a former script left behind can affect the next
    // one.
    TMachineLayout Machine;
    // The list names the kinds of log lines to compare. Asking for "close" although no case
    // expects it proves that the launcher stayed open.
    EXPECT_EQ(Machine.Run(std::string("[Start]\n") + Case.Statements + "MESSAGE \"running\"\n",
                          {"mutex", "msgbox", "close"}),
              Case.Lines);
  }
}

TEST(Identity, ASecondLauncherRunsLauncherCloseAndCloses) {
  TMachineLayout Machine;
  // The name is held by another launcher in the runs that follow on this machine, which is why
  // they expect owned to be false without passing the option again.
  Machine.Option("--taken", "QUORVANTELIXIDMYDISC");
  // The script ends after its [Start] section, so a run can append its own [Launcher_Close] or go
  // without one.
  const std::string Script =
      "[Start]\nMESSAGE \"first\"\nLAUNCHERID=\"MyDisc\"\nMESSAGE \"not reached\"\n";
  // The order matters here: the failed wait comes first, then the whole of Launcher_Close, then
  // the close. The message after the assignment is missing because Start does not go on from
  // there.
  EXPECT_EQ(Machine.Run(Script + "[Launcher_Close]\nMESSAGE \"one\"\nMESSAGE \"two\"\n",
                        {"mutex", "msgbox", "close", "proc"}),
            (std::vector<std::string>{R"({"ev":"proc","name":"Start","outermost":true})",
                                      Message("first"), Mutex("QUORVANTELIXIDMYDISC", false),
                                      LauncherClose, Message("one"), Message("two"), Close}));
  // Without a [Launcher_Close] section the close follows the failed wait directly.
  EXPECT_EQ(
      Machine.Run(Script, {"mutex", "msgbox", "close"}),
      (std::vector<std::string>{Message("first"), Mutex("QUORVANTELIXIDMYDISC", false), Close}));
  // A run that calls the assigning procedure stops too.
  EXPECT_EQ(Machine.Run("[Start]\nSETID\nMESSAGE \"not reached\"\n[SETID]\nLAUNCHERID=\"mydisc\"\n",
                        {"msgbox", "close"}),
            (std::vector<std::string>{Close}));
  // Names on the command line are UTF-8; the script's text is Windows-1252.
  EXPECT_EQ(Machine.Run("[Start]\nLAUNCHERID=\"caf\xE9\"\n", {"mutex", "close"},
                        {"--taken", "QUORVANTELIXIDCAF\xC3\xA9"}),
            (std::vector<std::string>{Mutex("QUORVANTELIXIDCAF\xC3\xA9", false), Close}));
  // An identity first taken inside Launcher_Close runs it once more, nested.
  EXPECT_EQ(Machine.Run("[Start]\nCLOSELAUNCHER\n[Launcher_Close]\nMESSAGE \"in\"\n"
                        "LAUNCHERID=\"MyDisc\"\nMESSAGE \"out\"\n",
                        {"msgbox", "close", "proc"}),
            (std::vector<std::string>{R"({"ev":"proc","name":"Start","outermost":true})",
                                      LauncherClose, Message("in"), LauncherClose, Message("in"),
                                      Message("out"), Close}));
  // A Launcher_Close that closes the launcher itself is not run again.
  EXPECT_EQ(Machine.Run(Script + "[Launcher_Close]\nCLOSELAUNCHER\nMESSAGE \"rest\"\n",
                        {"msgbox", "close", "proc"}),
            (std::vector<std::string>{R"({"ev":"proc","name":"Start","outermost":true})",
                                      Message("first"), LauncherClose, Close}));
}

TEST(DiscRequest, FindsTheDiscOnTheLaunchersDriveOrAnyDrive) {
  TMachineLayout Machine;
  Machine.Drive('E', "cdrom");
  Machine.Drive('C', "fixed");
  // The blanks, the line end and the lower case are deliberate: this text has to match the "Disc
  // Two" the scripts ask for.
  Machine.File("E:\\DiscID.txt", "  disc two\r\n");
  // C: is a fixed drive, and the request for "other" on any drive still has to find it there.
  Machine.File("C:\\DiscID.txt", "OTHER");
  // Shows the two spellings of the result variable with a message each. Some scripts set one of
  // them after the request, and the report then shows that the other kept its own value, so they
  // are two variables and not two names of one.
  const std::string Report =
      "IF RequestedDiscAvailable=1 THEN\nMESSAGE \"disc\"\nENDIF\n"
      "IF RequestedDiskAvailable=1 THEN\nMESSAGE \"disk\"\nENDIF\n";
  // The one queued answer, OK, serves the first prompt; the second finds none left and is expected
  // to be logged with Cancel.
  const auto Prompt = [](const std::string& Answer) {
    return nlohmann::ordered_json{{"ev", "msgbox"},        {"kind", "plain"},
                                  {"caption", "Menu"},     {"text", "Insert disc two"},
                                  {"buttons", "OKCancel"}, {"answer", Answer}}
        .dump();
  };
  // On any drive: found on E: at once, without a prompt.
  EXPECT_EQ(Machine.Run("[Start]\nSETTITLE \"Menu\"\nREQUESTDISCANYDRIVE \"Disc Two\",\"Insert "
                        "disc two\"\nREQUESTDISKANYDRIVE \"other\",\"Insert\"\n" +
                            Report,
                        {"msgbox"}),
            (std::vector<std::string>{Message("disc", "Menu"), Message("disk", "Menu")}));
  // On the launcher's drive only: asked for, OK looks again, Cancel gives up.
  EXPECT_EQ(Machine.Run("[Start]\nSETTITLE \"Menu\"\nREQUESTDISC \"Disc Two\",\"Insert disc "
                        "two\"\nRequestedDiskAvailable=1\n" +
                            Report,
                        {"msgbox"}, {"--answer", "OK"}),
            (std::vector<std::string>{Prompt("OK"), Prompt("Cancel"), Message("disk", "Menu")}));
  // A drive without a medium is passed over.
  EXPECT_EQ(
      Machine.Run(
          "[Start]\nREQUESTDISCANYDRIVE \"Disc Two\",\"x\"\nRequestedDiskAvailable=0\n" + Report,
          {"msgbox"}, {"--drive", "A=,cdrom"}),
      (std::vector<std::string>{Message("disc")}));
  // Added only now, because the REQUESTDISC run above needs a launcher's drive without the disc in
  // order to prompt. With the file there, no prompt is expected.
  Machine.File("D:\\DiscID.txt", "DISC TWO");
  EXPECT_EQ(
      Machine.Run("[Start]\nREQUESTDISK \"disc two\",\"x\"\nRequestedDiscAvailable=0\n" + Report,
                  {"msgbox"}),
      (std::vector<std::string>{Message("disk")}));
}

TEST(DiscRequest, AWrongParameterIsAParameterErrorAndSetsNothing) {
  TMachineLayout Machine;
  // Line counts in the procedure; the box also names the file's own line, after the header.
  const auto Error = [](int Line) {
    return nlohmann::ordered_json{{"ev", "msgbox"},
                                  {"kind", "error"},
                                  {"caption", "Error"},
                                  {"text", "Error in parameters in line " + std::to_string(Line) +
                                               " of procedure \"Start\"."},
                                  {"buttons", "OK"},
                                  {"answer", "OK"},
                                  {"file", "D:\\launcher.kdm"},
                                  {"line", Line + 1}}
        .dump();
  };
  EXPECT_EQ(Machine.Run("[Start]\nREQUESTDISC \"x\"\n", {"msgbox"}),
            (std::vector<std::string>{Error(1)}));
  EXPECT_EQ(Machine.Run("[Start]\nREQUESTDISKANYDRIVE 1,\"x\"\n", {"msgbox"}),
            (std::vector<std::string>{Error(1)}));
  EXPECT_EQ(Machine.Run("[Start]\nREQUESTDISC \"x\",\"y\",\"z\"\n", {"msgbox"}),
            (std::vector<std::string>{Error(1)}));
}

}  // namespace
}  // namespace launcher::testing
