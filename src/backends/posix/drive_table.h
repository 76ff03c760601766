#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/file_system.h"

namespace launcher::backends::posix {

using platform::TDriveKind;

// One drive letter and the host folder that its root maps to; none for a drive without a
// medium (an empty CD-ROM drive).
struct TDrive {
  char Letter = 'C';  // 'A'..'Z'
  std::filesystem::path HostRoot;
  platform::TDriveKind Kind = platform::TDriveKind::Fixed;
};

// The drives A: to Z:. Letters are stored upper-case and looked up without regard to case.
class TDriveTable {
 public:
  // Adds the drive, or replaces the one of the same letter. Throws std::invalid_argument when
  // the letter is not an ASCII letter.
  void Add(TDrive Drive);
  void Add(char Letter, std::filesystem::path HostRoot, platform::TDriveKind Kind);

  // The drive of a letter, nullptr when there is none (or the character is not a letter).
  const TDrive* Find(char Letter) const;

  // The drives in letter order.
  std::vector<TDrive> Drives() const;
  bool Empty() const;

 private:
  std::array<std::optional<TDrive>, 26> FDrives;
};

}  // namespace launcher::backends::posix
