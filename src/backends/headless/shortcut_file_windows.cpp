#include "backends/headless/shortcut_file.h"

// clang-format off
#include "backends/win32/windows_api.h"
#include <objbase.h>
#include <shlobj.h>
// clang-format on

#include <string>
#include <system_error>

#include "backends/win32/com_apartment.h"
#include "backends/win32/com_pointer.h"

namespace launcher::backends::headless {

namespace {

// A shortcut is a few kilobytes; anything larger is not one, and is refused unread.
constexpr std::uintmax_t MaxShortcutFileSize = std::uintmax_t{1024} * 1024;

// Room for the longest command line; what a link holds is never cut.
constexpr int LinkTextSize = 32768;

// The text a link reader writes into a buffer (Read(Buffer, Size) → HRESULT), in Windows-1252
// with '?' for what it cannot hold; nothing when it fails, empty when there is no such value.
template <typename TRead>
std::optional<std::string> LinkText(TRead Read) {
  std::wstring Buffer(LinkTextSize, L'\0');
  const HRESULT Result = Read(Buffer.data(), LinkTextSize);
  if (FAILED(Result)) return std::nullopt;
  if (Result != S_OK) return std::string();
  Buffer.resize(std::wstring_view(Buffer.c_str()).size());
  if (Buffer.empty()) return std::string();
  const int Wide = static_cast<int>(Buffer.size());
  const int Size = WideCharToMultiByte(1252, 0, Buffer.data(), Wide, nullptr, 0, "?", nullptr);
  std::string Text(static_cast<std::size_t>(Size), '\0');
  WideCharToMultiByte(1252, 0, Buffer.data(), Wide, Text.data(), Size, "?", nullptr);
  return Text;
}

}  // namespace

std::optional<platform::TShortcut> ReadShortcutFile(const std::filesystem::path& Host) {
  std::error_code Error;
  if (!std::filesystem::is_regular_file(Host, Error) ||
      std::filesystem::file_size(Host, Error) > MaxShortcutFileSize || Error) {
    return std::nullopt;
  }
  // The link object wants COM on the calling thread; a thread that has it keeps it as it was.
  const win32::TComApartment Com;
  win32::TComPointer<IShellLinkW> Link;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              Link.ReceiveVoid()))) {
    return std::nullopt;
  }
  win32::TComPointer<IPersistFile> Persist;
  if (FAILED(Link->QueryInterface(IID_IPersistFile, Persist.ReceiveVoid())) ||
      FAILED(Persist->Load(Host.c_str(), STGM_READ))) {
    return std::nullopt;
  }
  // The target as stored: the drives it names are the run's, not the host's.
  const auto Target = LinkText([&](wchar_t* Buffer, int Size) {
    WIN32_FIND_DATAW Found{};
    return Link->GetPath(Buffer, Size, &Found, SLGP_RAWPATH);
  });
  const auto Arguments =
      LinkText([&](wchar_t* Buffer, int Size) { return Link->GetArguments(Buffer, Size); });
  const auto Directory =
      LinkText([&](wchar_t* Buffer, int Size) { return Link->GetWorkingDirectory(Buffer, Size); });
  if (!Target || !Arguments || !Directory) return std::nullopt;
  return platform::TShortcut{*Target, *Arguments, *Directory};
}

}  // namespace launcher::backends::headless
