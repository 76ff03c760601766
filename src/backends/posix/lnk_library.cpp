#include "backends/posix/lnk_library.h"

#include "backends/posix/loaded_library.h"

namespace launcher::backends::posix {

namespace {

// The name of liblnk's library for programs built against it (its soname); it needs libbfio,
// which the system loads with it, so both are found through its handle.
constexpr const char* LnkLibraryName = "liblnk.so.1";

}  // namespace

std::unique_ptr<TLnkLibrary> TLnkLibrary::Load() {
  void* Handle = OpenLibrary(LnkLibraryName);
  if (Handle == nullptr) return nullptr;
  std::unique_ptr<TLnkLibrary> Library(new TLnkLibrary(Handle));
  if (!Library->Resolve()) return nullptr;
  return Library;
}

// The library stays loaded: the next shortcut finds it without mapping it again, and closing
// it would only drop the system's count of its users.
TLnkLibrary::~TLnkLibrary() = default;

bool TLnkLibrary::Resolve() {
  return FindFunction(FHandle, "liblnk_error_free", LnkErrorFree) &&
         FindFunction(FHandle, "liblnk_file_initialize", FileInitialize) &&
         FindFunction(FHandle, "liblnk_file_free", FileFree) &&
         FindFunction(FHandle, "liblnk_file_set_ascii_codepage", FileSetAsciiCodepage) &&
         FindFunction(FHandle, "liblnk_file_open_file_io_handle", FileOpenFileIoHandle) &&
         FindFunction(FHandle, "liblnk_file_close", FileClose) &&
         FindFunction(FHandle, "liblnk_file_get_utf8_local_path_size", LocalPathSize) &&
         FindFunction(FHandle, "liblnk_file_get_utf8_local_path", LocalPath) &&
         FindFunction(FHandle, "liblnk_file_get_utf8_network_path_size", NetworkPathSize) &&
         FindFunction(FHandle, "liblnk_file_get_utf8_network_path", NetworkPath) &&
         FindFunction(FHandle, "liblnk_file_get_utf8_command_line_arguments_size", ArgumentsSize) &&
         FindFunction(FHandle, "liblnk_file_get_utf8_command_line_arguments", Arguments) &&
         FindFunction(FHandle, "liblnk_file_get_utf8_working_directory_size",
                      WorkingDirectorySize) &&
         FindFunction(FHandle, "liblnk_file_get_utf8_working_directory", WorkingDirectory) &&
         FindFunction(FHandle, "libbfio_error_free", BfioErrorFree) &&
         FindFunction(FHandle, "libbfio_memory_range_initialize", MemoryRangeInitialize) &&
         FindFunction(FHandle, "libbfio_memory_range_set", MemoryRangeSet) &&
         FindFunction(FHandle, "libbfio_handle_free", HandleFree);
}

}  // namespace launcher::backends::posix
