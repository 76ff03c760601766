/*
 * Gives a rule's name a readable sentence: a fixed table is searched for the exact name first, and
 * a name that is not in it is reworded into its own description. A new rule therefore works
 * without an entry here.
 */
#include "tools/kdm/check_rule_description.h"

#include <array>
#include <utility>

namespace launcher::tools {

namespace {

// The rules whose names alone say too little: the mistakes that otherwise fail silently first.
constexpr std::array<std::pair<std::string_view, std::string_view>, 9> Described = {{
    {"byte-order-mark",
     "The script starts with a UTF-8 byte-order mark, which hides its first section header"},
    {"utf8-text", "The script is saved as UTF-8; the launcher reads Windows-1252"},
    {"unknown-event", "A procedure is named as an event that its object does not have"},
    {"unknown-command", "A line names no command, method or property the launcher knows"},
    {"picture-format",
     "A picture file is of another kind than its name says or the launcher reads"},
    {"picture-size", "A mask or hotspot map is of another size than the frames it belongs to"},
    {"hotspot-colour", "A hotspot's colour is in no hotspot map of its graphic"},
    {"shape-size", "A window shape is of another size than its window"},
    {"script-too-long",
     "The script has more lines than the launcher reads, so it does not run at all"},
}};

}  // namespace

std::string CheckRuleDescription(std::string_view Rule) {
  for (const auto& [Name, Description] : Described) {
    if (Name == Rule) return std::string(Description);
  }
  // "some-rule" becomes "Some rule": hyphens turn into spaces and the first letter into a capital.
  std::string Text(Rule);
  for (char& Ch : Text) {
    if (Ch == '-') Ch = ' ';
  }
  // The test for an empty text guards Text[0]; a first character outside a to z stays as it is.
  if (!Text.empty() && Text[0] >= 'a' && Text[0] <= 'z')
    Text[0] = static_cast<char>(Text[0] - 'a' + 'A');
  return Text;
}

}  // namespace launcher::tools
