/*
 * Writes trace events as transcript lines stamped with the milliseconds since construction.
 */
#include "tools/kdm/preview_transcript.h"

#include <stdexcept>

namespace launcher::tools {

// The declaration order of the members matters: FOut and FBegan are built before FTranscript,
// which gets the stream and a clock that reads FBegan.
TPreviewTranscript::TPreviewTranscript(const std::filesystem::path& File)
    : FOut(File, std::ios::binary | std::ios::trunc), FTranscript(FOut, [this] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now() - FBegan)
            .count();
      }) {
  if (!FOut) throw std::runtime_error("cannot write the transcript " + File.string());
}

void TPreviewTranscript::ProcedureRun(const std::string& Name, bool Outermost) {
  FTranscript.Write(
      "proc", {{"name", backends::headless::TTranscript::Text(Name)}, {"outermost", Outermost}});
}

void TPreviewTranscript::Reloaded() { FTranscript.Write("reload"); }

}  // namespace launcher::tools
