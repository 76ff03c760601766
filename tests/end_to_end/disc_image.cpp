#include "disc_image.h"

#include <stdexcept>

#include "child_process.h"

namespace launcher::end_to_end {
namespace {

namespace fs = std::filesystem;

// A small disc's image takes well under a second.
constexpr std::chrono::seconds MasteringTimeout{60};

}  // namespace

void MakeDiscImage(const fs::path& Kdm, const fs::path& Folder, const fs::path& Out,
                   const std::string& Label, TAutorun Autorun) {
  const fs::path Log = Out.string() + ".log";
  TChildSpec Spec;
  Spec.Program = Kdm;
  Spec.Arguments = {"image", Folder.string(), Out.string(), "--label", Label};
  if (Autorun == TAutorun::Made) Spec.Arguments.push_back("--autorun");
  Spec.Environment = {"PATH=/usr/bin:/bin"};
  Spec.LogFile = Log;
  TChildProcess Mastering(Spec);
  if (Mastering.WaitForExit(MasteringTimeout) != 0)
    throw std::runtime_error("kdm image could not make " + Out.string() + ", see " + Log.string());
}

}  // namespace launcher::end_to_end
