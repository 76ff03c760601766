#pragma once

// Reads disc images back with xorriso, a reader independent of the libisofs calls that wrote
// them: the Rock Ridge tree as Linux shows it, the Joliet tree as Windows shows it, and the files.

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

namespace launcher::testing {

// The output of a shell command, and whether it ended with status 0.
struct TCommandOutput {
  bool Succeeded = false;
  std::string Text;
};

inline TCommandOutput RunShell(const std::string& Command) {
  TCommandOutput Output;
  FILE* Pipe = ::popen((Command + " 2>/dev/null").c_str(), "r");
  if (Pipe == nullptr) return Output;
  char Buffer[4096];
  for (std::size_t Read; (Read = std::fread(Buffer, 1, sizeof Buffer, Pipe)) > 0;) {
    Output.Text.append(Buffer, Read);
  }
  Output.Succeeded = ::pclose(Pipe) == 0;
  return Output;
}

inline bool XorrisoAvailable() { return RunShell("command -v xorriso osirrox").Succeeded; }

inline std::string ShellQuoted(const std::filesystem::path& Path) {
  std::string Quoted = "'";
  for (const char Character : Path.string()) {
    Quoted += Character == '\'' ? std::string("'\\''") : std::string(1, Character);
  }
  return Quoted + "'";
}

// Every path of one tree of the image ("/" first) with the mode column of its listing
// ("-rwxr-xr-x"). Joliet: the tree that Windows reads, with Rock Ridge ignored.
inline std::map<std::string, std::string> ListImage(const std::filesystem::path& Image,
                                                    bool Joliet) {
  const TCommandOutput Listing =
      RunShell(std::string("xorriso ") + (Joliet ? "-read_fs norock " : "") + "-indev " +
               ShellQuoted(Image) + " -find / -exec lsdl");
  std::map<std::string, std::string> Tree;
  std::size_t At = 0;
  while (At < Listing.Text.size()) {
    std::size_t End = Listing.Text.find('\n', At);
    if (End == std::string::npos) End = Listing.Text.size();
    const std::string Line = Listing.Text.substr(At, End - At);
    At = End + 1;
    const auto Open = Line.find(" '");
    if (Open == std::string::npos || Line.back() != '\'') continue;
    Tree[Line.substr(Open + 2, Line.size() - Open - 3)] = Line.substr(0, 10);
  }
  return Tree;
}

// The image's Rock Ridge tree extracted into Folder; true when every file was read.
inline bool ExtractImage(const std::filesystem::path& Image, const std::filesystem::path& Folder) {
  return RunShell("osirrox -indev " + ShellQuoted(Image) + " -extract / " + ShellQuoted(Folder))
      .Succeeded;
}

}  // namespace launcher::testing
