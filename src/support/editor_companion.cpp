#include "support/editor_companion.h"

#include <cstring>

namespace launcher::support {

namespace {

bool EndsWith(const std::string& Text, const char* End) {
  const std::size_t Length = std::strlen(End);
  return Text.size() >= Length && Text.compare(Text.size() - Length, Length, End) == 0;
}

}  // namespace

bool IsEditorCompanion(const std::string& Name) {
  if (Name.empty()) return true;
  return Name.front() == '.' || Name.front() == '#' || Name.back() == '~' ||
         EndsWith(Name, ".swp") || EndsWith(Name, ".swx");
}

}  // namespace launcher::support
