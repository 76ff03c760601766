#include "backends/win32/file_stamp.h"

#include <cstdint>

namespace launcher::backends::win32 {

namespace {

std::int64_t Int64Of(DWORD High, DWORD Low) {
  return static_cast<std::int64_t>((std::uint64_t{High} << 32) | std::uint64_t{Low});
}

}  // namespace

std::optional<platform::TFileStamp> StampOfOpenFile(HANDLE File) {
  BY_HANDLE_FILE_INFORMATION Information{};
  // The change time is not in the handle's summary: a rename or an attribute change of the
  // same size and write time still counts.
  FILE_BASIC_INFO Basic{};
  if (GetFileType(File) != FILE_TYPE_DISK || !GetFileInformationByHandle(File, &Information) ||
      (Information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
      !GetFileInformationByHandleEx(File, FileBasicInfo, &Basic, sizeof Basic)) {
    return std::nullopt;
  }
  return platform::TFileStamp{
      Information.dwVolumeSerialNumber,
      static_cast<std::uint64_t>(Int64Of(Information.nFileIndexHigh, Information.nFileIndexLow)),
      Int64Of(Information.nFileSizeHigh, Information.nFileSizeLow),
      Int64Of(Information.ftLastWriteTime.dwHighDateTime,
              Information.ftLastWriteTime.dwLowDateTime),
      static_cast<std::int64_t>(Basic.ChangeTime.QuadPart)};
}

}  // namespace launcher::backends::win32
