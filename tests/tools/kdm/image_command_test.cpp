// `kdm image`: disc folders made into ISO 9660 images and read back by xorriso, as Linux (Rock
// Ridge) and Windows (Joliet) see them; the folders it refuses; the sample disc.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "scripts/kdm_runner.h"
#include "tools/kdm/disc_image_reader.h"
#include "tools/kdm/folder_files.h"
#include "tools/kdm/image_writer.h"

namespace launcher::testing {
namespace {

namespace fs = std::filesystem;
using namespace folder_files;

// Every file below Folder by its path from it, with its bytes and whether its owner may run it.
std::map<std::string, std::pair<std::string, bool>> FolderFiles(const fs::path& Folder) {
  // The map is ordered by path, so two folders compare equal whatever order the iterator visits
  // their files in.
  std::map<std::string, std::pair<std::string, bool>> Files;
  for (const auto& Entry : fs::recursive_directory_iterator(Folder)) {
    // Entry.is_regular_file() follows links: a link to a file is kept, with the bytes and mode of
    // its target. Folders are skipped, so an empty folder leaves no trace in a comparison.
    if (!Entry.is_regular_file()) continue;
    // The owner's execute bit alone is compared, because the image changes the others:
    // launcher.kdm has mode 0600 in the folder and 0644 when read back, and still has to compare
    // equal.
    const bool Executable =
        (Entry.status().permissions() & fs::perms::owner_exec) != fs::perms::none;
    Files[fs::relative(Entry.path(), Folder).string()] = {ReadFile(Entry.path()), Executable};
  }
  return Files;
}

// A macro and not a function, because GTEST_SKIP returns from the function it stands in, which has
// to be the test body itself. The static_assert takes the semicolon written after the call.
#define SKIP_WITHOUT_XORRISO()                                              \
  if (!XorrisoAvailable()) GTEST_SKIP() << "xorriso is not installed here"; \
  static_assert(true)

// A disc folder with a program, a long name with an accent, a folder and a link inside it, and
// the empty folder beside it where its image goes.
void MakeSampleDisc(const fs::path& Disc, const fs::path& Out) {
  WriteFile(Disc / "launcher.kdm", "[Start]\r\nMESSAGE \"hi\"\r\n");
  // Private to its owner on purpose: the trees read back show "-rw-r--r--" for it, which proves
  // that the image opens files to everyone and does not copy the mode as it is.
  fs::permissions(Disc / "launcher.kdm", fs::perms(0600));
  WriteFile(Disc / "Programs" / "hello", "#!/bin/sh\necho hello\n");
  // The one execute bit of the sample disc. hello.exe beside it has none, so the listing shows
  // that the bit comes from the file's mode and not from its name.
  fs::permissions(Disc / "Programs" / "hello", fs::perms(0755));
  WriteFile(Disc / "Programs" / "hello.exe", "MZ");
  // The name has a two-byte UTF-8 letter and is far longer than an 8.3 name, so it reads back
  // whole only through Rock Ridge or Joliet. 5000 bytes need three sectors of 2048, the last one
  // partly filled.
  WriteFile(Disc / "Pictures" / "Deep" / "Caf\xC3\xA9 au lait in the morning light.bmp",
            std::string(5000, 'b'));
  // The target is relative to the link's own folder, Pictures, so it stays inside the disc folder,
  // and a copy of the whole disc made elsewhere links to its own launcher.kdm.
  fs::create_symlink("../launcher.kdm", Disc / "Pictures" / "script link.kdm");
  // Only the folder is made, not the image, so FolderNames on it later shows just what the command
  // wrote there.
  fs::create_directories(Out.parent_path());
}

// googletest makes a new object for each test, so each one starts from a fresh sample disc and may
// change it freely.
class KdmImage : public ::testing::Test {
 protected:
  void SetUp() override { MakeSampleDisc(Disc, Out); }

  // Has to stay the first member: Disc and Out are initialised from its path, and members are
  // initialised in the order of their declaration.
  TScratchFolder Scratch;
  // The label is made from this name when no --label is given: "My Disc" becomes MY_DISC, which
  // several tests look for.
  const fs::path Disc = Scratch.Path() / "My Disc";
  const fs::path Out = Scratch.Path() / "out" / "disc.iso";
};

TEST_F(KdmImage, RockRidgeAndJolietTreesAndFilesReadBack) {
  SKIP_WITHOUT_XORRISO();
  const TKdmResult Made = RunKdm({"image", Disc.string(), Out.string()});
  ASSERT_EQ(Made.ExitCode, 0) << Made.Err;
  // The link counts as a file and the root as a folder: launcher.kdm, hello, hello.exe, the .bmp
  // and the link are 5; the root, Pictures, Deep and Programs are 4.
  EXPECT_NE(Made.Out.find("MY_DISC, 5 files in 4 folders"), std::string::npos) << Made.Out;
  // The image is the only name in its folder, so nothing temporary is left beside it.
  EXPECT_EQ(FolderNames(Out.parent_path()), std::vector<std::string>{"disc.iso"});

  // Linux: the names and modes as the folder had them, readable by everyone, the link a file.
  const std::map<std::string, std::string> RockRidge = {
      {"/", "dr-xr-xr-x"},
      {"/Pictures", "drwxr-xr-x"},
      {"/Pictures/Deep", "drwxr-xr-x"},
      {"/Pictures/Deep/Caf\xC3\xA9 au lait in the morning light.bmp", "-rw-r--r--"},
      {"/Pictures/script link.kdm", "-rw-r--r--"},
      {"/Programs", "drwxr-xr-x"},
      {"/Programs/hello", "-rwxr-xr-x"},
      {"/Programs/hello.exe", "-rw-r--r--"},
      {"/launcher.kdm", "-rw-r--r--"}};
  EXPECT_EQ(ListImage(Out, false), RockRidge);

  // Windows: the same long names, the accent included, in the Joliet tree.
  std::vector<std::string> JolietNames;
  // Only the paths are compared here, since the modes expected above belong to the Rock Ridge
  // tree. Both maps are sorted by path, so the two vectors line up without a sort.
  for (const auto& [Path, Mode] : ListImage(Out, true)) JolietNames.push_back(Path);
  std::vector<std::string> Expected;
  for (const auto& [Path, Mode] : RockRidge) Expected.push_back(Path);
  EXPECT_EQ(JolietNames, Expected);

  const fs::path Extracted = Scratch.Path() / "extracted";
  ASSERT_TRUE(ExtractImage(Out, Extracted));
  auto Files = FolderFiles(Disc);
  // The image holds the link as a file of its own, so it has to come back with the bytes and
  // execute bit of launcher.kdm.
  Files["Pictures/script link.kdm"] = Files["launcher.kdm"];
  EXPECT_EQ(FolderFiles(Extracted), Files);
}

// The longest path that Joliet holds is in the tree Windows reads: the limit counts UTF-16
// units, not bytes.
TEST_F(KdmImage, JolietHoldsAPathAtItsLimit) {
  SKIP_WITHOUT_XORRISO();
  // The accented letter is two bytes but one UTF-16 unit: 1 + 58 + 1 for the slash + 58 = 118
  // units, in 119 bytes. A limit counted in bytes would refuse this path. The refusals below try
  // 59 + 1 + 59 = 119 units.
  const std::string Longest = "\xC3\xA9" + std::string(58, 'd') + "/" + std::string(58, 'f');
  WriteFile(Disc / Longest, "x");
  const TKdmResult Made = RunKdm({"image", Disc.string(), Out.string()});
  ASSERT_EQ(Made.ExitCode, 0) << Made.Err;
  EXPECT_EQ(ListImage(Out, true).count("/" + Longest), 1u);
}

TEST_F(KdmImage, SameFolderAndEpochMakeTheSameBytes) {
  SKIP_WITHOUT_XORRISO();
  // A copy elsewhere: other inodes, other change times; the modification times are kept.
  const fs::path Copy = Scratch.Path() / "copy";
  // copy_symlinks keeps the link a link. Without it the copy would hold a plain file there and the
  // two folders would no longer be the same.
  fs::copy(Disc, Copy, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  // Copying gives files and folders new modification times, so they are set back from the
  // originals. This runs after the whole copy is made, when no further entry is added that would
  // touch a folder's time again.
  for (const auto& Entry : fs::recursive_directory_iterator(Disc)) {
    // last_write_time follows links, so a link would set the time of its target, which the loop
    // reaches by its own path anyway.
    if (Entry.is_symlink()) continue;
    fs::last_write_time(Copy / fs::relative(Entry.path(), Disc), fs::last_write_time(Entry.path()));
  }
  ::setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
  // Both runs need the same --label: without it the labels would come from "My Disc" and "copy"
  // and the images would differ.
  const TKdmResult First = RunKdm({"image", Disc.string(), Out.string(), "--label", "SAME"});
  const fs::path Second = Scratch.Path() / "out" / "second.iso";
  const TKdmResult Again = RunKdm({"image", Copy.string(), Second.string(), "--label", "SAME"});
  ::unsetenv("SOURCE_DATE_EPOCH");
  // Checked only after the variable is unset: a failed ASSERT returns from the test at once and
  // would otherwise leave the epoch set for the tests that follow.
  ASSERT_EQ(First.ExitCode, 0) << First.Err;
  ASSERT_EQ(Again.ExitCode, 0) << Again.Err;
  // Compared inside EXPECT_TRUE, since EXPECT_EQ would print both images in full on a failure.
  EXPECT_TRUE(ReadFile(Out) == ReadFile(Second));
  // The volume carries the epoch, as xorriso reports it.
  const TCommandOutput Info = RunShell("xorriso -indev " + ShellQuoted(Out) + " -pvd_info");
  // 1700000000 seconds after the epoch is 2023-11-14 22:13:20 UTC, written as ISO 9660 does: year,
  // month, day, hour, minute, second and hundredths, without separators.
  EXPECT_NE(Info.Text.find("2023111422132000"), std::string::npos) << Info.Text;
}

TEST_F(KdmImage, AutorunGoesIntoTheImageOnly) {
  SKIP_WITHOUT_XORRISO();
  WriteFile(Disc / "Launcher.exe", "MZ");
  WriteFile(Disc / "Launcher.ico", "ico");
  const TKdmResult Made =
      RunKdm({"image", Disc.string(), Out.string(), "--autorun", "--label", "DEMO"});
  ASSERT_EQ(Made.ExitCode, 0) << Made.Err;
  // The generated file is put into the image alone; the disc folder that the user gave stays as it
  // was.
  EXPECT_FALSE(fs::exists(Disc / "autorun.inf"));
  const fs::path Extracted = Scratch.Path() / "extracted";
  ASSERT_TRUE(ExtractImage(Out, Extracted));
  EXPECT_EQ(ReadFile(Extracted / "autorun.inf"),
            "[autorun]\r\nopen=Launcher.exe\r\nicon=Launcher.ico\r\nlabel=DEMO\r\n"
            "action=Open the menu of DEMO\r\n");

  // The folder's own autorun.inf is the one the image holds.
  WriteFile(Disc / "AUTORUN.INF", "[autorun]\r\nopen=Setup.exe\r\n");
  // Writes over the image of the first run. The name in capitals has to count as the folder's own
  // autorun.inf, because Windows would see the two spellings as one name.
  const TKdmResult Kept = RunKdm({"image", Disc.string(), Out.string(), "--autorun"});
  ASSERT_EQ(Kept.ExitCode, 0) << Kept.Err;
  // A note on the error stream, not a failure: the exit status is still 0.
  EXPECT_NE(Kept.Err.find("note: the image holds the disc folder's own \"AUTORUN.INF\""),
            std::string::npos)
      << Kept.Err;
  // Cleared first, or the autorun.inf of the first extraction would lie among the files of the
  // second.
  fs::remove_all(Extracted);
  ASSERT_TRUE(ExtractImage(Out, Extracted));
  // The names are sorted by byte value and capitals come before small letters, so AUTORUN.INF
  // stands ahead of Launcher.exe and the other names of the disc.
  EXPECT_EQ(FolderNames(Extracted).front(), "AUTORUN.INF");
  EXPECT_EQ(ReadFile(Extracted / "AUTORUN.INF"), "[autorun]\r\nopen=Setup.exe\r\n");
}

// One disc for both systems: each sees its own folder, and what both hold alike is stored once.
TEST(KdmImageBothSystems, EachSystemSeesItsOwnFolder) {
  SKIP_WITHOUT_XORRISO();
  TScratchFolder Scratch;
  const fs::path Linux = Scratch.Path() / "linux";
  const fs::path Windows = Scratch.Path() / "windows";
  // Large enough to outweigh everything else in the image, so that the size of the image tells
  // whether it was stored once or twice.
  const std::string Picture(100000, 'p');
  for (const fs::path& Folder : {Linux, Windows})
    WriteFile(Folder / "pictures" / "back.bmp", Picture);
  // The two scripts share a name but not their bytes, so the image has to hold both and show each
  // system its own.
  WriteFile(Linux / "launcher.kdm", "HELLO=\"\\Programs\\hello\"\r\n");
  WriteFile(Windows / "launcher.kdm", "HELLO=\"\\Programs\\hello.exe\"\r\n");
  WriteFile(Linux / "Launcher", "ELF");
  fs::permissions(Linux / "Launcher", fs::perms(0755));
  WriteFile(Windows / "Launcher.exe", "MZ");
  WriteFile(Windows / "Setup" / "setup.exe", "MZ");
  const fs::path Image = Scratch.Path() / "both.iso";
  // The folder in the usual place is the one Linux sees; --windows-folder gives the other.
  const TKdmResult Made = RunKdm({"image", Linux.string(), Image.string(), "--windows-folder",
                                  Windows.string(), "--autorun", "--label", "BOTH"});
  ASSERT_EQ(Made.ExitCode, 0) << Made.Err;
  // The picture both hold is stored once.
  EXPECT_LT(fs::file_size(Image), 2 * Picture.size());

  // The generated autorun.inf shows up in this tree too, read-only for everyone, while
  // Launcher.exe and Setup stay out of it.
  const std::map<std::string, std::string> RockRidge = {{"/", "dr-xr-xr-x"},
                                                        {"/Launcher", "-rwxr-xr-x"},
                                                        {"/autorun.inf", "-r--r--r--"},
                                                        {"/launcher.kdm", "-rw-r--r--"},
                                                        {"/pictures", "drwxr-xr-x"},
                                                        {"/pictures/back.bmp", "-rw-r--r--"}};
  EXPECT_EQ(ListImage(Image, false), RockRidge);
  std::vector<std::string> Joliet;
  for (const auto& [Path, Mode] : ListImage(Image, true)) Joliet.push_back(Path);
  // The script is expected as Launcher.kdm here, with a capital, although the Windows folder
  // spells it launcher.kdm; the Linux tree above keeps the small letter.
  EXPECT_EQ(Joliet, (std::vector<std::string>{"/", "/Launcher.exe", "/Launcher.kdm", "/Setup",
                                              "/Setup/setup.exe", "/autorun.inf", "/pictures",
                                              "/pictures/back.bmp"}));

  const fs::path LinuxSees = Scratch.Path() / "linux-sees";
  ASSERT_TRUE(ExtractImage(Image, LinuxSees));
  // Generated for the image, so the Linux folder has no file to compare it with.
  fs::remove(LinuxSees / "autorun.inf");
  EXPECT_EQ(FolderFiles(LinuxSees), FolderFiles(Linux));
  const fs::path WindowsSees = Scratch.Path() / "windows-sees";
  // ExtractImage reads the Rock Ridge tree, so the Joliet tree needs its own command, with the
  // same option that ListImage uses for it.
  ASSERT_TRUE(RunShell("osirrox -read_fs norock -indev " + ShellQuoted(Image) + " -extract / " +
                       ShellQuoted(WindowsSees))
                  .Succeeded);
  EXPECT_EQ(ReadFile(WindowsSees / "Launcher.kdm"), ReadFile(Windows / "launcher.kdm"));
  // The first two lines are 11 + 19 = 30 bytes with their line ends; the lines after them are not
  // compared here.
  EXPECT_EQ(ReadFile(WindowsSees / "autorun.inf").substr(0, 30),
            "[autorun]\r\nopen=Launcher.exe\r\n");
  EXPECT_EQ(ReadFile(WindowsSees / "Setup" / "setup.exe"), "MZ");
  EXPECT_EQ(ReadFile(WindowsSees / "pictures" / "back.bmp"), Picture);

  // A name that is a file for one system and a folder for the other cannot be both.
  WriteFile(Windows / "Launcher" / "x.txt", "");
  const TKdmResult Refused =
      RunKdm({"image", Linux.string(), Image.string(), "--windows-folder", Windows.string()});
  EXPECT_EQ(Refused.ExitCode, 1);
  EXPECT_NE(Refused.Err.find("\"Launcher\" is a file in the Linux folder and a folder in the "
                             "Windows folder"),
            std::string::npos)
      << Refused.Err;
}

// A change to the disc folder that makes it refused, and what the message must name.
struct TRefusal {
  const char* What;
  // A plain function pointer, so the lambdas below cannot capture anything and get both folders as
  // arguments. Scratch is the parent of Disc: a file put there exists but lies outside the disc.
  void (*Spoil)(const fs::path& Disc, const fs::path& Scratch);
  std::vector<std::string> Arguments;  // after FOLDER OUT
  // Each of these texts has to occur somewhere in the error output; a case may name several parts
  // of one message.
  std::vector<std::string> Named;
};

TEST(KdmImageRefusals, RefuseWithAMessageAndLeaveNoImage) {
  const std::vector<TRefusal> Refusals = {
      {"names differing in case only",
       [](const fs::path& D, const fs::path&) { WriteFile(D / "Programs" / "HELLO", "x"); },
       {},
       {"\"Programs/HELLO\" and \"Programs/hello\" are one name on Windows"}},
      {"accented names differing in case only",
       [](const fs::path& D, const fs::path&) {
         // The two names differ only in é and É, so a comparison that folds ASCII letters alone
         // would let both pass.
         WriteFile(D / "Caf\xC3\xA9", "");
         WriteFile(D / "CAF\xC3\x89", "");
       },
       {},
       {"\"CAF\xC3\x89\" and \"Caf\xC3\xA9\" are one name on Windows"}},
      {"a name past Joliet's 64 characters",
       [](const fs::path& D, const fs::path&) { WriteFile(D / (std::string(65, 'n') + ""), ""); },
       {},
       {std::string(65, 'n'), "longer than the 64 characters of a Joliet name"}},
      {"a path past Joliet's 118 characters",
       [](const fs::path& D, const fs::path&) {
         // 59 + 1 + 59 = 119 units, one past the limit, while each name alone is well below 64. It
         // is the path that is refused, not a name.
         WriteFile(D / std::string(59, 'p') / std::string(59, 'f'), "");
       },
       {},
       {"\"" + std::string(59, 'p') + "/" + std::string(59, 'f') + "\" is longer than the 118"}},
      {"a name Windows cannot hold",
       [](const fs::path& D, const fs::path&) { WriteFile(D / "a:b.txt", ""); },
       {},
       {"\"a:b.txt\"", "Windows does not allow"}},
      {"a link leading out of the folder",
       [](const fs::path& D, const fs::path& S) {
         // The target exists, so the link is refused for where it leads; the dangling link is a
         // case of its own.
         WriteFile(S / "outside.txt", "x");
         fs::create_symlink(S / "outside.txt", D / "out.txt");
       },
       {},
       {"\"out.txt\" leads out of the disc folder"}},
      {"a dangling link",
       [](const fs::path& D, const fs::path&) { fs::create_symlink("gone.txt", D / "lost.txt"); },
       {},
       {"\"lost.txt\" leads to nothing"}},
      {"a link to a folder that holds it",
       [](const fs::path& D, const fs::path&) {
         // From Programs, ".." is the disc folder, which holds this very link. Following it would
         // find Programs/up inside Programs/up without end.
         fs::create_directory_symlink("..", D / "Programs" / "up");
       },
       {},
       {"\"Programs/up\" leads to a folder that holds it"}},
      {"a pipe",
       [](const fs::path& D, const fs::path&) { ::mkfifo((D / "pipe").c_str(), 0644); },
       {},
       {"\"pipe\" is a special file"}},
      {"a file past one extent",
       [](const fs::path& D, const fs::path&) {
         // resize_file needs a file that exists. 0x100000000 is 4294967296, one more than a 32-bit
         // size can hold.
         WriteFile(D / "big.bin", "");
         fs::resize_file(D / "big.bin", 0x100000000u);  // sparse: takes no room
       },
       {},
       {"\"big.bin\" has 4294967296 bytes"}},
      {"a label ISO 9660 cannot hold",
       [](const fs::path&, const fs::path&) {},
       {"--label", "My Disc"},
       {"The label \"My Disc\" may hold only A-Z, 0-9 and '_'"}},
      {"--autorun without a launcher",
       [](const fs::path&, const fs::path&) {},
       {"--autorun"},
       {"has no .exe at its root"}},
      {"--autorun with several programs and no Launcher.exe",
       [](const fs::path& D, const fs::path&) {
         WriteFile(D / "Setup.exe", "");
         WriteFile(D / "Menu.exe", "");
       },
       {"--autorun"},
       {"several programs (\"Menu.exe\", \"Setup.exe\") and none is Launcher.exe"}},
  };
  for (const TRefusal& Refusal : Refusals) {
    SCOPED_TRACE(Refusal.What);
    // A fresh folder for each case, so what one Spoil does cannot cause the refusal of the next.
    TScratchFolder Scratch;
    const fs::path Disc = Scratch.Path() / "My Disc";
    const fs::path Out = Scratch.Path() / "out" / "disc.iso";
    MakeSampleDisc(Disc, Out);
    // Runs after the sample disc is made, since some cases build on it: HELLO needs the hello
    // already in Programs.
    Refusal.Spoil(Disc, Scratch.Path());
    // An image from an earlier run: a refusal has to leave these bytes alone, not merely avoid
    // writing a new image.
    WriteFile(Out, "old image");
    std::vector<std::string> Arguments = {"image", Disc.string(), Out.string()};
    Arguments.insert(Arguments.end(), Refusal.Arguments.begin(), Refusal.Arguments.end());
    const TKdmResult Refused = RunKdm(Arguments);
    EXPECT_EQ(Refused.ExitCode, 1);
    for (const std::string& Text : Refusal.Named) {
      EXPECT_NE(Refused.Err.find(Text), std::string::npos) << Refused.Err;
    }
    EXPECT_EQ(ReadFile(Out), "old image");
    EXPECT_EQ(FolderNames(Out.parent_path()), std::vector<std::string>{"disc.iso"});
  }
}

TEST_F(KdmImage, RefusesFoldersAndOutputsThatCannotBe) {
  const fs::path NotAFolder = Scratch.Path() / "file.txt";
  WriteFile(NotAFolder, "x");
  struct TCase {
    fs::path Folder;
    fs::path Output;
    std::string Named;
  };
  // A missing disc folder, an output below a plain file, and an output that would become part of
  // the disc it is made from.
  const std::vector<TCase> Cases = {
      {Scratch.Path() / "missing", Out,
       "The disc folder \"" + (Scratch.Path() / "missing").string() + "\" does not exist"},
      {Disc, NotAFolder / "disc.iso",
       "Cannot write file \"" + (NotAFolder / "disc.iso").string() + "\": Not a directory"},
      {Disc, Disc / "Programs" / "disc.iso", "would be inside the disc folder"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Named);
    const TKdmResult Refused = RunKdm({"image", Case.Folder.string(), Case.Output.string()});
    EXPECT_EQ(Refused.ExitCode, 1);
    EXPECT_NE(Refused.Err.find(Case.Named), std::string::npos) << Refused.Err;
    // For the output below file.txt, exists() answers false and does not throw, as a path through
    // a plain file counts as not found.
    EXPECT_FALSE(fs::exists(Case.Output));
  }
  // The last case points into Programs, so this shows that not even a temporary file was written
  // there.
  EXPECT_EQ(FolderNames(Disc / "Programs"), (std::vector<std::string>{"hello", "hello.exe"}));
}

TEST(KdmImageCommand, HelpAndUsage) {
  const TKdmResult Help = RunKdm({"image", "--help"});
  EXPECT_EQ(Help.ExitCode, 0);
  EXPECT_NE(Help.Out.find("Exit status: 0 when the image is written, 1 when"), std::string::npos)
      << Help.Out;
  // Status 2 is for a wrong command line, here a missing OUT; a folder that is refused gives 1.
  EXPECT_EQ(RunKdm({"image", "folder-only"}).ExitCode, 2);
  EXPECT_EQ(RunKdm({"autorun"}).ExitCode, 2);
}

// The entry point that other tests call in-process, with its progress reports.
TEST_F(KdmImage, MakeDiscImageReportsProgressToTheEnd) {
  std::uint64_t LastWritten = 0;
  std::uint64_t LastTotal = 0;
  tools::TDiscImageOptions Options;
  // The count of written bytes may stay the same between two calls but never fall.
  Options.Progress = [&](std::uint64_t Written, std::uint64_t Total) {
    EXPECT_GE(Written, LastWritten);
    LastWritten = Written;
    LastTotal = Total;
  };
  const tools::TDiscImageOutcome Outcome = tools::MakeDiscImage(Disc, Out, Options);
  ASSERT_TRUE(Outcome.Made()) << Outcome.Error;
  EXPECT_EQ(Outcome.Label, "MY_DISC");
  // The last report has to reach the total. Had Progress never been called, both would still be 0
  // and the comparison of LastTotal with the image's size below would fail.
  EXPECT_EQ(LastWritten, LastTotal);
  EXPECT_EQ(fs::file_size(Out), Outcome.Bytes);
  EXPECT_EQ(Outcome.Bytes, LastTotal);
}

TEST(KdmImageDemoDisc, ReadsBackFileForFile) {
  SKIP_WITHOUT_XORRISO();
  TScratchFolder Scratch;
  const fs::path Image = Scratch.Path() / "demo.iso";
  const TKdmResult Made = RunKdm({"image", DEMO_DISC_DIR, Image.string()});
  ASSERT_EQ(Made.ExitCode, 0) << Made.Err;
  const fs::path Extracted = Scratch.Path() / "extracted";
  ASSERT_TRUE(ExtractImage(Image, Extracted));
  EXPECT_EQ(FolderFiles(Extracted), FolderFiles(DEMO_DISC_DIR));
  // at() throws when the path is missing, which fails the test too. The launcher of the demo disc
  // has to stay executable for Linux.
  EXPECT_EQ(ListImage(Image, false).at("/Launcher"), "-rwxr-xr-x");
}

}  // namespace
}  // namespace launcher::testing
