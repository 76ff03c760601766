// Writes a few well-formed shortcut files (.lnk) into the folder given, as seeds for the shortcut
// target: local and network targets, every optional string, UTF-16 and ANSI strings.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "backends/posix/lnk_builder.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_lnk_seeds FOLDER\n");
    return 2;
  }
  using launcher::testing::LnkFile;
  using launcher::testing::TLnkFields;
  const std::vector<std::pair<std::string, TLnkFields>> Seeds = {
      {"local.lnk", {.Target = "C:\\Program Files\\Tool\\tool.exe"}},
      {"strings.lnk",
       {.Target = "C:\\Apps\\app.exe",
        .Description = "The app",
        .RelativePath = "..\\Apps\\app.exe",
        .WorkingDirectory = "C:\\Apps",
        .Arguments = "/open \"a b\""}},
      {"ansi.lnk", {.Target = "D:\\Setup\\setup.exe", .Arguments = "-x", .Unicode = false}},
      {"network.lnk", {.Target = "\\\\server\\share\\dir\\app.exe", .WorkingDirectory = ""}},
      {"no_target.lnk", {.Description = "Control Panel item"}},
  };
  const std::filesystem::path Folder = argv[1];
  for (const auto& [Name, Fields] : Seeds) {
    std::ofstream Out(Folder / Name, std::ios::binary);
    Out << LnkFile(Fields);
    if (!Out) {
      std::fprintf(stderr, "make_lnk_seeds: cannot write %s\n", (Folder / Name).c_str());
      return 1;
    }
  }
  return 0;
}
