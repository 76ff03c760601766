#include "backends/win32/system_error_text.h"

#include "backends/win32/windows_api.h"

namespace launcher::backends::win32 {

std::string SystemErrorText(std::uint32_t Code) {
  char Buffer[512];
  DWORD Length =
      FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, Code,
                     MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), Buffer, sizeof Buffer, nullptr);
  // The system ends its text with a line break (and often a full stop before it).
  while (Length > 0 &&
         (Buffer[Length - 1] == '\r' || Buffer[Length - 1] == '\n' || Buffer[Length - 1] == ' ')) {
    --Length;
  }
  const std::string CodeText = "(error " + std::to_string(Code) + ")";
  if (Length == 0) return CodeText;
  return std::string(Buffer, Length) + " " + CodeText;
}

}  // namespace launcher::backends::win32
