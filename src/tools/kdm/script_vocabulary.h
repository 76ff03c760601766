#pragma once

#include <optional>
#include <string_view>

namespace launcher::tools {

// The kinds of names a script can create, as far as the text shows them.
enum class TObjectKind {
  Procedure,
  Window,
  Graphic,
  HotSpot,
  Animation,
  ScrollList,
  Sound,
  Application,
  Number,
  String,
};

const char* KindName(TObjectKind Kind);

// How many parameters a command or method takes, and what the launcher does otherwise.
struct TCallRule {
  int Min = 0;
  int Max = -1;  // -1: no upper limit
  // True when parameters beyond Max are ignored (a warning) rather than a failure.
  bool ExtraIgnored = false;
  // The 0-based index from which the parameters name files, or -1.
  int FilesFrom = -1;
  // The kind of object the command creates under its first (raw) parameter.
  std::optional<TObjectKind> Creates;
};

// The launcher's commands (upper case), and the methods and properties of each kind. These
// rows mirror the dispatch of src/interpreter/global_commands.cpp, methods.cpp and
// properties.cpp, whose tables are private to the interpreter.
std::optional<TCallRule> CommandRule(std::string_view Name);
std::optional<TCallRule> MethodRule(TObjectKind Kind, std::string_view Name);
bool HasMethods(TObjectKind Kind);

// The kind of value a readable property gives, or nothing when the kind has no such readable
// property.
std::optional<TObjectKind> ReadablePropertyKind(TObjectKind Kind, std::string_view Name);
bool IsWritableProperty(TObjectKind Kind, std::string_view Name);

}  // namespace launcher::tools
