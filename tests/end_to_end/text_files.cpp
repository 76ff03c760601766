/*
 * Reads back what programs under test left on disk. ReadIniValue works on the lines from
 * ReadLines, so a missing file simply yields no value.
 */
#include "text_files.h"

#include <fstream>
#include <sstream>

namespace launcher::end_to_end {

namespace fs = std::filesystem;

std::vector<std::string> ReadLines(const fs::path& Path) {
  std::vector<std::string> Lines;
  std::ifstream In(Path, std::ios::binary);
  for (std::string Line; std::getline(In, Line);) {
    if (!Line.empty() && Line.back() == '\r') Line.pop_back();
    Lines.push_back(Line);
  }
  return Lines;
}

std::optional<std::string> ReadIniValue(const fs::path& Path, const std::string& Section,
                                        const std::string& Key) {
  bool InSection = false;
  for (const std::string& Line : ReadLines(Path)) {
    if (!Line.empty() && Line.front() == '[') {
      // The whole line must match, and any other header ends the section.
      InSection = Line == "[" + Section + "]";
    } else if (InSection && Line.starts_with(Key + "=")) {
      // The first match wins; the value keeps any further equals signs, so K=a=b gives a=b.
      return Line.substr(Key.size() + 1);
    }
  }
  return std::nullopt;
}

std::string ReadLogs(const fs::path& LogFolder) {
  std::string Text;
  // The files come in no particular order, and a missing folder throws.
  for (const fs::directory_entry& Entry : fs::directory_iterator(LogFolder)) {
    std::ifstream In(Entry.path(), std::ios::binary);
    std::ostringstream Log;
    Log << In.rdbuf();
    Text += "--- " + Entry.path().filename().string() + ":\n" + Log.str();
  }
  return Text;
}

}  // namespace launcher::end_to_end
