#include "backends/win32/win32_shell.h"

// clang-format off
#include "backends/win32/windows_api.h"
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>
// clang-format on

#include <cstdint>
#include <string_view>

#include "backends/win32/com_pointer.h"

namespace launcher::backends::win32 {

namespace {

const char* NullWhenEmpty(const std::string& Text) { return Text.empty() ? nullptr : Text.c_str(); }

int ShowCommand(platform::TShowMode Show) {
  switch (Show) {
    case platform::TShowMode::Maximized:
      return SW_SHOWMAXIMIZED;
    case platform::TShowMode::Hidden:
      return SW_HIDE;
    case platform::TShowMode::Normal:
      break;
  }
  return SW_SHOWNORMAL;
}

// A folder the system reports through a length query and then the text (Query(Size, Buffer)
// gives the length with the terminating zero when the buffer is too small, else without it);
// empty on failure.
template <typename TQuery>
std::string QueriedFolder(TQuery Query) {
  // The folder may change between the two queries; then the second one asks for more again.
  for (UINT Needed = Query(0, nullptr); Needed != 0;) {
    std::string Folder(Needed, '\0');
    const UINT Length = Query(Needed, Folder.data());
    if (Length < Needed) {
      Folder.resize(Length);
      return Folder;
    }
    Needed = Length;
  }
  return {};
}

// The shell folder constant of a folder id; -1 for the ids the system answers itself.
int ShellFolderOf(std::uint8_t Id) {
  static constexpr int Constants[] = {
      -1,                     // 0: Windows folder
      -1,                     // 1: system folder
      CSIDL_SYSTEM,           // 2
      CSIDL_DESKTOP,          // 3
      CSIDL_FONTS,            // 4
      CSIDL_NETHOOD,          // 5
      CSIDL_PERSONAL,         // 6
      CSIDL_PROGRAMS,         // 7
      CSIDL_COMMON_PROGRAMS,  // 8
      CSIDL_RECENT,           // 9
      CSIDL_SENDTO,           // 10
      CSIDL_STARTMENU,        // 11
      CSIDL_STARTUP,          // 12
      CSIDL_TEMPLATES,        // 13
      -1,                     // 14: temporary folder
      CSIDL_PROGRAM_FILES,    // 15
  };
  return Id < std::size(Constants) ? Constants[Id] : -1;
}

std::string ShellFolder(int Constant) {
  LPITEMIDLIST Items = nullptr;
  if (SHGetSpecialFolderLocation(nullptr, Constant, &Items) != S_OK || Items == nullptr) return {};
  char Path[MAX_PATH] = {};
  const bool Converted = SHGetPathFromIDListA(Items, Path) != FALSE;
  CoTaskMemFree(Items);
  return Converted ? std::string(Path) : std::string();
}

std::optional<std::wstring> WidePath(const std::string& Path) {
  if (Path.empty() || Path.find('\0') != std::string::npos) return std::nullopt;
  const int Length = MultiByteToWideChar(CP_ACP, 0, Path.c_str(), -1, nullptr, 0);
  if (Length <= 0) return std::nullopt;
  std::wstring Wide(static_cast<std::size_t>(Length), L'\0');
  if (MultiByteToWideChar(CP_ACP, 0, Path.c_str(), -1, Wide.data(), Length) != Length) {
    return std::nullopt;
  }
  Wide.resize(static_cast<std::size_t>(Length - 1));
  return Wide;
}

// Room for the longest command line; what a link holds is never cut.
constexpr int LinkTextSize = 32768;

// The text a link reader writes into a buffer (Read(Buffer, Size) → HRESULT); nothing when
// it fails, empty when it reports S_FALSE (there is no such value).
template <typename TRead>
std::optional<std::string> LinkText(TRead Read) {
  std::string Buffer(LinkTextSize, '\0');
  const HRESULT Result = Read(Buffer.data(), LinkTextSize);
  if (FAILED(Result)) return std::nullopt;
  if (Result != S_OK) return std::string();
  Buffer.resize(std::string_view(Buffer.c_str()).size());
  return Buffer;
}

}  // namespace

std::int32_t TWin32Shell::Open(const platform::TShellRequest& Request) {
  const HINSTANCE Result = ShellExecuteA(
      nullptr, NullWhenEmpty(Request.Verb), Request.File.c_str(), NullWhenEmpty(Request.Parameters),
      NullWhenEmpty(Request.Directory), ShowCommand(Request.Show));
  // Not a handle: a number, greater than 32 for success, in the handle's type for history.
  return static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(Result));
}

std::string TWin32Shell::SpecialFolder(std::uint8_t Id) {
  switch (Id) {
    case 0:
      return QueriedFolder(
          [](UINT Size, char* Buffer) { return GetWindowsDirectoryA(Buffer, Size); });
    case 1:
      return QueriedFolder(
          [](UINT Size, char* Buffer) { return GetSystemDirectoryA(Buffer, Size); });
    case 14:
      return QueriedFolder(
          [](UINT Size, char* Buffer) { return static_cast<UINT>(GetTempPathA(Size, Buffer)); });
    default:
      break;
  }
  const int Constant = ShellFolderOf(Id);
  return Constant < 0 ? std::string() : ShellFolder(Constant);
}

std::optional<platform::TShortcut> TWin32Shell::ReadShortcut(const std::string& Path,
                                                             bool Resolve) {
  const std::optional<std::wstring> File = WidePath(Path);
  if (!File) return std::nullopt;
  TComPointer<IShellLinkA> Link;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                              Link.ReceiveVoid()))) {
    return std::nullopt;
  }
  TComPointer<IPersistFile> Persist;
  if (FAILED(Link->QueryInterface(IID_IPersistFile, Persist.ReceiveVoid())) ||
      FAILED(Persist->Load(File->c_str(), STGM_READ))) {
    return std::nullopt;
  }
  // Without UI the shell gives up searching after its default time (3 s); the link file is
  // only read, never updated with what the search found.
  if (Resolve && Link->Resolve(nullptr, SLR_NO_UI | SLR_ANY_MATCH | SLR_NOUPDATE) != S_OK) {
    return std::nullopt;
  }

  platform::TShortcut Shortcut;
  const auto Target = LinkText([&](char* Buffer, int Size) {
    WIN32_FIND_DATAA Found{};
    return Link->GetPath(Buffer, Size, &Found, SLGP_SHORTPATH);
  });
  const auto Arguments =
      LinkText([&](char* Buffer, int Size) { return Link->GetArguments(Buffer, Size); });
  const auto Directory =
      LinkText([&](char* Buffer, int Size) { return Link->GetWorkingDirectory(Buffer, Size); });
  if (!Target || !Arguments || !Directory) return std::nullopt;
  if (Resolve && GetFileAttributesA(Target->c_str()) == INVALID_FILE_ATTRIBUTES) {
    return std::nullopt;
  }
  return platform::TShortcut{*Target, *Arguments, *Directory};
}

}  // namespace launcher::backends::win32
