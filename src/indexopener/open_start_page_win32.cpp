// The start page on Windows: the shell's "open" of the document, hidden, without parameters or
// working folder. ShellExecuteA returns once the handler has the request.
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "indexopener/open_start_page.h"

namespace launcher::indexopener {

void OpenWithDefaultHandler(std::string_view Document) noexcept {
  const std::string File(Document);
  ShellExecuteA(nullptr, "open", File.c_str(), nullptr, nullptr, SW_HIDE);
}

}  // namespace launcher::indexopener
