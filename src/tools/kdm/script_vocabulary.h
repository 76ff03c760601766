#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The kinds of value a parameter or a property takes.
struct TValueKinds {
  bool Number = false;
  bool String = false;
  std::vector<TObjectKind> Objects;
};

// "a number", "a window or a graphic", ...
std::string DescribeKinds(const TValueKinds& Kinds);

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
  // The kinds each parameter takes, by position, then the kinds of every later one; nothing
  // where any value does or where the launcher ignores a value of the wrong kind.
  std::vector<std::optional<TValueKinds>> Takes;
  std::optional<TValueKinds> RestTake;
};

// The kinds the parameter at Index (0-based) takes, when the launcher refuses the others.
std::optional<TValueKinds> ParameterKinds(const TCallRule& Rule, int Index);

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
// The kinds of value a writable property takes.
std::optional<TValueKinds> WrittenKinds(TObjectKind Kind, std::string_view Name);

// The names of the commands, and of the methods and properties (read or written) of a kind,
// upper case: what a misspelt name is matched against.
std::vector<std::string> CommandNames();
std::vector<std::string> MethodNames(TObjectKind Kind);
std::vector<std::string> PropertyNames(TObjectKind Kind);

// The events the launcher calls for an object of the kind, as procedure names spell them after
// the object's name and "_" ("Click", "MouseEnter", ...); none for kinds that have no events.
// These mirror the calls in src/sprites/window.cpp and src/interpreter/scroll_to_list.cpp.
std::vector<std::string> EventNames(TObjectKind Kind);

}  // namespace launcher::tools
