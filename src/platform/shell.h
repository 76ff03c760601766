#pragma once

#include <cstdint>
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

// The desktop shell: hands programs, documents and web addresses to the system.
class TShell {
 public:
  virtual ~TShell() = default;

  // The Windows-style result: greater than 32 is success.
  virtual std::int32_t Open(const TShellRequest& Request) = 0;
};

}  // namespace launcher::platform
