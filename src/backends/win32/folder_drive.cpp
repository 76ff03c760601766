#include "backends/win32/folder_drive.h"

// clang-format off
#include "backends/win32/windows_api.h"
#include <winioctl.h>
// clang-format on

#include <cstring>
#include <vector>

#include "backends/win32/owned_handle.h"
#include "backends/win32/system_error_text.h"
#include "platform/named_mutex.h"

namespace launcher::backends::win32 {

namespace {

std::wstring DeviceName(char Letter) { return {static_cast<wchar_t>(Letter), L':'}; }

bool RootIsFolder(char Letter) {
  const std::wstring Root = DeviceName(Letter) + L'\\';
  const DWORD Attributes = GetFileAttributesW(Root.c_str());
  return Attributes != INVALID_FILE_ATTRIBUTES && (Attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

char FirstFreeLetter() {
  const DWORD Used = GetLogicalDrives();
  for (char Letter = 'D'; Letter <= 'Z'; ++Letter) {
    if ((Used & (DWORD{1} << (Letter - 'A'))) == 0) return Letter;
  }
  return 0;
}

// Wine's mount manager: a request to show a host directory under a drive letter, or with no
// directory to remove the letter. The layout is wine's own.
struct TWineUnixDrive {
  ULONG Size;
  ULONG Type;
  ULONG FileSystemType;
  DWORD Serial;
  ULONGLONG UnixDevice;
  WCHAR Letter;
  USHORT MountPointOffset;  // of the host directory's path, a NUL-ended string after the struct
  USHORT DeviceOffset;
  USHORT LabelOffset;
};
constexpr DWORD DefineUnixDriveRequest =
    CTL_CODE(0x6D /* the mount manager's device type */, 32, METHOD_BUFFERED,
             FILE_READ_ACCESS | FILE_WRITE_ACCESS);

// The host path of a Windows path, as wine gives it; empty outside wine.
std::string WineHostPath(const std::wstring& Path) {
  using THostPathOf = char*(CDECL*)(LPCWSTR);
  const HMODULE Kernel = GetModuleHandleW(L"kernel32.dll");
  const auto HostPathOf = Kernel == nullptr
                              ? nullptr
                              : reinterpret_cast<THostPathOf>(reinterpret_cast<void*>(
                                    GetProcAddress(Kernel, "wine_get_unix_file_name")));
  if (HostPathOf == nullptr) return {};
  char* Host = HostPathOf(Path.c_str());
  if (Host == nullptr) return {};
  std::string Result = Host;
  HeapFree(GetProcessHeap(), 0, Host);
  return Result;
}

// HostFolder empty: removes the letter.
bool AskWineMountManager(char Letter, const std::string& HostFolder) {
  const TOwnedHandle Manager(CreateFileW(L"\\\\.\\MountPointManager", GENERIC_READ | GENERIC_WRITE,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                         0, nullptr));
  if (!Manager.Valid()) return false;
  std::vector<char> Request(sizeof(TWineUnixDrive) + HostFolder.size() + 1, '\0');
  TWineUnixDrive Drive{};
  Drive.Size = static_cast<ULONG>(Request.size());
  // Fixed, as the system's own definition of a folder drive is.
  Drive.Type = DRIVE_FIXED;
  Drive.Letter = static_cast<WCHAR>(Letter - 'A' + 'a');
  if (!HostFolder.empty()) {
    Drive.MountPointOffset = sizeof(TWineUnixDrive);
    std::memcpy(Request.data() + sizeof(TWineUnixDrive), HostFolder.c_str(), HostFolder.size());
  }
  std::memcpy(Request.data(), &Drive, sizeof Drive);
  DWORD Returned = 0;
  return DeviceIoControl(Manager.Get(), DefineUnixDriveRequest, Request.data(),
                         static_cast<DWORD>(Request.size()), nullptr, 0, &Returned, nullptr) != 0;
}

}  // namespace

TFolderDrive::TFolderDrive(const std::wstring& Folder) : FLetter(FirstFreeLetter()) {
  if (FLetter == 0) throw platform::ESystemError("No drive letter is free for the disc folder");
  const std::wstring Device = DeviceName(FLetter);
  if (!DefineDosDeviceW(0, Device.c_str(), Folder.c_str())) {
    throw platform::ESystemError("Cannot make the disc folder the drive " + std::string{FLetter} +
                                 ": " + SystemErrorText(GetLastError()));
  }
  if (RootIsFolder(FLetter)) return;
  DefineDosDeviceW(DDD_REMOVE_DEFINITION, Device.c_str(), nullptr);
  const std::string HostFolder = WineHostPath(Folder);
  if (!HostFolder.empty() && AskWineMountManager(FLetter, HostFolder)) {
    FByMountManager = true;
    if (RootIsFolder(FLetter)) return;
    AskWineMountManager(FLetter, {});
  }
  throw platform::ESystemError("Cannot make the disc folder the drive " + std::string{FLetter} +
                               ": the drive shows no folder");
}

TFolderDrive::~TFolderDrive() { Remove(); }

void TFolderDrive::Remove() noexcept {
  if (InterlockedExchange(&FRemoved, 1) != 0) return;
  if (FByMountManager) {
    AskWineMountManager(FLetter, {});
  } else {
    // The letter was free: the latest definition, the one removed, is this one.
    DefineDosDeviceW(DDD_REMOVE_DEFINITION, DeviceName(FLetter).c_str(), nullptr);
  }
}

}  // namespace launcher::backends::win32
