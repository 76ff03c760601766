#pragma once

#include <libbfio.h>
#include <liblnk.h>

#include <memory>

namespace launcher::backends::posix {

// The part of liblnk (and of libbfio, which it reads through) that the shortcut reader uses,
// loaded when a shortcut is first read. Linked to the launcher, the two libraries would be
// mapped and relocated at every start, before the menu, and hold half a megabyte of the
// settled menu's memory, whether the disc reads a shortcut or not.
class TLnkLibrary {
 public:
  // The two libraries, or none when the system has no liblnk to load. A library loaded once
  // stays loaded: loading it again only finds it.
  static std::unique_ptr<TLnkLibrary> Load();
  TLnkLibrary(const TLnkLibrary&) = delete;
  TLnkLibrary& operator=(const TLnkLibrary&) = delete;
  ~TLnkLibrary();

  decltype(&liblnk_error_free) LnkErrorFree = nullptr;
  decltype(&liblnk_file_initialize) FileInitialize = nullptr;
  decltype(&liblnk_file_free) FileFree = nullptr;
  decltype(&liblnk_file_set_ascii_codepage) FileSetAsciiCodepage = nullptr;
  decltype(&liblnk_file_open_file_io_handle) FileOpenFileIoHandle = nullptr;
  decltype(&liblnk_file_close) FileClose = nullptr;
  decltype(&liblnk_file_get_utf8_local_path_size) LocalPathSize = nullptr;
  decltype(&liblnk_file_get_utf8_local_path) LocalPath = nullptr;
  decltype(&liblnk_file_get_utf8_network_path_size) NetworkPathSize = nullptr;
  decltype(&liblnk_file_get_utf8_network_path) NetworkPath = nullptr;
  decltype(&liblnk_file_get_utf8_command_line_arguments_size) ArgumentsSize = nullptr;
  decltype(&liblnk_file_get_utf8_command_line_arguments) Arguments = nullptr;
  decltype(&liblnk_file_get_utf8_working_directory_size) WorkingDirectorySize = nullptr;
  decltype(&liblnk_file_get_utf8_working_directory) WorkingDirectory = nullptr;
  decltype(&libbfio_error_free) BfioErrorFree = nullptr;
  decltype(&libbfio_memory_range_initialize) MemoryRangeInitialize = nullptr;
  decltype(&libbfio_memory_range_set) MemoryRangeSet = nullptr;
  decltype(&libbfio_handle_free) HandleFree = nullptr;

 private:
  explicit TLnkLibrary(void* Handle) : FHandle(Handle) {}
  // Looks every function up; false when one is missing.
  bool Resolve();

  void* FHandle;  // from dlopen, never closed
};

}  // namespace launcher::backends::posix
