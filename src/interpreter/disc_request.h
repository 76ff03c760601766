#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace launcher::interpreter {

// The disc identity in the file DiscID.txt at the root of a drive ("E:\"; empty: the drive of
// the launcher's program), without the spaces and control characters at its ends and in upper
// case. Nothing when the file is missing or cannot be read.
std::optional<std::string> ReadDiscId(platform::TPlatform& Platform, const std::string& Root);

// The roots of every existing drive in the order of a search on any drive: CD-ROM drives,
// removable drives, fixed drives, each in ascending letter order, then every other drive in
// descending letter order.
std::vector<std::string> AnyDriveSearchOrder(const platform::TFileSystem& Files);

// True once a drive holds the disc of identity Id: the launcher's own drive, or with AnyDrive
// every drive in search order. While none does, Prompt asks the user to insert it (OK looks
// again, Cancel gives up). The system's dialogs for empty drives are off meanwhile.
bool RequestDisc(platform::TPlatform& Platform, const std::string& Id, const std::string& Prompt,
                 bool AnyDrive);

}  // namespace launcher::interpreter
