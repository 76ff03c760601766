// A Windows program of the end-to-end tests, started by the launcher in place of a disc's
// program or a document's handler. It records the folder it was started in, its whole command
// line and then its arguments as the C runtime splits them, one a line, in a file beside itself
// named after it: tool.exe writes tool.txt. The record appears whole (written aside, then
// moved into place), so a test that sees it may read it at once.

#include <cstdio>
#include <string>

#include "backends/win32/windows_api.h"

namespace {

// The program's own path with its extension replaced by Extension.
std::string BesideSelf(const char* Extension) {
  char Module[MAX_PATH];
  const DWORD Length = GetModuleFileNameA(nullptr, Module, MAX_PATH);
  if (Length == 0 || Length >= MAX_PATH) return std::string();
  std::string Path(Module, Length);
  const std::size_t Dot = Path.find_last_of('.');
  const std::size_t Slash = Path.find_last_of('\\');
  if (Dot != std::string::npos && (Slash == std::string::npos || Dot > Slash)) Path.erase(Dot);
  return Path + Extension;
}

std::string CurrentFolder() {
  char Folder[MAX_PATH];
  const DWORD Length = GetCurrentDirectoryA(MAX_PATH, Folder);
  if (Length == 0 || Length >= MAX_PATH) return std::string();
  return std::string(Folder, Length);
}

}  // namespace

int main(int ArgumentCount, char** Arguments) {
  std::string Record = CurrentFolder() + "\r\n" + GetCommandLineA() + "\r\n";
  for (int Index = 1; Index < ArgumentCount; ++Index)
    Record += std::string(Arguments[Index]) + "\r\n";

  const std::string Final = BesideSelf(".txt");
  const std::string Part = BesideSelf(".part");
  if (Final.empty()) return 2;
  std::FILE* File = std::fopen(Part.c_str(), "wb");
  if (File == nullptr) return 2;
  const bool Written = std::fwrite(Record.data(), 1, Record.size(), File) == Record.size();
  if (std::fclose(File) != 0 || !Written) return 2;
  return MoveFileExA(Part.c_str(), Final.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : 2;
}
