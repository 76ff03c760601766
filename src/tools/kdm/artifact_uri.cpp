#include "tools/kdm/artifact_uri.h"

#include <filesystem>

namespace launcher::tools {

namespace {

bool Unreserved(unsigned char Ch) {
  return (Ch >= 'A' && Ch <= 'Z') || (Ch >= 'a' && Ch <= 'z') || (Ch >= '0' && Ch <= '9') ||
         Ch == '-' || Ch == '.' || Ch == '_' || Ch == '~';
}

// ":" is kept only where it cannot be read as the end of a scheme: in an absolute path, whose
// URI already has one.
std::string Encoded(const std::string& Path, bool KeepColon) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string Uri;
  for (const char Byte : Path) {
    const auto Ch = static_cast<unsigned char>(Byte);
    if (Unreserved(Ch) || Ch == '/' || (KeepColon && Ch == ':')) {
      Uri += Byte;
    } else {
      Uri += '%';
      Uri += Hex[Ch >> 4];
      Uri += Hex[Ch & 0xF];
    }
  }
  return Uri;
}

}  // namespace

TArtifactUri ArtifactUri(const std::string& Path) {
  // Backslashes are separators only where the system says so (on Windows).
  const std::filesystem::path Native(Path);
  const std::string Generic = Native.generic_string();
  if (!Native.has_root_directory()) return {Encoded(Generic, false), true};
  // "/home/x" gives file:///home/x; "C:/x" gives file:///C:/x.
  return {"file://" + std::string(Generic.starts_with('/') ? "" : "/") + Encoded(Generic, true),
          false};
}

}  // namespace launcher::tools
