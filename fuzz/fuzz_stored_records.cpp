// The storage file (Zelk_Run.ini) as a hostile machine may leave it: its installation records
// (section "Apps") and stored values (section "Storage") are read by a menu script run on the
// headless platform, as `kdm run --ini` runs it. The script takes its disc number and two values
// from the file, asks whether two entries are installed and launches them, so remembered paths are
// followed to programs (relative ones too), searched for again when they do not hold, and
// records and values are written back into the same file.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "backends/headless/headless_platform.h"
#include "main/launcher_main.h"

#include "fuzz_temp_file.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* Script =
    "[Start]\r\n"
    "CDNumber=\"CD1\"\r\n"
    "LOADFROMINI \"Disc\",CDNumber\r\n"
    "NEWAPPLICATION APP\r\n"
    "APP.UNIQUEFILENAME=\"app.id\"\r\n"
    "APP.UNIQUENUMBER=\"12\"\r\n"
    "APP.FILETORUN=\"app.exe\"\r\n"
    "APP.INSTALLERFILENAME=\"setup\\install.exe\"\r\n"
    "NEWAPPLICATION TOOL\r\n"
    "TOOL.UNIQUEFILENAME=\"app.id\"\r\n"
    "TOOL.UNIQUENUMBER=\"7\"\r\n"
    "TOOL.FILETORUN=\"..\\Found\\tools\\run.exe\"\r\n"
    "TOOL.INSTALLERFILENAME=\"setup\\install.exe\"\r\n"
    "VISITS=0\r\n"
    "NAME=\"\"\r\n"
    "LOADFROMINI \"Visits\",VISITS\r\n"
    "LOADFROMINI \"Name\",NAME\r\n"
    "IF APP.INSTALLED=1 THEN\r\n"
    "MESSAGE NAME\r\n"
    "ENDIF\r\n"
    "IF TOOL.INSTALLED=0 THEN\r\n"
    "MESSAGE \"no tool\"\r\n"
    "ENDIF\r\n"
    "SAVETOINI \"Visits\",VISITS\r\n"
    "SAVETOINI \"Name\",NAME\r\n"
    "APP.LAUNCH\r\n"
    "TOOL.LAUNCH\r\n";

void WriteFile(const fs::path& Path, const std::string& Bytes) {
  fs::create_directories(Path.parent_path());
  std::ofstream(Path, std::ios::binary) << Bytes;
}

// The machine, made once for the whole run of the fuzzer and removed when it exits: the disc
// D: with the script and an installer, and C: with an installed copy in C:\Found, which is
// also the folder of programs that a search walks.
struct TMachine {
  fs::path Root;
  ~TMachine() {
    std::error_code Ignored;
    fs::remove_all(Root.parent_path(), Ignored);
  }
};
const fs::path& Machine() {
  static const TMachine Made{[] {
    // Every run rewrites the storage file, and each write is synced to its disk: on a memory
    // file system where there is one, so that the disk does not set the pace.
    std::error_code Error;
    const fs::path Memory = "/dev/shm";
    const fs::path Root = fs::is_directory(Memory, Error)
                              ? MakeFuzzTempFile("fuzz-records", "machine", Memory)
                              : MakeFuzzTempFile("fuzz-records", "machine");
    WriteFile(Root / "D" / "launcher.kdm", Script);
    WriteFile(Root / "D" / "setup" / "install.exe", "");
    WriteFile(Root / "C" / "Found" / "app.id", "");
    WriteFile(Root / "C" / "Found" / "app.exe", "");
    WriteFile(Root / "C" / "Found" / "tools" / "run.exe", "");
    return Root;
  }()};
  return Made.Root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const fs::path Ini = Machine() / "Zelk_Run.ini";
  std::error_code Ignored;
  fs::remove(fs::path(Ini.string() + ".lock"), Ignored);
  WriteFile(Ini, std::string(reinterpret_cast<const char*>(Data), Size));
  using namespace launcher::backends;
  headless::THeadlessOptions Options;
  Options.Drives.Add('C', Machine() / "C", posix::TDriveKind::Fixed);
  Options.Drives.Add('D', Machine() / "D", posix::TDriveKind::CdRom);
  Options.SpecialFolders[15] = "C:\\Found";  // the folder of programs
  Options.IniFile = Ini;
  // The script has run and launched both entries by then.
  Options.UntilMs = 300;
  std::ostringstream Transcript;
  headless::THeadlessPlatform Platform(std::move(Options), Transcript);
  launcher::main::RunLauncher(Platform);
  return 0;
}
