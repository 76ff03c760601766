#pragma once

#include <string_view>

namespace launcher::interpreter {

// A statement (no IF line) cut where the launcher cuts it, before any name is looked up: at the
// first '.' and the first '=' outside double-quoted stretches. The views point into the
// statement's text.
struct TStatementParts {
  int Dot = 0;     // position (from 1) of the first '.' outside quotes, or 0
  int Equals = 0;  // position (from 1) of the first '=' outside quotes, or 0
  // NAME.PROPERTY=VALUE: a dot before the '='. Neither part is trimmed.
  bool PropertyForm = false;
  std::string_view Name;      // up to the first of the dot and the '=', else the whole text
  std::string_view AfterDot;  // after the dot, when there is one: a method and its parameters
  std::string_view Property;  // between the dot and the '=' in the property form
  std::string_view Value;     // after the '=', when there is one
};

TStatementParts SplitStatement(std::string_view Statement);

// "NAME rest" cut at its first space, quotes not considered.
struct TFirstSpaceSplit {
  std::string_view Head;  // up to the space, else the whole text
  std::string_view Rest;  // after that one space, else empty
};

TFirstSpaceSplit SplitAtFirstSpace(std::string_view Text);

}  // namespace launcher::interpreter
