// `kdm pack` and `kdm list`: compound files made from host files, listed, and read back the
// way the launcher reads them.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "backends/posix/posix_file_system.h"
#include "scripts/kdm_runner.h"
#include "support/compound_file.h"
#include "support/compound_reader.h"
#include "tools/kdm/folder_files.h"

namespace launcher::testing {
namespace {

namespace fs = std::filesystem;
using namespace folder_files;

// An entry as the launcher reads it, with the scratch folder as drive D:.
std::string ReadEntry(const fs::path& Folder, const std::string& Container,
                      const std::string& Entry) {
  backends::posix::TDriveTable Drives;
  Drives.Add('D', Folder, backends::posix::TDriveKind::CdRom);
  backends::posix::TPosixFileSystem Files(Drives, "D:\\");
  support::TCompoundReaderStream Stream(Files, Container, Entry);
  const std::vector<std::uint8_t> Bytes = Stream.ReadAll();
  return {Bytes.begin(), Bytes.end()};
}

TEST(KdmPack, PacksListsAndReadsBack) {
  TScratchFolder Folder;
  const fs::path In = Folder.Path() / "in";
  const std::string Logo(300, '\xD8');
  WriteFile(In / "logo.jpg", Logo);
  // The length is given because the text holds a zero byte, at which a plain literal would end
  // after "BM".
  WriteFile(In / "art" / "Back.BMP", std::string("BM\0\x01", 4));
  WriteFile(In / "caf\xC3\xA9.txt", "");  // "café.txt": stored as Windows-1252
  WriteFile(In / "menu.bmp", "menu");
  const fs::path Out = Folder.Path() / "pics.dat";

  // A plain path is stored under its file name alone, so art/Back.BMP becomes Back.BMP. NAME=FILE
  // stores the file under the name before the '=', here one with folders.
  const TKdmResult Pack =
      RunKdm({"pack", Out.string(), (In / "logo.jpg").string(), (In / "art" / "Back.BMP").string(),
              (In / "caf\xC3\xA9.txt").string(),
              "menus\\main\\M\xC3\xA9nu.bmp=" + (In / "menu.bmp").string()});
  ASSERT_EQ(Pack.ExitCode, 0) << Pack.Err;
  EXPECT_EQ(Pack.Err, "");
  // Each entry costs 8 bytes besides its name and data: 4 x 8 = 32, names of 8 + 8 + 8 + 19 = 43
  // and data of 308 make 383. With the names in UTF-8 each é would add a byte, 385 in all.
  EXPECT_EQ(Pack.Out, Out.string() + ": 4 entries, 383 bytes\n");
  EXPECT_EQ(static_cast<std::int64_t>(fs::file_size(Out)), 383);

  const TKdmResult List = RunKdm({"list", Out.string()});
  ASSERT_EQ(List.ExitCode, 0) << List.Err;
  // The entries come in the order they were given, not sorted, and their names are turned back
  // into UTF-8.
  EXPECT_EQ(List.Out,
            "     300  logo.jpg\n"
            "       4  Back.BMP\n"
            "       0  caf\xC3\xA9.txt\n"
            "       4  menus\\main\\M\xC3\xA9nu.bmp\n"
            "     308  total, 4 entries\n");

  // The container and the entry are both found whatever the case of their names. The entry names
  // asked for below are in Windows-1252, where é is the single byte E9 and its capital form is not
  // needed for a match.
  EXPECT_EQ(ReadEntry(Folder.Path(), "D:\\PICS.DAT", "LOGO.JPG"), Logo);
  EXPECT_EQ(ReadEntry(Folder.Path(), "pics.dat", "back.bmp"), std::string("BM\0\x01", 4));
  EXPECT_EQ(ReadEntry(Folder.Path(), "pics.dat", "caf\xE9.txt"), "");
  EXPECT_EQ(ReadEntry(Folder.Path(), "pics.dat", "MENUS\\MAIN\\M\xE9NU.BMP"), "menu");

  // Made with the permissions of any new file, and nothing else left beside it.
  WriteFile(Folder.Path() / "plain", "");
  // plain is made by the same process under the same umask, so it shows what a new file gets here.
  // A temporary file with private permissions, renamed into place, would differ.
  EXPECT_EQ(fs::status(Out).permissions(), fs::status(Folder.Path() / "plain").permissions());
  EXPECT_EQ(FolderNames(Folder.Path()), (std::vector<std::string>{"in", "pics.dat", "plain"}));
}

TEST(KdmPack, RefusesContainersThatCannotWork) {
  TScratchFolder Folder;
  const fs::path In = Folder.Path() / "in";
  WriteFile(In / "a.txt", "a");
  WriteFile(In / "\xE4\xB8\xAD.txt", "");  // no Windows-1252 form
  const fs::path Huge = In / "huge.bin";
  // Has to exist before it can be resized. The 16 bytes in the sum below are the 8 letters of
  // "huge.bin" and the 8 bytes that go with each entry.
  WriteFile(Huge, "");
  // Sparse; with its header of 8 + 8 bytes one byte more than a container holds.
  fs::resize_file(Huge, std::uintmax_t{2147483647} - 8 - 8 + 1);
  const std::string A = (In / "a.txt").string();
  const std::string Out = (Folder.Path() / "out.dat").string();

  struct TCase {
    std::vector<std::string> Files;
    std::string Err;
  };
  // The first case clashes only when case is ignored, as the launcher looks entries up. The path
  // made with an empty last part ends in a slash, so it has no file name to take as the entry
  // name.
  const TCase Cases[] = {
      {{A, "A.TXT=" + A},
       "The entry name \"A.TXT\" is given twice (first as \"a.txt\"); the later entry could never "
       "be found"},
      {{(In / "\xE4\xB8\xAD.txt").string()},
       "The entry name \"\xE4\xB8\xAD.txt\" cannot be written in Windows-1252"},
      {{"=" + A}, "\"=" + A + "\" gives no entry name; name it as NAME=FILE"},
      {{(In / "").string()},
       "\"" + (In / "").string() +
           "\" gives no entry name; name it as "
           "NAME=FILE"},
      {{"huge.bin=" + Huge.string()},
       "With \"" + Huge.string() +
           "\" the container would pass the 2147483647 bytes that a compound file can hold"},
  };
  for (const TCase& Case : Cases) {
    std::vector<std::string> Arguments = {"pack", Out};
    Arguments.insert(Arguments.end(), Case.Files.begin(), Case.Files.end());
    const TKdmResult Result = RunKdm(Arguments);
    // These are faults of the command line, hence 2; files that cannot be read or written give 1
    // in the test of failures below.
    EXPECT_EQ(Result.ExitCode, 2) << Case.Err;
    EXPECT_EQ(Result.Err, "kdm pack: " + Case.Err + "\n");
    EXPECT_FALSE(fs::exists(Out)) << Case.Err;
  }
}

TEST(KdmPack, RefusesToWriteOverOneOfItsFiles) {
  TScratchFolder Folder;
  const fs::path A = Folder.Path() / "a.bmp";
  WriteFile(A, "picture");
  // The same path is OUT and the only input. Writing OUT would destroy the picture, so its bytes
  // are read again at the end.
  const TKdmResult Result = RunKdm({"pack", A.string(), A.string()});
  EXPECT_EQ(Result.ExitCode, 2);
  EXPECT_EQ(Result.Err,
            "kdm pack: \"" + A.string() + "\" is one of the files to pack; name another OUT\n");
  std::ifstream In(A, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(In), {}), "picture");
}

TEST(KdmPack, AFailureLeavesTheOldContainerWhole) {
  TScratchFolder Folder;
  const fs::path Out = Folder.Path() / "pics.dat";
  WriteFile(Out, "old container");
  WriteFile(Folder.Path() / "a.txt", "a");
  const std::string A = (Folder.Path() / "a.txt").string();
  const std::string Missing = (Folder.Path() / "missing.txt").string();

  struct TCase {
    std::vector<std::string> Arguments;
    std::string Err;
  };
  // The inputs fail at different moments: two cannot be opened, one turns out longer than its size
  // said, and in the last case OUT's own folder does not exist. a.txt comes first in each, so a
  // good file is never the reason.
  const TCase Cases[] = {
      {{"pack", Out.string(), A, Missing}, "Cannot open file \"" + Missing + "\""},
      {{"pack", Out.string(), A, Folder.Path().string()},
       "Cannot open file \"" + Folder.Path().string() + "\""},
      // Reports size 0 but holds text: it fails after the new container is begun.
      {{"pack", Out.string(), A, "status=/proc/self/status"},
       "File \"/proc/self/status\" changed while it was packed"},
      {{"pack", (Folder.Path() / "no" / "such" / "x.dat").string(), A},
       "Cannot write file \"" + (Folder.Path() / "no" / "such" / "x.dat").string() + "\""},
  };
  for (const TCase& Case : Cases) {
    const TKdmResult Result = RunKdm(Case.Arguments);
    EXPECT_EQ(Result.ExitCode, 1) << Case.Err;
    EXPECT_EQ(Result.Err, "kdm pack: " + Case.Err + "\n");
    // Checked after each case, since all of them share one folder: the old container keeps its
    // bytes and no half-written file stays beside it.
    EXPECT_EQ(ReadFile(Out), "old container");
    EXPECT_EQ(FolderNames(Folder.Path()), (std::vector<std::string>{"a.txt", "pics.dat"}));
  }
}

TEST(KdmList, AMalformedContainerListsWhatCameBefore) {
  TScratchFolder Folder;
  const fs::path Container = Folder.Path() / "bad.dat";
  {
    // The block closes the stream, so all bytes are in the file before the command reads it.
    std::ofstream Out(Container, std::ios::binary);
    // The first name holds a line break and an escape sequence, which would split the listing or
    // clear the terminal if printed as they are.
    const std::vector<support::TCompoundEntry> Entries = {{"line\nbreak\x1B[2J", {'x'}},
                                                          {"ok", {}}};
    support::WriteCompoundFile(Out, Entries);
    // A third entry by hand: name length 3 in little-endian order, the name, then F0 FF FF FF,
    // which is -16 as a signed 32-bit number. The length 11 keeps the zero bytes.
    Out << std::string("\x03\0\0\0bad\xF0\xFF\xFF\xFF", 11);  // data size -16
  }
  const TKdmResult Result = RunKdm({"list", Container.string()});
  EXPECT_EQ(Result.ExitCode, 1);
  // Control characters are shown as \x and two digits. The total line is missing because the
  // listing stopped at the bad entry.
  EXPECT_EQ(Result.Out,
            "       1  line\\x0Abreak\\x1B[2J\n"
            "       0  ok\n");
  // The offset is where the bad entry starts: 8 + 14 + 1 = 23 bytes for the first entry and 8 + 2
  // + 0 = 10 for the second make 33.
  EXPECT_EQ(Result.Err, "kdm list: " + Container.string() +
                            ": the entry at offset 33 has a negative data size (-16)\n");

  const std::string Missing = (Folder.Path() / "missing.dat").string();
  const TKdmResult NoFile = RunKdm({"list", Missing});
  EXPECT_EQ(NoFile.ExitCode, 1);
  EXPECT_EQ(NoFile.Out, "");
  EXPECT_EQ(NoFile.Err, "kdm list: Cannot open file \"" + Missing + "\"\n");

  // An empty file is a container without entries.
  std::ofstream(Folder.Path() / "empty.dat").close();
  const TKdmResult Empty = RunKdm({"list", (Folder.Path() / "empty.dat").string()});
  EXPECT_EQ(Empty.ExitCode, 0);
  EXPECT_EQ(Empty.Out, "       0  total, 0 entries\n");
}

TEST(KdmPack, NeedsAContainerAndFiles) {
  // No operands at all, an OUT without files, a list without a container, and a list with one
  // operand too many.
  for (const std::vector<std::string>& Arguments :
       {std::vector<std::string>{"pack"}, {"pack", "out.dat"}, {"list"}, {"list", "a", "b"}}) {
    const TKdmResult Result = RunKdm(Arguments);
    EXPECT_EQ(Result.ExitCode, 2) << Arguments.size();
    EXPECT_FALSE(Result.Err.empty());
  }
}

}  // namespace
}  // namespace launcher::testing
