#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace launcher::platform {

enum class TShowMode : std::uint8_t { Normal, Maximized, Hidden };

struct TShellRequest {
  std::string Verb = "open";
  std::string File;  // a program, a document or a web address
  std::string Parameters;
  std::string Directory;
  TShowMode Show = TShowMode::Normal;
};

// What a shortcut file holds. Paths are Windows paths.
struct TShortcut {
  std::string Target;
  std::string Arguments;
  std::string WorkingDirectory;
};

// The desktop shell: hands programs, documents and web addresses to the system.
class TShell {
 public:
  virtual ~TShell() = default;

  // The Windows-style result: greater than 32 is success.
  virtual std::int32_t Open(const TShellRequest& Request) = 0;

  // The folder of a special-folder id (0 to 15: the Windows folder, the Start menu, program
  // files ...) as the system names it; empty when the system has none.
  virtual std::string SpecialFolder(std::uint8_t Id) = 0;

  // The shortcut file at Path. With Resolve, the system may look for a target that has moved
  // and fails when it finds none. Nothing when the file cannot be read as a shortcut.
  virtual std::optional<TShortcut> ReadShortcut(const std::string& Path, bool Resolve) = 0;
};

}  // namespace launcher::platform
