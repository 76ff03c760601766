// Pictures decoded while the start sequence waits: which files are read ahead, and that a load
// of the script sees exactly what it would have seen without them.

#include "interpreter/pictures_ahead.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../pictures/bmp_builder.h"
#include "backends/headless/headless_platform.h"
#include "interpreter/interpreter.h"
#include "interpreter/script_text.h"
#include "interpreter/script_window.h"
#include "support/compound_file.h"

namespace launcher::interpreter {
namespace {

namespace fs = std::filesystem;
using launcher::testing::MakeBmp;
using launcher::testing::TBmpSpec;

// A 1 x 1 24-bit bitmap of one colour (blue, green, red bytes).
std::vector<std::uint8_t> OnePixel(std::uint8_t Blue, std::uint8_t Green, std::uint8_t Red) {
  // The spec's defaults already give a 1 x 1 picture at 24 bits, so only the row is set: three
  // colour bytes in stored order and one zero that pads them to four.
  TBmpSpec Spec;
  Spec.Pixels = {Blue, Green, Red, 0};
  return MakeBmp(Spec);
}

// Replaces a file that is already there. The stream is a temporary, so the file is flushed and
// closed when the statement ends and the next reader gets all of it.
void WriteFile(const fs::path& Path, const std::vector<std::uint8_t>& Bytes) {
  std::ofstream(Path, std::ios::binary)
      .write(reinterpret_cast<const char*>(Bytes.data()),
             static_cast<std::streamsize>(Bytes.size()));
}

void WriteContainer(const fs::path& Path, const std::vector<support::TCompoundEntry>& Entries) {
  std::ofstream Out(Path, std::ios::binary);
  support::WriteCompoundFile(Out, Entries);
}

// Gives each test a new temporary folder that plays the disc in drive D:, so D:\s.kdm is s.kdm in
// FDisc.
class PicturesAheadTest : public ::testing::Test {
 protected:
  PicturesAheadTest() {
    // mkdtemp writes the real name over the six X's, so the pattern has to be a string of our own
    // that can be written to.
    std::string Pattern = (fs::temp_directory_path() / "pictures-ahead-test-XXXXXX").string();
    FDisc = ::mkdtemp(Pattern.data());
  }
  // Runs after the test body's locals are gone, so the platform and interpreter of a run are
  // destroyed before their disc is removed.
  ~PicturesAheadTest() override { fs::remove_all(FDisc); }

  // A platform and interpreter over the disc, the script s.kdm loaded from it.
  struct TRun {
    // The order of the members matters: the platform is given Out and the interpreter is given the
    // platform. Destruction goes in reverse, so each goes before what it was given.
    std::ostringstream Out;
    std::unique_ptr<backends::headless::THeadlessPlatform> Platform;
    std::unique_ptr<TInterpreter> Interpreter;
  };
  std::unique_ptr<TRun> NewRun() const {
    // Allocated before it is filled, so that Out has its final address when the platform is given
    // it.
    auto Run = std::make_unique<TRun>();
    backends::headless::THeadlessOptions Options;
    Options.Drives.Add('D', FDisc, backends::posix::TDriveKind::CdRom);
    Options.IniFile = FDisc / "Zelk_Run.ini";
    Run->Platform =
        std::make_unique<backends::headless::THeadlessPlatform>(std::move(Options), Run->Out);
    Run->Interpreter = std::make_unique<TInterpreter>(*Run->Platform);
    return Run;
  }
  void WriteScript(const std::string& Script) const {
    std::ofstream(FDisc / "s.kdm", std::ios::binary) << Script;
  }
  // Plans the script's pictures and decodes every one.
  static void DecodeAhead(TRun& Run) {
    // The interpreter's own store is filled, not a separate one, so a script loaded later in the
    // same run can find the pictures.
    TPicturesAhead& Ahead = Run.Interpreter->PicturesAhead();
    Ahead.Plan(SplitScriptLines(Run.Platform->Files().ReadFile("D:\\s.kdm")), "D:\\s.kdm",
               Run.Platform->Application().ExeName());
    // DecodeNext does the work in the condition; the loop stops at the first false, when nothing
    // planned is left to decode.
    while (Ahead.DecodeNext(*Run.Platform)) {
    }
  }
  // Runs AutoCreate, then a procedure of each name that loads the graphic of that name; what
  // the script saw: its output and failures, and each graphic's first pixel.
  static std::string Start(TRun& Run) {
    Run.Interpreter->LoadScript("D:\\s.kdm");
    std::string Seen;
    for (const char* Name :
         {"AutoCreate", "PLAIN", "CHANGED", "BROKEN", "GONE", "ENTRY", "REPACKED"}) {
      // Each procedure has its own try, so a file that fails to load is noted in the result and
      // the names after it still run.
      try {
        Run.Interpreter->RunProcedure(Run.Interpreter->FindProcedure(Name), true);
      } catch (const std::exception& Failure) {
        Seen += std::string("\nfailed: ") + Failure.what();
      }
      auto* Graphic = dynamic_cast<TScriptGraphic*>(Run.Interpreter->FindObject(Name));
      Seen += std::string("\n") + Name + ":";
      // AutoCreate makes no graphic of its own name, and a failed load leaves no frame; both add
      // just the name and a colon.
      if (Graphic == nullptr || Graphic->Sprite().FrameCount() == 0) continue;
      Seen +=
          std::to_string(Graphic->Sprite().Cell(sprites::TSprite::TCellKind::Frame, 0).Pixel(0, 0));
    }
    // Joins the platform's output and the collected notes into one string, so that two runs can be
    // compared whole.
    return Run.Out.str() + Seen;
  }

  fs::path FDisc;
};

// Plan gets the lines and paths as text and no file system, so none of these files has to exist.
TEST_F(PicturesAheadTest, PlansThePicturesOfLoadLinesBesideTheScriptOnce) {
  TPicturesAhead Ahead;
  // The third load line adds nothing: one name carries its own drive, one begins with ":\", and
  // a.bmp is planned already. The commented line, the shape, the sound and the plain assignment
  // are passed over too.
  Ahead.Plan(
      {
          "[AutoCreate]",
          "A.LOADFRAME 1,\"a.bmp\",\"pics.dat:b.jpg\"",
          "  a.loadmask 1,\"m.bmp\"   // lower case, indented",
          "// B.LOADFRAME 1,\"commented.bmp\"",
          "B.LOADHOTSPOT 1,\"D:\\elsewhere.bmp\",\":\\root.bmp\",\"a.bmp\"",
          "B.LOADSHAPE \"shape.rgn\"",
          "PLAYSOUND \"click.wav\"",
          "X=\"loose.bmp\"",
      },
      "D:\\menu\\s.kdm", "D:\\Launcher.exe");
  std::vector<std::string> Planned;
  for (const TScriptPath& Path : Ahead.Planned())
    Planned.push_back(Path.FromDisk ? Path.Path : Path.CompoundFile + ":" + Path.Path);
  // The plan keeps the order of first mention, with names made full from the script's folder,
  // D:\menu, and not from the program's.
  EXPECT_EQ(Planned, (std::vector<std::string>{"D:\\menu\\a.bmp", "D:\\menu\\pics.dat:b.jpg",
                                               "D:\\menu\\m.bmp"}));
}

// Runs the same script over the same final disc twice, once with pictures decoded before the disc
// changed and once without, and expects no difference.
TEST_F(PicturesAheadTest, ALoadSeesWhatItsFileHoldsWhenItLoads) {
  std::string Script = "[AutoCreate]\nNEWWINDOW W\n";
  for (const auto& [Name, File] :
       std::vector<std::pair<std::string, std::string>>{{"PLAIN", "plain.bmp"},
                                                        {"CHANGED", "changed.bmp"},
                                                        {"BROKEN", "broken.bmp"},
                                                        {"GONE", "gone.bmp"},
                                                        {"ENTRY", "pics.dat:entry.bmp"},
                                                        {"REPACKED", "repacked.dat:entry.bmp"}}) {
    // One procedure for each file keeps a failure to itself. PLAIN gives [PLAIN], NEWGRAPHIC
    // PLAIN,W and PLAIN.LOADFRAME 1,"plain.bmp"; the window W comes from AutoCreate, which
    // therefore has to run first.
    Script +=
        "[" + Name + "]\nNEWGRAPHIC " + Name + ",W\n" + Name + ".LOADFRAME 1,\"" + File + "\"\n";
  }
  WriteScript(Script);
  const auto Red = OnePixel(0, 0, 255);
  const auto Blue = OnePixel(255, 0, 0);
  const auto Prepare = [&] {
    WriteFile(FDisc / "plain.bmp", Red);
    WriteFile(FDisc / "changed.bmp", Red);
    // The right two letters but far too few bytes for the headers, so decoding fails.
    WriteFile(FDisc / "broken.bmp", {'B', 'M', 1, 2, 3});
    WriteFile(FDisc / "gone.bmp", Red);
    WriteContainer(FDisc / "pics.dat", {{"entry.bmp", Red}});
    WriteContainer(FDisc / "repacked.dat", {{"entry.bmp", Red}});
  };
  // What happens to the disc between the wait and the loads: rewrites of the same size.
  const auto Change = [&] {
    WriteFile(FDisc / "changed.bmp", Blue);
    fs::remove(FDisc / "gone.bmp");
    WriteContainer(FDisc / "repacked.dat", {{"entry.bmp", Blue}});
  };

  Prepare();
  const std::unique_ptr<TRun> Ahead = NewRun();
  DecodeAhead(*Ahead);
  // The broken file counts as well: a plan rests on the script's lines, and decoding does not take
  // entries out of it.
  EXPECT_EQ(Ahead->Interpreter->PicturesAhead().Planned().size(), 6u);
  // Has to fall between decoding and loading; any earlier and the pictures held would already
  // match the disc.
  Change();
  const std::string SeenAhead = Start(*Ahead);
  // Nothing is left over, not even for the files that changed, vanished or could not be decoded.
  EXPECT_TRUE(Ahead->Interpreter->PicturesAhead().Empty());

  // Puts back the removed and rewritten files first, so the second run meets the same disc as the
  // first did at its loads.
  Prepare();
  Change();
  const std::unique_ptr<TRun> Plain = NewRun();
  const std::string SeenPlain = Start(*Plain);

  EXPECT_EQ(SeenAhead, SeenPlain);
  // The changed files show their new colour; the broken and the missing one fail as ever.
  EXPECT_NE(SeenPlain.find("failed: D:\\broken.bmp: "), std::string::npos) << SeenPlain;
  EXPECT_NE(SeenPlain.find("failed: Cannot open file"), std::string::npos) << SeenPlain;
  // Pixels are written in decimal: the new blue is 255, while a stale red would show as 16711680.
  EXPECT_NE(SeenPlain.find("CHANGED:" + std::to_string(pictures::TPixel{0x0000FF})),
            std::string::npos);
  EXPECT_NE(SeenPlain.find("REPACKED:" + std::to_string(pictures::TPixel{0x0000FF})),
            std::string::npos);
  EXPECT_NE(SeenPlain.find("PLAIN:" + std::to_string(pictures::TPixel{0xFF0000})),
            std::string::npos);
}

TEST_F(PicturesAheadTest, APictureIsTakenOnlyWhileItsFileKeepsItsStamp) {
  WriteScript("[AutoCreate]\nA.LOADFRAME 1,\"a.bmp\",\"b.bmp\"\n");
  WriteFile(FDisc / "a.bmp", OnePixel(0, 0, 255));
  WriteFile(FDisc / "b.bmp", OnePixel(0, 0, 255));
  const std::unique_ptr<TRun> Run = NewRun();
  DecodeAhead(*Run);
  // Touched, same bytes: the stamp no longer matches, so the load decodes the file itself.
  const fs::file_time_type Later = fs::last_write_time(FDisc / "b.bmp") + std::chrono::seconds(1);
  // Only the time is moved; size and bytes stay, so a check of those alone would wrongly accept
  // the picture.
  fs::last_write_time(FDisc / "b.bmp", Later);
  platform::TFileSystem& Files = Run->Platform->Files();
  TPicturesAhead& Ahead = Run->Interpreter->PicturesAhead();
  // The path must be given as it was planned. The first call hands the picture over and removes
  // it, so the same request then finds nothing.
  EXPECT_TRUE(Ahead.TakeUnchanged(Files, {true, "D:\\a.bmp", {}}).has_value());
  EXPECT_FALSE(Ahead.TakeUnchanged(Files, {true, "D:\\a.bmp", {}}).has_value());  // taken
  EXPECT_FALSE(Ahead.TakeUnchanged(Files, {true, "D:\\b.bmp", {}}).has_value());
  // b.bmp was refused, yet it is gone too: a picture whose stamp no longer matches is dropped, not
  // kept for another try.
  EXPECT_TRUE(Ahead.Empty());
}

}  // namespace
}  // namespace launcher::interpreter
