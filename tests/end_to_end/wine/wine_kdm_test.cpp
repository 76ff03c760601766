// kdm.exe of the Windows build under wine against the Linux kdm: the same command lines, run in
// copies of the same folder, give the same output byte for byte, the same exit status and the
// same files. The runs share one wine prefix, whose server stays up between them, so that each
// costs a program start, not a wine start.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "backends/posix/lnk_builder.h"
#include "child_process.h"
#include "pictures/jpeg_builder.h"
#include "pictures/png_test_reader.h"
#include "wine_commands.h"
#include "wine_prefix.h"

namespace launcher::end_to_end {
namespace {

namespace fs = std::filesystem;

constexpr std::chrono::seconds RunTimeout{120};

std::string ReadText(const fs::path& Path) {
  std::ifstream In(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

void WriteText(const fs::path& Path, const std::string& Text) {
  std::ofstream(Path, std::ios::binary) << Text;
}

std::vector<std::uint8_t> ReadBytes(const fs::path& Path) {
  const std::string Text = ReadText(Path);
  return {Text.begin(), Text.end()};
}

void WriteBytes(const fs::path& Path, const std::vector<std::uint8_t>& Bytes) {
  std::ofstream(Path, std::ios::binary)
      .write(reinterpret_cast<const char*>(Bytes.data()),
             static_cast<std::streamsize>(Bytes.size()));
}

void ReplaceAll(std::string& Text, const std::string& From, const std::string& To) {
  for (std::size_t At = Text.find(From); At != std::string::npos;
       At = Text.find(From, At + To.size())) {
    Text.replace(At, From.size(), To);
  }
}

struct TRun {
  int ExitCode = -1;
  std::string Out;
  std::string Err;
};

// Two copies of one work folder, Linux/ for kdm and Windows/ for kdm.exe (drive W: of the
// prefix, its working folder); command lines name files relative to it, so one command line
// serves both.
class TTwoKdms {
 public:
  TTwoKdms() {
    RequireProgram(WineProgram, "wine");
    FRoot = fs::path(WINE_KDM_WORK_DIR);
    fs::remove_all(FRoot);
    fs::create_directories(FRoot / "home");
    fs::create_directories(FRoot / "logs");
    for (const char* Side : {"Linux", "Windows"}) {
      fs::create_directories(FRoot / Side / "tmp");
      fs::copy(SCRIPT_CASES_DIR, FRoot / Side / "cases", fs::copy_options::recursive);
      fs::copy(DEMO_DISC_DIR, FRoot / Side / "demo", fs::copy_options::recursive);
    }
    FPrefix = std::make_unique<TWinePrefix>(
        TPrefixTemplate{WINE_PREFIX_TEMPLATE, TWindowsAccount::Administrator}, FRoot / "prefix",
        FRoot / "home", FRoot / "logs");
    FPrefix->MapDrive('k', fs::path(KDM_EXE_PROGRAM).parent_path());
    FPrefix->MapDrive('w', FRoot / "Windows");
  }

  fs::path Linux() const { return FRoot / "Linux"; }
  fs::path Windows() const { return FRoot / "Windows"; }

  // Writes the same file into both work folders.
  void Put(const std::string& Name, const std::vector<std::uint8_t>& Bytes) const {
    WriteBytes(Linux() / Name, Bytes);
    WriteBytes(Windows() / Name, Bytes);
  }

  TRun RunLinux(const std::vector<std::string>& Arguments) {
    TChildSpec Spec;
    Spec.Program = KDM_PROGRAM;
    Spec.Arguments = Arguments;
    Spec.Environment = {"PATH=/usr/bin:/bin", "TMPDIR=" + (Linux() / "tmp").string()};
    Spec.WorkingDirectory = Linux();
    return Run(Spec, "linux");
  }

  TRun RunWindows(const std::vector<std::string>& Arguments) {
    std::vector<std::string> WineArguments = {"K:\\" +
                                              fs::path(KDM_EXE_PROGRAM).filename().string()};
    WineArguments.insert(WineArguments.end(), Arguments.begin(), Arguments.end());
    const TWineContext Context{FPrefix->Folder(), FRoot / "home", FPrefix->User()};
    TChildSpec Spec = WineCommand(Context, WineProgram, WineArguments, {});
    Spec.WorkingDirectory = Windows();
    return Run(Spec, "windows");
  }

 private:
  TRun Run(TChildSpec& Spec, const std::string& Side) {
    const fs::path Out = FRoot / "logs" / (Side + ".out");
    const fs::path Err = FRoot / "logs" / (Side + ".err");
    fs::remove(Err);
    Spec.OutputFile = Out;
    Spec.LogFile = Err;
    TChildProcess Process(Spec);
    const auto Status = Process.WaitForExit(RunTimeout);
    if (!Status) ADD_FAILURE() << Side << " kdm still runs after " << RunTimeout.count() << " s";
    return {Status.value_or(-1), ReadText(Out), ReadText(Err)};
  }

  fs::path FRoot;
  std::unique_ptr<TWinePrefix> FPrefix;
};

TTwoKdms& Kdms() {
  static TTwoKdms Instance;
  return Instance;
}

// Runs one command line with both and expects the same exit status and output.
TRun ExpectSameRun(const std::vector<std::string>& Arguments) {
  const TRun Linux = Kdms().RunLinux(Arguments);
  const TRun Windows = Kdms().RunWindows(Arguments);
  EXPECT_EQ(Windows.ExitCode, Linux.ExitCode) << Windows.Err;
  EXPECT_EQ(Windows.Out, Linux.Out) << Windows.Err;
  return Linux;
}

std::vector<std::string> CaseNames() {
  std::vector<std::string> Names;
  for (const auto& Entry : fs::directory_iterator(SCRIPT_CASES_DIR)) {
    if (Entry.is_directory()) Names.push_back(Entry.path().filename().string());
  }
  std::sort(Names.begin(), Names.end());
  return Names;
}

// The script cases as the script tests run them, the disc a folder relative to the work folder.
TEST(KdmExe, RunsEveryScriptCaseToTheLinuxTranscript) {
  for (const std::string& Name : CaseNames()) {
    SCOPED_TRACE(Name);
    const std::string Folder = "cases/" + Name;
    std::vector<std::string> Arguments = {"run", "--drive", "D=" + Folder};
    std::ifstream ArgsFile(fs::path(SCRIPT_CASES_DIR) / Name / "args");
    for (std::string Line; std::getline(ArgsFile, Line);) {
      if (Line.empty() || Line[0] == '#') continue;
      ReplaceAll(Line, "{case}", Folder);
      ReplaceAll(Line, "{tmp}", "tmp");
      Arguments.push_back(Line);
    }
    const TRun Linux = ExpectSameRun(Arguments);
    // The status the case expects: its expected_exit, else a clean run's.
    int ExpectedExit = 0;
    std::ifstream(fs::path(SCRIPT_CASES_DIR) / Name / "expected_exit") >> ExpectedExit;
    EXPECT_EQ(Linux.ExitCode, ExpectedExit) << Linux.Err;
    EXPECT_EQ(Linux.Out, ReadText(fs::path(SCRIPT_CASES_DIR) / Name / "expected.jsonl"));
  }
}

// The sample disc, with pointer input through its menu, a storage file that it writes and
// snapshots of its shaped windows: the same transcript, the same storage file and snapshots of
// the same pixels (the PNG files' bytes may differ: the Windows build writes them through zlib).
TEST(KdmExe, RunsTheSampleDiscAsLinuxDoes) {
  // The menu is centred on the 1024 x 768 screen: (192, 184) is its corner.
  const std::string Events =
      "300 click 512 384\n"    // the welcome window, which closes on a click
      "900 move 340 345\n"     // onto Run
      "1400 click 770 514\n"   // next
      "2000 click 770 514\n"   // next
      "3100 click 340 531\n";  // Quit
  Kdms().Put("demo-events.txt", {Events.begin(), Events.end()});

  const TRun Linux =
      ExpectSameRun({"run", "--drive", "D=demo", "--exe", "D:\\Launcher.exe", "--ini", "store.ini",
                     "--events", "demo-events.txt", "--until", "6000", "--render", "300=start.png",
                     "--render", "1900=later.png"});
  EXPECT_EQ(Linux.ExitCode, 0) << Linux.Err;
  EXPECT_NE(ReadText(Kdms().Linux() / "store.ini"), "");
  EXPECT_EQ(ReadText(Kdms().Windows() / "store.ini"), ReadText(Kdms().Linux() / "store.ini"));
  for (const char* Shot : {"start.png", "later.png"}) {
    SCOPED_TRACE(Shot);
    const auto LinuxShot = testing::ReadPngForTest(ReadBytes(Kdms().Linux() / Shot));
    const auto WindowsShot = testing::ReadPngForTest(ReadBytes(Kdms().Windows() / Shot));
    ASSERT_FALSE(LinuxShot.Pixels.Empty());
    EXPECT_TRUE(WindowsShot.Pixels == LinuxShot.Pixels);
  }
}

// An installed program started through its shortcut: the target, arguments and working folder
// that the shortcut holds (read by liblnk on Linux, by the shell's link object on Windows).
TEST(KdmExe, StartsAProgramThroughItsShortcutAsLinuxDoes) {
  for (const fs::path& Side : {Kdms().Linux(), Kdms().Windows()}) {
    fs::create_directories(Side / "machine" / "c" / "App");
    fs::create_directories(Side / "machine" / "c" / "Tools");
    fs::create_directories(Side / "machine" / "d");
  }
  const std::string Script =
      "[Start]\r\nCDNumber=\"CD1\"\r\nNEWAPPLICATION APP\r\nAPP.UNIQUEFILENAME=\"app.id\"\r\n"
      "APP.UNIQUENUMBER=\"12\"\r\nAPP.FILETORUN=\"SHORTCUT:Tool.lnk\"\r\nAPP.LAUNCH\r\n"
      "MESSAGE \"after\"\r\n";
  const std::string Lnk = testing::LnkFile({.Target = "C:\\Tools\\tool.exe",
                                            .WorkingDirectory = "C:\\Work",
                                            .Arguments = "/fast \"x y\""});
  Kdms().Put("machine/d/launcher.kdm", {Script.begin(), Script.end()});
  Kdms().Put("machine/c/App/app.id", {});
  Kdms().Put("machine/c/Tools/tool.exe", {});
  Kdms().Put("machine/c/App/Tool.lnk", {Lnk.begin(), Lnk.end()});

  const TRun Linux = ExpectSameRun(
      {"run", "--drive", "D=machine/d", "--drive", "C=machine/c,fixed", "--until", "1000"});
  EXPECT_EQ(Linux.ExitCode, 0) << Linux.Err;
  EXPECT_NE(
      Linux.Out.find(R"("file":"C:\\Tools\\tool.exe","params":"/fast \"x y\"","dir":"C:\\Work")"),
      std::string::npos)
      << Linux.Out;
}

// Scripts with findings and without, and one that cannot be read; the report in each form.
TEST(KdmExe, ChecksScriptsAsLinuxDoes) {
  Kdms().Put("broken.kdm", {});
  WriteText(Kdms().Linux() / "broken.kdm", "[First]\r\nNEWGRAPHC LOGO 0 0 logo.bmp\r\nSHOW\r\n");
  WriteText(Kdms().Windows() / "broken.kdm", ReadText(Kdms().Linux() / "broken.kdm"));
  std::vector<std::string> Scripts = {"broken.kdm", "missing.kdm"};
  for (const std::string& Name : CaseNames()) Scripts.push_back("cases/" + Name + "/launcher.kdm");
  for (const std::string& Script : Scripts) {
    SCOPED_TRACE(Script);
    ExpectSameRun({"check", Script});
  }
  // Every form of the report, on a broken script and on the sample disc with its pictures.
  for (const char* Format : {"text", "json", "sarif"}) {
    SCOPED_TRACE(Format);
    EXPECT_EQ(ExpectSameRun({"check", "--format", Format, "broken.kdm"}).ExitCode, 1);
    EXPECT_EQ(ExpectSameRun(
                  {"check", "--format", Format, "--werror", "--disc", "demo", "demo/launcher.kdm"})
                  .ExitCode,
              0);
  }
}

// A container of several files, one renamed into a folder, and its listing.
TEST(KdmExe, PacksTheSameBytesAsLinux) {
  const std::vector<std::string> Pack = {"pack", "menu.kdm", "cases/title/launcher.kdm",
                                         "Headers.kdm=cases/headers/launcher.kdm",
                                         "Sub\\Events.txt=cases/input_while_box_open/events.txt"};
  const TRun Linux = ExpectSameRun(Pack);
  EXPECT_EQ(Linux.ExitCode, 0) << Linux.Err;
  EXPECT_EQ(ReadText(Kdms().Windows() / "menu.kdm"), ReadText(Kdms().Linux() / "menu.kdm"));
  ExpectSameRun({"list", "menu.kdm"});
  // Refused: the same entry twice.
  EXPECT_EQ(
      ExpectSameRun({"pack", "twice.kdm", "cases/title/launcher.kdm", "cases/headers/launcher.kdm"})
          .ExitCode,
      2);
}

// What `kdm preview` refuses before any launcher shows: the same one line and status 1.
TEST(KdmExe, RefusesAPreviewAsLinuxDoes) {
  Kdms().Put("not-a-folder.kdm", {});
  const std::vector<std::vector<std::string>> Refused = {
      {"preview", "missing"},
      {"preview", "not-a-folder.kdm"},
      {"preview", "demo", "../not-a-folder.kdm"},
      {"preview", "demo", "missing.kdm"},
  };
  for (const std::vector<std::string>& Arguments : Refused) {
    SCOPED_TRACE(Arguments.back());
    const TRun Linux = Kdms().RunLinux(Arguments);
    const TRun Windows = Kdms().RunWindows(Arguments);
    EXPECT_EQ(Linux.ExitCode, 1) << Linux.Err;
    EXPECT_EQ(Windows.ExitCode, 1) << Windows.Err;
    EXPECT_TRUE(Windows.Err.starts_with("kdm preview: ")) << Windows.Err;
    EXPECT_EQ(std::count(Windows.Err.begin(), Windows.Err.end(), '\n'), 1) << Windows.Err;
    // The disc's root is named by its full path, which differs between the two.
    if (Arguments.back() != "missing.kdm") {
      EXPECT_EQ(Windows.Err, Linux.Err);
    }
  }
}

// The largest difference of one colour channel between two pictures of one size.
int LargestChannelDifference(const pictures::TBitmap& A, const pictures::TBitmap& B) {
  int Largest = 0;
  for (std::int64_t Y = 0; Y < A.Height(); ++Y) {
    for (std::int64_t X = 0; X < A.Width(); ++X) {
      for (const int Shift : {0, 8, 16}) {
        const int First = static_cast<int>(A.Pixel(X, Y) >> Shift & 0xFF);
        const int Second = static_cast<int>(B.Pixel(X, Y) >> Shift & 0xFF);
        Largest = std::max(Largest, std::abs(First - Second));
      }
    }
  }
  return Largest;
}

// Pictures decoded as each platform's launcher decodes them: a bitmap to the same pixels; a
// JPEG of full colour resolution through the Windows Imaging Component to within the rounding
// of one step of a channel (its IDCT is not libjpeg-turbo's).
TEST(KdmExe, DecodesPicturesAsTheLaunchersDo) {
  std::vector<std::uint8_t> Samples;
  for (int I = 0; I < 40 * 24; ++I) {
    Samples.insert(Samples.end(), {static_cast<std::uint8_t>(I * 7), static_cast<std::uint8_t>(I),
                                   static_cast<std::uint8_t>(255 - I % 40 * 6)});
  }
  Kdms().Put("picture.jpg", testing::EncodeJpeg(40, 24, JCS_RGB, 3, Samples, true));
  Kdms().Put("picture.bmp", ReadBytes(fs::path(DEMO_DISC_DIR) / "pictures" / "item1.bmp"));
  for (const std::string Picture : {"picture.jpg", "picture.bmp"}) {
    SCOPED_TRACE(Picture);
    const TRun Linux = ExpectSameRun({"decode", Picture, Picture + ".png"});
    EXPECT_EQ(Linux.ExitCode, 0) << Linux.Err;
    const auto LinuxPixels =
        testing::ReadPngForTest(ReadBytes(Kdms().Linux() / (Picture + ".png")));
    const auto WindowsPixels =
        testing::ReadPngForTest(ReadBytes(Kdms().Windows() / (Picture + ".png")));
    ASSERT_FALSE(LinuxPixels.Pixels.Empty());
    ASSERT_EQ(WindowsPixels.Pixels.Width(), LinuxPixels.Pixels.Width());
    ASSERT_EQ(WindowsPixels.Pixels.Height(), LinuxPixels.Pixels.Height());
    EXPECT_LE(LargestChannelDifference(WindowsPixels.Pixels, LinuxPixels.Pixels),
              Picture.ends_with(".jpg") ? 1 : 0);
  }
}

}  // namespace
}  // namespace launcher::end_to_end
