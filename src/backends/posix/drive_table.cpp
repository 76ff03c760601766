#include "backends/posix/drive_table.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace launcher::backends::posix {

namespace {

// Index 0..25 of an ASCII letter of either case, nothing for any other character.
std::optional<std::size_t> IndexOfLetter(char Letter) {
  if (Letter >= 'a' && Letter <= 'z') {
    return static_cast<std::size_t>(Letter - 'a');
  }
  if (Letter >= 'A' && Letter <= 'Z') {
    return static_cast<std::size_t>(Letter - 'A');
  }
  return std::nullopt;
}

}  // namespace

void TDriveTable::Add(TDrive Drive) {
  const auto Index = IndexOfLetter(Drive.Letter);
  if (!Index) {
    throw std::invalid_argument("Not a drive letter: '" + std::string(1, Drive.Letter) + "'");
  }
  Drive.Letter = static_cast<char>('A' + *Index);
  FDrives[*Index] = std::move(Drive);
}

void TDriveTable::Add(char Letter, std::filesystem::path HostRoot, platform::TDriveKind Kind) {
  Add(TDrive{Letter, std::move(HostRoot), Kind});
}

const TDrive* TDriveTable::Find(char Letter) const {
  const auto Index = IndexOfLetter(Letter);
  if (!Index || !FDrives[*Index]) {
    return nullptr;
  }
  return &*FDrives[*Index];
}

std::vector<TDrive> TDriveTable::Drives() const {
  std::vector<TDrive> Result;
  for (const auto& Drive : FDrives) {
    if (Drive) {
      Result.push_back(*Drive);
    }
  }
  return Result;
}

bool TDriveTable::Empty() const {
  for (const auto& Drive : FDrives) {
    if (Drive) {
      return false;
    }
  }
  return true;
}

}  // namespace launcher::backends::posix
