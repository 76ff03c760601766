#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace launcher::backends::win32 {

// The per-user copy that Windows' file virtualization keeps of a file in a folder the user
// cannot write (the Windows folder): where it lies, and making it as the system does, so that
// programs the system virtualizes and this one find the same copy.

// LocalAppDataFolder\VirtualStore\<Folder without its drive>\FileName, the folder spelt as
// given: C:\Windows and C:\Users\Ann\AppData\Local give
// C:\Users\Ann\AppData\Local\VirtualStore\Windows\FileName. Empty when either folder is.
std::string VirtualStorePath(std::string_view Folder, std::string_view LocalAppDataFolder,
                             std::string_view FileName);

// Makes Copy a copy of the whole of Original, or an empty file when there is no Original,
// creating the folders of its path. The copy is written under another name in its folder and
// then moved into place, so no part-made copy is ever at Copy. True when a copy is in place
// (also one that another program made meanwhile); false when Original exists but cannot be
// read or is larger than MaxBytes (an empty copy would hide its keys for good), or the copy
// cannot be made.
bool MakeVirtualStoreCopy(const std::string& Original, const std::string& Copy,
                          std::int64_t MaxBytes);

}  // namespace launcher::backends::win32
