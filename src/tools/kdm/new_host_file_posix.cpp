#include <fcntl.h>
#include <unistd.h>

#include "tools/kdm/new_host_file.h"

namespace launcher::tools {

// Made with the permissions of a newly created file (0666 less the umask).
int CreateNewHostFile(const std::filesystem::path& Path) {
  return ::open(Path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

bool SyncHostFile(int Fd) { return ::fsync(Fd) == 0; }

bool CloseHostFile(int Fd) { return ::close(Fd) == 0; }

}  // namespace launcher::tools
