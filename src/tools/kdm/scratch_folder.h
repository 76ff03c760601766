#pragma once

#include <filesystem>
#include <string>

namespace launcher::tools {

// A new, empty folder of this user's in the temporary folder ($TMPDIR, else /tmp), removed with
// all it holds when the object goes.
class TScratchFolder {
 public:
  // Its name is Prefix followed by random characters. Throws std::runtime_error when it cannot
  // be made.
  explicit TScratchFolder(const std::string& Prefix);
  ~TScratchFolder();

  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return FPath; }

 private:
  std::filesystem::path FPath;
};

}  // namespace launcher::tools
