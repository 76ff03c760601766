#include "tools/kdm/check_rule_description.h"

#include <array>
#include <utility>

namespace launcher::tools {

namespace {

// The rules whose names alone say too little.
constexpr std::array<std::pair<std::string_view, std::string_view>, 1> Described = {{
    {"script-too-long",
     "The script has more lines than the launcher reads, so it does not run at all"},
}};

}  // namespace

std::string CheckRuleDescription(std::string_view Rule) {
  for (const auto& [Name, Description] : Described) {
    if (Name == Rule) return std::string(Description);
  }
  std::string Text(Rule);
  for (char& Ch : Text) {
    if (Ch == '-') Ch = ' ';
  }
  if (!Text.empty() && Text[0] >= 'a' && Text[0] <= 'z')
    Text[0] = static_cast<char>(Text[0] - 'a' + 'A');
  return Text;
}

}  // namespace launcher::tools
