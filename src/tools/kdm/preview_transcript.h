#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>

#include "backends/headless/transcript.h"
#include "platform/trace.h"

namespace launcher::tools {

// `kdm preview --transcript FILE`: the procedures the menu runs, one JSON line each as `kdm
// run` writes them (`{"t":..,"ev":"proc","name":..,"outermost":..}`), t in milliseconds since the
// preview began (the desktop's own time, not a virtual one), and a `reload` line where a save
// started the menu again.
class TPreviewTranscript final : public platform::TTraceSink {
 public:
  // Throws std::runtime_error when the file cannot be written.
  explicit TPreviewTranscript(const std::filesystem::path& File);

  void ProcedureRun(const std::string& Name, bool Outermost) override;
  void Reloaded();

 private:
  std::ofstream FOut;
  std::chrono::steady_clock::time_point FBegan = std::chrono::steady_clock::now();
  backends::headless::TTranscript FTranscript;
};

}  // namespace launcher::tools
