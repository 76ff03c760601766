/*
 * Creates, flushes and closes new files through the C runtime's descriptor calls, turning their
 * zero-on-success results into the booleans callers test.
 */
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include "tools/kdm/new_host_file.h"

namespace launcher::tools {

int CreateNewHostFile(const std::filesystem::path& Path) {
  return ::_wopen(Path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                  _S_IREAD | _S_IWRITE);
}

bool SyncHostFile(int Fd) { return ::_commit(Fd) == 0; }

bool CloseHostFile(int Fd) { return ::_close(Fd) == 0; }

}  // namespace launcher::tools
