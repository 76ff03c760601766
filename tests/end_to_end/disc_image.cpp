/*
 * Builds the `kdm image` command line, adds `--autorun` only for TAutorun::Made, and hands it to
 * RunKdm with a log path beside the image.
 */
#include "disc_image.h"

#include "kdm_program.h"

namespace launcher::end_to_end {

void MakeDiscImage(const std::filesystem::path& Kdm, const std::filesystem::path& Folder,
                   const std::filesystem::path& Out, const std::string& Label, TAutorun Autorun) {
  std::vector<std::string> Arguments = {"image", Folder.string(), Out.string(), "--label", Label};
  if (Autorun == TAutorun::Made) Arguments.push_back("--autorun");
  RunKdm(Kdm, Arguments, Out.string() + ".log");
}

}  // namespace launcher::end_to_end
