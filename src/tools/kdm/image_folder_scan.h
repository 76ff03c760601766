#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace launcher::tools {

// A disc folder that cannot become an image as it is; the message names the file and why.
class EImageRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The largest file that one extent of ISO 9660 holds. Larger files need level 3, whose
// multi-extent files Linux reads but Windows has not been seen to read reliably, so they are
// refused.
inline constexpr std::uintmax_t LargestDiscFile = 0xFFFFFFFFu;

// One file or folder of a disc folder, as the image holds it.
struct TDiscEntry {
  std::string Path;              // from the folder, '/' between names, UTF-8
  std::filesystem::path Source;  // the host file whose bytes it holds (a link's target)
  bool Folder = false;
  unsigned Mode = 0;              // the permission bits the image gives it
  std::int64_t ModifiedTime = 0;  // seconds since 1970
  std::uintmax_t Size = 0;
};

// Every file and folder below Folder, each folder before what it holds, names in byte order.
// A symbolic link that stays inside the folder is followed (Joliet, which Windows reads, holds
// no links); one leading outside it, a dangling one, a loop, a special file (device, pipe,
// socket), a file that cannot be read, a file past LargestDiscFile, a path past JolietPathLimit,
// a name DiscNameFault refuses and two names that are one on Windows each throw EImageRefused.
// Permissions are made readable by everyone, executable by everyone where the owner may execute,
// without set-id bits.
std::vector<TDiscEntry> ScanDiscFolder(const std::filesystem::path& Folder);

}  // namespace launcher::tools
