#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "child_process.h"

namespace launcher::end_to_end {

// The Windows account that a prefix's programs run in.
enum class TWindowsAccount {
  // Wine runs as the harness's user (root in CI, where file permissions do not hold): the
  // programs may write everywhere, the Windows folder too, as an elevated administrator's do.
  Administrator,
  // Wine runs as an unprivileged user of the system, and the Windows folder is read-only to
  // the programs, as it is to a standard user of Windows.
  StandardUser,
};

// Who runs the wine processes of a prefix: the name that wine sees (USER and LOGNAME, after
// which wineboot names the user's profile folder) and the identity the harness switches them to.
struct TWineUser {
  std::string Name;                       // empty: whatever the harness's environment says
  std::optional<TUserIdentity> Identity;  // none: the harness's own
};

// The system user that a harness run as root runs the standard user's wine as: a system user
// with no home and no login shell, made when missing and kept after the run.
inline constexpr const char* StandardUserName = "kdm-wine-user";

// The user that runs wine for Account. An administrator's is the harness's own user. A standard
// user's is an unprivileged one: a harness run as root switches to StandardUserName, which it
// makes first when the system lacks it; any other harness is one already and runs wine as
// itself.
TWineUser WineUserOf(TWindowsAccount Account);

// Makes Path itself (not what a folder holds, nor a link's target) the user's, when the user
// is another than the harness's.
void HandOver(const std::filesystem::path& Path, const TWineUser& User);

}  // namespace launcher::end_to_end
