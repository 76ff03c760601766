/*
 * Looks for a disc by comparing the text of DiscID.txt on candidate drives with a wanted identity,
 * and prompts the user until it turns up or they cancel. RequestDisc silences the drive dialogs
 * first, then fixes the list of roots once and has ReadDiscId try the roots in turn on every
 * round. Both sides of the comparison pass through Normalised, so case and surrounding blanks do
 * not matter.
 */
#include "interpreter/disc_request.h"

#include "support/shell_paths.h"
#include "support/text_helpers.h"

namespace launcher::interpreter {

namespace {

using platform::TDriveKind;

std::string Root(char Letter) { return std::string(1, Letter) + ":\\"; }

// Keeps the system's dialogs for empty drives off for as long as one request lasts.
class TDriveErrorsSilenced {
 public:
  explicit TDriveErrorsSilenced(platform::TFileSystem& Files)
      : FFiles(Files), FPrevious(Files.SilenceDriveErrors()) {}
  TDriveErrorsSilenced(const TDriveErrorsSilenced&) = delete;
  TDriveErrorsSilenced& operator=(const TDriveErrorsSilenced&) = delete;
  // Puts the previous setting back on every way out of RequestDisc, exceptions included.
  ~TDriveErrorsSilenced() { FFiles.RestoreDriveErrors(FPrevious); }

 private:
  platform::TFileSystem& FFiles;
  std::uint32_t FPrevious;
};

std::string Normalised(std::string_view Id) {
  return support::UpperCaseAscii(support::TrimSpacesAndControls(Id));
}

}  // namespace

std::optional<std::string> ReadDiscId(platform::TPlatform& Platform, const std::string& Root) {
  // With an empty Root and the program at "D:\Launcher\Start.exe", the file read is
  // "D:\DiscID.txt".
  const std::string Folder =
      Root.empty() ? support::ExtractFileDrive(Platform.Application().ExeName()) + "\\" : Root;
  try {
    return Normalised(Platform.Files().ReadFile(Folder + "DiscID.txt"));
  } catch (const std::exception&) {
    return std::nullopt;  // a missing or unreadable file: no disc identity
  }
}

std::vector<std::string> AnyDriveSearchOrder(const platform::TFileSystem& Files) {
  std::vector<std::string> Order;
  // The alphabet is walked once per kind: with C fixed, D a CD-ROM and E removable, the order is
  // D, E, C.
  for (const TDriveKind Kind : {TDriveKind::CdRom, TDriveKind::Removable, TDriveKind::Fixed}) {
    for (char Letter = 'A'; Letter <= 'Z'; ++Letter) {
      if (Files.DriveKind(Letter) == Kind) Order.push_back(Root(Letter));
    }
  }
  // Letters without a drive report None and are left out here.
  for (char Letter = 'Z'; Letter >= 'A'; --Letter) {
    const TDriveKind Kind = Files.DriveKind(Letter);
    if (Kind != TDriveKind::None && Kind != TDriveKind::CdRom && Kind != TDriveKind::Removable &&
        Kind != TDriveKind::Fixed) {
      Order.push_back(Root(Letter));
    }
  }
  return Order;
}

bool RequestDisc(platform::TPlatform& Platform, const std::string& Id, const std::string& Prompt,
                 bool AnyDrive) {
  const TDriveErrorsSilenced Silenced(Platform.Files());
  // Drives attached while the prompt is open are not looked at.
  const std::vector<std::string> Roots =
      AnyDrive ? AnyDriveSearchOrder(Platform.Files()) : std::vector<std::string>{""};
  const std::string Wanted = Normalised(Id);
  for (;;) {
    for (const std::string& Root : Roots) {
      // An unreadable file gives an empty optional, which equals no string, not even an empty
      // Wanted.
      if (ReadDiscId(Platform, Root) == Wanted) return true;
    }
    const platform::TMessageAnswer Answer =
        Platform.MessageBoxes().Show(platform::TMessageKind::Plain, Platform.Application().Title(),
                                     Prompt, platform::TMessageButtons::OKCancel);
    if (Answer != platform::TMessageAnswer::OK) return false;
  }
}

}  // namespace launcher::interpreter
