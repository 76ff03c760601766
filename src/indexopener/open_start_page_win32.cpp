// The start page on Windows: the shell's "Open" of the document, hidden, with empty parameters
// and working folder, and no owner window. ShellExecuteA returns once the handler has the
// request.
#include <objbase.h>
#include <shellapi.h>
#include <windows.h>

#include <string>

#include "indexopener/open_start_page.h"

namespace launcher::indexopener {

void OpenWithDefaultHandler(std::string_view Document) noexcept {
  const std::string File(Document);
  // The shell may hand the request to extensions that need COM on this thread.
  const HRESULT Com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  ShellExecuteA(nullptr, "Open", File.c_str(), "", "", SW_HIDE);
  if (SUCCEEDED(Com)) CoUninitialize();
}

}  // namespace launcher::indexopener
