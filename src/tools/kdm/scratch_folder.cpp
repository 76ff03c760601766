#include "tools/kdm/scratch_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace launcher::tools {

namespace fs = std::filesystem;

TScratchFolder::TScratchFolder(const std::string& Prefix) {
  std::string Pattern = (fs::temp_directory_path() / (Prefix + "XXXXXX")).string();
  // mkdtemp makes it mode 0700: what the launcher stores there is the user's alone.
  if (::mkdtemp(Pattern.data()) == nullptr) {
    throw std::runtime_error("Cannot make a scratch folder " + Pattern + ": " +
                             std::strerror(errno));
  }
  FPath = Pattern;
}

TScratchFolder::~TScratchFolder() {
  std::error_code Ignored;
  fs::remove_all(FPath, Ignored);
}

}  // namespace launcher::tools
