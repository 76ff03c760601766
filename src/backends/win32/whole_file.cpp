#include "backends/win32/whole_file.h"

#include "platform/file_system.h"

namespace launcher::backends::win32 {

std::string ReadOpenFileWhole(HANDLE File, const std::string& Path, std::uint64_t SizeHint,
                              std::uint64_t MaxSize) {
  const std::string Quoted = "\"" + Path + "\"";
  if (SizeHint > MaxSize) throw platform::EFileError("File too large: " + Quoted);
  std::string Content;
  Content.reserve(static_cast<std::size_t>(SizeHint));
  char Buffer[64 * 1024];
  for (;;) {
    DWORD Got = 0;
    if (!::ReadFile(File, Buffer, sizeof Buffer, &Got, nullptr)) {
      throw platform::EFileError("Cannot read file " + Quoted);
    }
    if (Got == 0) break;
    // Other readers may not write, but a writer that was there before the open may append.
    if (Content.size() + Got > MaxSize) throw platform::EFileError("File too large: " + Quoted);
    Content.append(Buffer, Got);
  }
  return Content;
}

}  // namespace launcher::backends::win32
