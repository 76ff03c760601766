#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace launcher::tools {

// A host file that cannot be opened, read or written; the message names it.
class EHostFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A path in double quotes, as the tools' messages show it.
std::string Quoted(const std::string& Path);

// The whole host file, within the launcher's limit on files read whole.
std::vector<std::uint8_t> ReadHostFile(const std::string& Path);

// Writes Bytes as the whole host file.
void WriteHostFile(const std::string& Path, const std::vector<std::uint8_t>& Bytes);

}  // namespace launcher::tools
