#include <random>
#include <stdexcept>
#include <system_error>

#include "tools/kdm/scratch_folder.h"

namespace launcher::tools {

namespace fs = std::filesystem;

TScratchFolder::TScratchFolder(const std::string& Prefix) {
  // The user's own temporary folder (%TEMP%), whose rights a new folder takes: the user's alone.
  const fs::path Temporary = fs::temp_directory_path();
  std::random_device Random;
  constexpr char Characters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::error_code Failure;
  for (int Attempt = 0; Attempt < 100; ++Attempt) {
    std::string Name = Prefix;
    for (int I = 0; I < 8; ++I) Name += Characters[Random() % (sizeof Characters - 1)];
    // false without a failure: the name is taken, another is tried.
    if (fs::create_directory(Temporary / Name, Failure)) {
      FPath = Temporary / Name;
      return;
    }
    if (Failure) break;
  }
  throw std::runtime_error("Cannot make a scratch folder in " + Temporary.string() +
                           (Failure ? ": " + Failure.message() : std::string()));
}

TScratchFolder::~TScratchFolder() {
  std::error_code Ignored;
  fs::remove_all(FPath, Ignored);
}

}  // namespace launcher::tools
