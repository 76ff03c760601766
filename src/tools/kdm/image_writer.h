#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace launcher::tools {

// A file the image holds at its root that the disc folder does not (an autorun.inf made for
// the image alone).
struct TAddedDiscFile {
  std::string Name;
  std::string Bytes;
};

struct TDiscImageOptions {
  // The volume label; empty: VolumeLabelFromName of the folder's name.
  std::string Label;
  // The disc as Windows sees it, when it differs from the folder (which is then the disc as
  // Linux sees it): a file of both with the same path and bytes is stored once, any other only
  // in the tree its system reads. A file of both with other bytes (each system's launcher.kdm)
  // is in each tree in its own form; as two names of one folder must differ, the Windows one
  // has its first ASCII letter in the other case, which Windows does not tell apart.
  std::optional<std::filesystem::path> WindowsFolder;
  std::vector<TAddedDiscFile> AddedFiles;
  // When set, the time of the volume and the latest time a file may have (later ones are
  // lowered to it), for images that are the same byte for byte; otherwise the volume's time is
  // now. Files keep their own modification times either way.
  std::optional<std::int64_t> SourceDateEpoch;
  // Called as the image is written, with the bytes written and the image's size.
  std::function<void(std::uint64_t Written, std::uint64_t Total)> Progress;
};

struct TDiscImageOutcome {
  std::string Error;  // why there is no image; empty when it was made
  std::string Label;
  std::uint64_t Bytes = 0;
  std::size_t Files = 0;
  std::size_t Folders = 0;

  bool Made() const { return Error.empty(); }
};

// Writes an ISO 9660 image of Folder to Output with Joliet names (what Windows shows) and Rock
// Ridge names and modes (what Linux shows). Output is written beside itself and renamed over at
// the end: on any failure it is as it was and no other file is left. Refusals of the folder
// (see ScanDiscFolder), of the label and of an Output inside the folder are errors too. In a
// build without libisofs (the Windows kdm.exe) every call is an error that says so.
TDiscImageOutcome MakeDiscImage(const std::filesystem::path& Folder,
                                const std::filesystem::path& Output,
                                const TDiscImageOptions& Options);

}  // namespace launcher::tools
