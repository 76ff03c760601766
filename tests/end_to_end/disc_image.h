#pragma once

#include <filesystem>
#include <string>

namespace launcher::end_to_end {

// How the disc's image is mastered: with the disc's own autorun.inf (`kdm image --autorun`, for
// a disc whose launcher is a Windows program at its root) or without one.
enum class TAutorun { Without, Made };

// Makes Out, the ISO 9660 image of Folder with the volume label Label, as a disc author does:
// `kdm image` of the program Kdm (Joliet names for Windows, Rock Ridge for Linux, which keeps the
// files' modes so that the launcher and the disc's programs stay executable). kdm's messages go
// to Out's name with ".log" added. Throws when the image cannot be made.
void MakeDiscImage(const std::filesystem::path& Kdm, const std::filesystem::path& Folder,
                   const std::filesystem::path& Out, const std::string& Label,
                   TAutorun Autorun = TAutorun::Without);

}  // namespace launcher::end_to_end
