// The Linux form of the open request: xdg-open, the desktop's default handler, started directly
// with an argument vector.
#include "indexopener/open_start_page.h"

#include <spawn.h>
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

extern char** environ;

namespace launcher::indexopener {

namespace {

namespace fs = std::filesystem;

char FoldAscii(char C) { return (C >= 'a' && C <= 'z') ? static_cast<char>(C - 'a' + 'A') : C; }

bool EqualsIgnoringAsciiCase(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) {
    return false;
  }
  for (std::size_t I = 0; I < A.size(); ++I) {
    if (FoldAscii(A[I]) != FoldAscii(B[I])) {
      return false;
    }
  }
  return true;
}

// The name of Folder's entry called Name. Discs are authored on Windows and may be mounted with
// other letter case, so when no entry is called exactly Name, the entry whose name equals it
// without regard to ASCII case serves; of several, the smallest name, so that the choice does
// not depend on the order of the listing. Name itself when none does.
std::string EntryName(const fs::path& Folder, const std::string& Name) {
  std::error_code Error;
  if (fs::exists(fs::symlink_status(Folder / Name, Error))) {
    return Name;
  }
  std::string Found;
  fs::directory_iterator Entries(Folder, Error);
  for (const fs::directory_iterator End; !Error && Entries != End; Entries.increment(Error)) {
    const std::string Candidate = Entries->path().filename().string();
    if (EqualsIgnoringAsciiCase(Candidate, Name) && (Found.empty() || Candidate < Found)) {
      Found = Candidate;
    }
  }
  return Found.empty() ? Name : Found;
}

// Document on the host: below the current folder, as an absolute path so that the handler never
// reads it as an option or an address. Windows separators ('\' and '/') split it into names and
// "." names vanish.
std::string HostPath(std::string_view Document) {
  std::error_code Error;
  fs::path Path = fs::current_path(Error);
  if (Error) {
    Path = ".";  // a current folder that cannot be named: the handler shares it
  }
  while (!Document.empty()) {
    const std::size_t Separator = Document.find_first_of("\\/");
    const std::string Name(Document.substr(0, Separator));
    Document =
        Separator == std::string_view::npos ? std::string_view() : Document.substr(Separator + 1);
    if (!Name.empty() && Name != ".") {
      Path /= EntryName(Path, Name);
    }
  }
  return Path.string();
}

}  // namespace

void OpenWithDefaultHandler(std::string_view Document) noexcept {
  try {
    std::string Program = "xdg-open";
    std::string Argument = HostPath(Document);
    std::vector<char*> Arguments = {Program.data(), Argument.data(), nullptr};
    // Not waited for: xdg-open may block until the browser ends on some desktops. The child
    // keeps the standard streams and, once this program has ended, is reparented and reaped by
    // the system. A missing xdg-open is a silent failure.
    pid_t Child = 0;
    static_cast<void>(
        ::posix_spawnp(&Child, Program.c_str(), nullptr, nullptr, Arguments.data(), environ));
  } catch (...) {
    // Out of memory: the request is simply not made.
  }
}

}  // namespace launcher::indexopener
