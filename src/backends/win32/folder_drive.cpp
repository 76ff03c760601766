/*
 * Gives a folder a drive letter for as long as the object lives. A folder that is already a
 * drive's root keeps that drive's letter and nothing is defined; otherwise the constructor maps
 * the first free letter to it and checks that the root shows a folder. FDefined records that the
 * mapping was made here, so Remove leaves a drive that existed before alone.
 */
#include "backends/win32/folder_drive.h"

#include "backends/win32/windows_api.h"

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
    // Bit 0 stands for A, so D is tested with 1 << 3, the mask 8.
    if ((Used & (DWORD{1} << (Letter - 'A'))) == 0) return Letter;
  }
  return 0;
}

// The letter of the drive whose root Folder is; 0 when it is no drive's root.
char DriveOfRoot(const std::wstring& Folder) {
  std::wstring Root = Folder;
  // A bare drive is taken as its root: "e:" becomes "e:\" and, if that drive exists, yields E.
  if (Root.size() == 2 && Root[1] == L':') Root += L'\\';
  if (Root.size() != 3 || Root[1] != L':' || (Root[2] != L'\\' && Root[2] != L'/')) return 0;
  const wchar_t Letter = Root[0] >= L'a' && Root[0] <= L'z' ? Root[0] - L'a' + L'A' : Root[0];
  if (Letter < L'A' || Letter > L'Z') return 0;
  if ((GetLogicalDrives() & (DWORD{1} << (Letter - L'A'))) == 0) return 0;
  return static_cast<char>(Letter);
}

}  // namespace

TFolderDrive::TFolderDrive(const std::wstring& Folder) {
  FLetter = DriveOfRoot(Folder);
  if (FLetter != 0) return;
  FLetter = FirstFreeLetter();
  if (FLetter == 0) throw platform::ESystemError("No drive letter is free for the disc folder");
  const std::wstring Device = DeviceName(FLetter);
  if (!DefineDosDeviceW(0, Device.c_str(), Folder.c_str())) {
    throw platform::ESystemError("Cannot make the disc folder the drive " + std::string{FLetter} +
                                 ": " + SystemErrorText(GetLastError()));
  }
  if (!RootIsFolder(FLetter)) {
    // A constructor that throws gets no destructor call, so the mapping is undone here.
    DefineDosDeviceW(DDD_REMOVE_DEFINITION, Device.c_str(), nullptr);
    throw platform::ESystemError("Cannot make the disc folder the drive " + std::string{FLetter} +
                                 ": the drive shows no folder");
  }
  FDefined = true;
}

TFolderDrive::~TFolderDrive() { Remove(); }

void TFolderDrive::Remove() noexcept {
  // The exchange lets one call through, so an explicit Remove and the destructor's do not both
  // remove a definition.
  if (!FDefined || InterlockedExchange(&FRemoved, 1) != 0) return;
  // The letter was free: the latest definition, the one removed, is this one.
  DefineDosDeviceW(DDD_REMOVE_DEFINITION, DeviceName(FLetter).c_str(), nullptr);
}

}  // namespace launcher::backends::win32
