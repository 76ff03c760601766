#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "backends/linux/user_environment.h"
#include "platform/named_mutex.h"

namespace launcher::backends::linux_system {

// Named mutexes as advisory locks (flock) on files of one private folder. The system drops a
// lock with the last descriptor of its file, so a mutex is released when its process ends,
// however it ends: a mutex is never abandoned.
//
// Within the process the factory's mutexes of one name share one lock file and own it as a
// Windows thread owns a mutex: recursively, so that a second wait succeeds and needs its own
// release. Two factories are two owners, as two processes are.
//
// A name may hold any byte: it becomes one file name (see LockFileName), so no name can reach
// another path. Descriptors are closed on exec: programs the launcher starts hold no lock.
class TFlockMutexFactory final : public platform::TMutexFactory {
 public:
  // Folder holds the lock files; Open creates it (mode 0700) when missing and refuses it
  // unless it is this user's own folder that nobody else may write in.
  explicit TFlockMutexFactory(std::filesystem::path Folder);
  ~TFlockMutexFactory() override;

  // Throws ESystemError when the folder or the lock file cannot be made or opened.
  std::unique_ptr<platform::TSystemMutex> Open(const std::string& Name) override;

  // "mutex-<name>.lock", the name with every byte other than A-Z, a-z, 0-9, '_' and '-'
  // written as %XX. A long name is cut and followed by '~' and the SHA-256 of the whole
  // name, so that the file name stays well within the system's limit.
  static std::string LockFileName(const std::string& Name);

  const std::filesystem::path& Folder() const { return FFolder; }

 private:
  class TLockFile;
  class TNamedMutex;
  class TPrivateMutex;

  std::filesystem::path FFolder;
  std::map<std::string, std::weak_ptr<TLockFile>> FLockFiles;
};

// $XDG_RUNTIME_DIR/disc-launcher, which lives as long as the user's logon; without it the
// user's private folder in the temporary folder.
std::filesystem::path DefaultLockFolder(const TUserEnvironment& Environment);

}  // namespace launcher::backends::linux_system
