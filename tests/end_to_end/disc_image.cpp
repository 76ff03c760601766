#include "disc_image.h"

#include <stdexcept>

#include "child_process.h"

namespace launcher::end_to_end {
namespace {

namespace fs = std::filesystem;

constexpr const char* XorrisoProgram = "/usr/bin/xorriso";

// A small disc's image takes well under a second.
constexpr std::chrono::seconds MasteringTimeout{60};

}  // namespace

std::optional<std::string> DiscImagesUnavailable() {
  if (!fs::exists(XorrisoProgram))
    return std::string(XorrisoProgram) + " is missing: no disc image can be made";
  return std::nullopt;
}

void MakeDiscImage(const fs::path& Folder, const fs::path& Out, const std::string& Label) {
  const fs::path Log = Out.string() + ".log";
  TChildSpec Spec;
  Spec.Program = XorrisoProgram;
  Spec.Arguments = {"-as", "mkisofs", "-J", "-R", "-V", Label, "-o", Out.string(), Folder.string()};
  Spec.Environment = {"PATH=/usr/bin:/bin"};
  Spec.LogFile = Log;
  TChildProcess Mastering(Spec);
  if (Mastering.WaitForExit(MasteringTimeout) != 0)
    throw std::runtime_error("the disc image " + Out.string() + " could not be made, see " +
                             Log.string());
}

}  // namespace launcher::end_to_end
