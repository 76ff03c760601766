// Maps Windows paths from the input onto a small drive table of temporary folders, as the
// headless and Linux file systems do for every path a script names. The input's first line is
// made the current directory; the rest is the path. Whatever the path, the host path it maps to
// must stay inside its drive's folder.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "backends/posix/drive_table.h"
#include "backends/posix/posix_file_system.h"
#include "backends/posix/windows_path.h"

namespace fs = std::filesystem;
using namespace launcher::backends::posix;

namespace {

struct TTree {
  fs::path Root;
  TDriveTable Drives;
};

void Touch(const fs::path& File) {
  fs::create_directories(File.parent_path());
  std::ofstream(File) << "x";
}

// C: and D: with a few names in mixed case, E: without a medium, and a file beside the drive
// folders that no path may reach.
const TTree& Tree() {
  static const TTree Made = [] {
    std::string Folder = (fs::temp_directory_path() / "fuzz-paths-XXXXXX").string();
    if (::mkdtemp(Folder.data()) == nullptr) std::abort();
    TTree Tree{Folder, {}};
    Touch(Tree.Root / "C" / "Program Files" / "App" / "App.exe");
    Touch(Tree.Root / "C" / "readme.txt");
    Touch(Tree.Root / "C" / "DATA" / "Sub" / "file.dat");
    Touch(Tree.Root / "D" / "disc" / "launcher.kdm");
    Touch(Tree.Root / "D" / "Setup.EXE");
    Touch(Tree.Root / "outside" / "secret.txt");
    Tree.Drives.Add('C', Tree.Root / "C", launcher::platform::TDriveKind::Fixed);
    Tree.Drives.Add('D', Tree.Root / "D", launcher::platform::TDriveKind::CdRom);
    Tree.Drives.Add('E', fs::path(), launcher::platform::TDriveKind::CdRom);
    return Tree;
  }();
  return Made;
}

bool Inside(const fs::path& Host, const fs::path& Folder) {
  const fs::path Relative = Host.lexically_normal().lexically_relative(Folder);
  if (Relative.empty()) return false;
  for (const fs::path& Part : Relative) {
    if (Part == "..") return false;
  }
  return true;
}

void CheckResolved(const TWindowsPath& Path) {
  if (Path.Drive < 'A' || Path.Drive > 'Z') std::abort();
  for (const std::string& Name : Path.Components) {
    if (Name.empty() || Name == "." || Name == ".." ||
        Name.find_first_of(std::string_view("\\/:\0", 4)) != std::string::npos) {
      std::abort();
    }
  }
  // The normal form names the same path again.
  const auto Again = ResolveWindowsPath(Path.ToString(), TWindowsPath{});
  if (!Again || Again->Drive != Path.Drive || Again->Components != Path.Components) std::abort();
}

void CheckMapped(const TPosixFileSystem& Files, const std::string& Path) {
  const auto Host = Files.ToHostPath(Path);
  if (!Host) return;
  const std::string Full = Files.FullWindowsPath(Path);
  if (Full.empty()) std::abort();
  const TDrive* Drive = Tree().Drives.Find(Full[0]);
  if (Drive == nullptr || Drive->HostRoot.empty() || !Inside(*Host, Drive->HostRoot)) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
  const std::size_t Break = Text.find('\n');
  const std::string Current(Text.substr(0, Break));
  const std::string Path(Break == std::string_view::npos ? std::string_view()
                                                         : Text.substr(Break + 1));

  TPosixFileSystem Files(Tree().Drives, "C:\\");
  (void)Files.SetCurrentDirectory(Current);
  const auto CurrentPath = ResolveWindowsPath(Files.CurrentDirectory(), TWindowsPath{});
  if (!CurrentPath || Tree().Drives.Find(CurrentPath->Drive) == nullptr) std::abort();
  CheckMapped(Files, Files.CurrentDirectory());

  if (const auto Resolved = ResolveWindowsPath(Path, *CurrentPath)) {
    CheckResolved(*Resolved);
    if (Files.FullWindowsPath(Path) != Resolved->ToString()) std::abort();
  } else if (!Files.FullWindowsPath(Path).empty()) {
    std::abort();
  }
  CheckMapped(Files, Path);
  (void)Files.FileExists(Path);
  for (const auto& Entry : Files.Find(Path)) {
    if (Entry.Name.empty() || Entry.Name.find_first_of("\\/") != std::string::npos) std::abort();
  }
  return 0;
}
