// A Windows program of the end-to-end tests that runs from a disc, which is read-only: it
// records into the file that its one argument names, not beside itself. The record, one item
// a line: its own path, the folder it was started in, and the type that GetDriveTypeA gives
// the drive it runs from ("cdrom", "fixed" ...). It appears whole (written aside, then moved
// into place), so a test that sees it may read it at once.

#include <cstdio>
#include <string>

#include "backends/win32/windows_api.h"

namespace {

std::string OwnPath() {
  char Module[MAX_PATH];
  const DWORD Length = GetModuleFileNameA(nullptr, Module, MAX_PATH);
  if (Length == 0 || Length >= MAX_PATH) return std::string();
  return std::string(Module, Length);
}

std::string CurrentFolder() {
  char Folder[MAX_PATH];
  const DWORD Length = GetCurrentDirectoryA(MAX_PATH, Folder);
  if (Length == 0 || Length >= MAX_PATH) return std::string();
  return std::string(Folder, Length);
}

// The type of the drive of Path, a path that starts with its drive: "D:\...".
const char* DriveTypeOf(const std::string& Path) {
  if (Path.size() < 2 || Path[1] != ':') return "none";
  const std::string Root = Path.substr(0, 2) + "\\";
  switch (GetDriveTypeA(Root.c_str())) {
    case DRIVE_REMOVABLE:
      return "removable";
    case DRIVE_FIXED:
      return "fixed";
    case DRIVE_REMOTE:
      return "remote";
    case DRIVE_CDROM:
      return "cdrom";
    case DRIVE_RAMDISK:
      return "ramdisk";
    case DRIVE_NO_ROOT_DIR:
      return "none";
    default:
      return "unknown";
  }
}

}  // namespace

int main(int ArgumentCount, char** Arguments) {
  if (ArgumentCount != 2) return 2;
  const std::string Self = OwnPath();
  const std::string Record = Self + "\r\n" + CurrentFolder() + "\r\n" + DriveTypeOf(Self) + "\r\n";

  const std::string Final = Arguments[1];
  const std::string Part = Final + ".part";
  std::FILE* File = std::fopen(Part.c_str(), "wb");
  if (File == nullptr) return 2;
  const bool Written = std::fwrite(Record.data(), 1, Record.size(), File) == Record.size();
  if (std::fclose(File) != 0 || !Written) return 2;
  return MoveFileExA(Part.c_str(), Final.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : 2;
}
