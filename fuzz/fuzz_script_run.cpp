// A menu script, run headless as `kdm run` runs it for two seconds of virtual time, on a disc
// folder with a picture, a shape, a compound file and a second script to reach, with a few
// clicks. fuzz_script_run.dict holds the words of the language.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "shapes/region_data.h"
#include "shapes/region_payload.h"
#include "tools/kdm/kdm_main.h"

namespace {

namespace fs = std::filesystem;
using namespace launcher;

void Put16(std::string& Out, std::uint32_t Value) {
  for (int I = 0; I < 2; ++I) Out += static_cast<char>((Value >> (8 * I)) & 0xFF);
}
void Put32(std::string& Out, std::uint32_t Value) {
  for (int I = 0; I < 4; ++I) Out += static_cast<char>((Value >> (8 * I)) & 0xFF);
}

// A 4 x 4 24-bit bitmap: white with a red top-left pixel.
std::string SmallBitmap() {
  std::string Pixels;
  for (int Y = 0; Y < 4; ++Y) {
    for (int X = 0; X < 4; ++X)
      Pixels += (X == 0 && Y == 3) ? std::string("\0\0\xFF", 3) : std::string("\xFF\xFF\xFF", 3);
  }
  std::string Out = "BM";
  Put32(Out, static_cast<std::uint32_t>(54 + Pixels.size()));
  Put32(Out, 0);
  Put32(Out, 54);
  Put32(Out, 40);
  Put32(Out, 4);
  Put32(Out, 4);
  Put16(Out, 1);
  Put16(Out, 24);
  for (int I = 0; I < 6; ++I) Put32(Out, 0);
  return Out + Pixels;
}

std::string SmallShape() {
  const std::vector<std::uint8_t> Payload =
      shapes::MakeRegionPayload({pictures::TRect{0, 0, 40, 30}, pictures::TRect{5, 30, 35, 40}});
  shapes::TRegionData Region;
  Region.LoadFromStream([&] {
    std::vector<std::uint8_t> Record;
    const auto N = static_cast<std::uint32_t>(Payload.size());
    for (int I = 0; I < 4; ++I) Record.push_back(static_cast<std::uint8_t>(N >> (8 * I)));
    Record.push_back(shapes::RegionChecksum(Payload));
    Record.insert(Record.end(), Payload.begin(), Payload.end());
    return Record;
  }());
  const std::vector<std::uint8_t> Saved = Region.SaveToStream();
  return {Saved.begin(), Saved.end()};
}

void AddEntry(std::string& Container, const std::string& Name, const std::string& Bytes) {
  Put32(Container, static_cast<std::uint32_t>(Name.size()));
  Container += Name;
  Put32(Container, static_cast<std::uint32_t>(Bytes.size()));
  Container += Bytes;
}

void WriteFile(const fs::path& Path, const std::string& Bytes) {
  std::ofstream(Path, std::ios::binary) << Bytes;
}

// A folder removed when the fuzzer exits.
struct TTemporaryFolder {
  fs::path Path;
  ~TTemporaryFolder() {
    std::error_code Ignored;
    fs::remove_all(Path, Ignored);
  }
};

// The disc, made once for the whole run of the fuzzer.
const fs::path& Disc() {
  static const TTemporaryFolder Folder{[] {
    std::string Pattern = (fs::temp_directory_path() / "launcher-fuzz-XXXXXX").string();
    const fs::path Made = ::mkdtemp(Pattern.data());
    fs::create_directories(Made / "disc" / "Programs");
    const fs::path Root = Made / "disc";
    const std::string Bitmap = SmallBitmap();
    const std::string Shape = SmallShape();
    WriteFile(Root / "pic.bmp", Bitmap);
    WriteFile(Root / "shape.rgn", Shape);
    std::string Container;
    AddEntry(Container, "pic.bmp", Bitmap);
    AddEntry(Container, "shape.rgn", Shape);
    AddEntry(Container, "next.kdm", "[Start]\r\nMESSAGE \"inside\"\r\n");
    WriteFile(Root / "pics.dat", Container);
    WriteFile(Root / "other.kdm", "[Start]\r\nMESSAGE \"other\"\r\n");
    WriteFile(Root / "Programs" / "hello", "#!/bin/sh\n");
    WriteFile(Root / "DiscID.txt", "FUZZ-DISC\r\n");
    // Pointer input over a small screen, so that mouse and click handlers run too.
    WriteFile(Made / "events.txt",
              "300 move 20 20\n400 click 20 20\n700 move 100 75\n800 click 100 75\n"
              "1100 down 5 5\n1150 move 30 40\n1200 up 30 40\n1500 click 100 75 right\n");
    return Made;
  }()};
  return Folder.Path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const fs::path Root = Disc() / "disc";
  const fs::path Ini = Disc() / "Zelk_Run.ini";
  WriteFile(Root / "launcher.kdm", std::string(reinterpret_cast<const char*>(Data), Size));
  // Every run starts from an empty storage file, so that runs do not depend on each other.
  std::error_code Ignored;
  fs::remove(Ini, Ignored);
  fs::remove(fs::path(Ini.string() + ".lock"), Ignored);
  std::ostringstream Out;
  std::ostringstream Err;
  const int Code = tools::KdmMain(
      {"run", "--drive", "D=" + Root.string() + ",cdrom", "--until", "2000", "--ini", Ini.string(),
       "--screen", "200x150", "--events", (Disc() / "events.txt").string()},
      Out, Err);
  // The options and the script are good: 0 is a clean run and 1 one that showed error boxes
  // or reports, as any script may; anything else is a fault of the run.
  if (Code != 0 && Code != 1) std::abort();
  return 0;
}
