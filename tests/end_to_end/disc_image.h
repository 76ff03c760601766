#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace launcher::end_to_end {

// Why no disc image can be made on this machine (its mastering tool is missing), or nothing.
std::optional<std::string> DiscImagesUnavailable();

// Makes Out, an ISO 9660 image of Folder with the volume label Label, as a disc is mastered:
// Joliet names for Windows, Rock Ridge for Linux, which keeps the files' modes so that the
// launcher and the disc's programs stay executable. The tool's messages go to Out's name with
// ".log" added. Throws when the image cannot be made.
void MakeDiscImage(const std::filesystem::path& Folder, const std::filesystem::path& Out,
                   const std::string& Label);

}  // namespace launcher::end_to_end
