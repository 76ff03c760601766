/*
 * Checks, without changing anything, that an entry would survive being written as profile lines
 * and read back.
 */
#include "support/profile_text.h"

namespace launcher::support {

bool CanStoreInProfile(std::string_view Section, std::string_view Key, std::string_view Value) {
  // The explicit length keeps the NUL in the set; built from the bare literal, the view would stop
  // before it.
  constexpr std::string_view LineBreaking{"\r\n\0", 3};
  for (const std::string_view Text : {Section, Key, Value}) {
    if (Text.find_first_of(LineBreaking) != std::string_view::npos) return false;
  }
  if (Section.find(']') != std::string_view::npos) return false;
  if (Key.find('=') != std::string_view::npos) return false;
  const std::size_t First = Key.find_first_not_of(" \t");
  return First != std::string_view::npos && Key[First] != ';' && Key[First] != '[';
}

}  // namespace launcher::support
