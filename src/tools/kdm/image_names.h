#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The rules a name of a disc image meets so that Windows (which reads the Joliet names) and
// Linux (which reads the Rock Ridge names) both show it as the author wrote it.
namespace launcher::tools {

// The longest name, in UTF-16 units, that Joliet holds. libisofs cuts longer names to fit (or
// to 103 units in a relaxed form outside the standard), so a script naming the whole name would
// not find the file on Windows: such names are refused instead.
inline constexpr std::size_t JolietNameLimit = 64;

// The longest path from the disc's root, in UTF-16 units of its names and the separators
// between them, that the Joliet tree holds: Joliet's paths have 240 bytes, of which libisofs
// counts a separator in front and a file's version suffix too (a folder may have one unit
// more). It leaves a file with a longer path out of that tree, so Windows would not see it.
inline constexpr std::size_t JolietPathLimit = 118;

// The longest volume label of ISO 9660.
inline constexpr std::size_t VolumeLabelLimit = 32;

// What Windows shows of the label: the Joliet volume name holds 16 UTF-16 units.
inline constexpr std::size_t JolietLabelLimit = 16;

// Why a file or folder name (UTF-8) cannot go on a disc as it is: not UTF-8, longer than
// JolietNameLimit, a character that Windows does not allow in a file name or that Joliet cannot
// hold (outside the Basic Multilingual Plane), or a trailing dot or space (which Windows drops).
// Nothing when it is fine.
std::optional<std::string> DiscNameFault(std::string_view Name);

// The length of well-formed UTF-8 text in UTF-16 units.
std::size_t Utf16Length(std::string_view Text);

// The name as Windows compares names, which does not tell upper and lower case apart: letters of
// the Latin, Greek and Cyrillic alphabets in one case. Two names with the same key are the same
// file on Windows. The name must be well-formed UTF-8.
std::u32string WindowsNameKey(std::string_view Name);

// A volume label from a folder's name: ASCII letters in upper case, digits and '_' kept, each
// run of other characters (spaces, '-', '.', letters outside ASCII) one '_', none at either end,
// cut to VolumeLabelLimit. "DISC" when nothing is left.
std::string VolumeLabelFromName(std::string_view Name);

// Why a label given by the author is not an ISO 9660 volume label (A-Z, 0-9 and '_', at most
// VolumeLabelLimit characters); nothing when it is one.
std::optional<std::string> VolumeLabelFault(std::string_view Label);

}  // namespace launcher::tools
