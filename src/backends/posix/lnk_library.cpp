#include "backends/posix/lnk_library.h"

#include <dlfcn.h>

namespace launcher::backends::posix {

namespace {

// The name of liblnk's library for programs built against it (its soname); it needs libbfio,
// which the system loads with it, so both are found through its handle.
constexpr const char* LnkLibraryName = "liblnk.so.1";

template <typename TFunction>
bool Find(void* Handle, const char* Name, TFunction& Function) {
  Function = reinterpret_cast<TFunction>(dlsym(Handle, Name));
  return Function != nullptr;
}

}  // namespace

std::unique_ptr<TLnkLibrary> TLnkLibrary::Load() {
  void* Handle = dlopen(LnkLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (Handle == nullptr) return nullptr;
  std::unique_ptr<TLnkLibrary> Library(new TLnkLibrary(Handle));
  if (!Library->Resolve()) return nullptr;
  return Library;
}

// The library stays loaded: the next shortcut finds it without mapping it again, and closing
// it would only drop the system's count of its users.
TLnkLibrary::~TLnkLibrary() = default;

bool TLnkLibrary::Resolve() {
  return Find(FHandle, "liblnk_error_free", LnkErrorFree) &&
         Find(FHandle, "liblnk_file_initialize", FileInitialize) &&
         Find(FHandle, "liblnk_file_free", FileFree) &&
         Find(FHandle, "liblnk_file_set_ascii_codepage", FileSetAsciiCodepage) &&
         Find(FHandle, "liblnk_file_open_file_io_handle", FileOpenFileIoHandle) &&
         Find(FHandle, "liblnk_file_close", FileClose) &&
         Find(FHandle, "liblnk_file_get_utf8_local_path_size", LocalPathSize) &&
         Find(FHandle, "liblnk_file_get_utf8_local_path", LocalPath) &&
         Find(FHandle, "liblnk_file_get_utf8_network_path_size", NetworkPathSize) &&
         Find(FHandle, "liblnk_file_get_utf8_network_path", NetworkPath) &&
         Find(FHandle, "liblnk_file_get_utf8_command_line_arguments_size", ArgumentsSize) &&
         Find(FHandle, "liblnk_file_get_utf8_command_line_arguments", Arguments) &&
         Find(FHandle, "liblnk_file_get_utf8_working_directory_size", WorkingDirectorySize) &&
         Find(FHandle, "liblnk_file_get_utf8_working_directory", WorkingDirectory) &&
         Find(FHandle, "libbfio_error_free", BfioErrorFree) &&
         Find(FHandle, "libbfio_memory_range_initialize", MemoryRangeInitialize) &&
         Find(FHandle, "libbfio_memory_range_set", MemoryRangeSet) &&
         Find(FHandle, "libbfio_handle_free", HandleFree);
}

}  // namespace launcher::backends::posix
