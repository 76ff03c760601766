#pragma once

#include <optional>
#include <string>

namespace launcher::platform {

// The launcher's storage file, Zelk_Run.ini, shared by every launcher of the machine.
// Section and key names compare without regard to case. Failures are silent: a store that
// cannot be read reads as empty, and a write that fails returns false.
class TProfileStore {
 public:
  virtual ~TProfileStore() = default;

  // The value of Key in Section; nothing when the file, the section or the key is missing.
  virtual std::optional<std::string> ReadString(const std::string& Section,
                                                const std::string& Key) = 0;
  virtual bool WriteString(const std::string& Section, const std::string& Key,
                           const std::string& Value) = 0;
};

}  // namespace launcher::platform
