#pragma once

#include <string>
#include <string_view>

namespace launcher::interpreter {

// A statement whose double quotes do not pair up: the launcher refuses it as a whole.
bool HasUnpairedQuote(std::string_view Statement);

// A string value as written: a double quote first and last. A lone quote counts too (it stands
// for the empty string), the empty text does not.
bool IsQuoted(std::string_view Text);

// The characters between the outer quotes of a quoted text; a pair of quotes inside stands for
// one, a single quote inside stays as it is. Empty for a lone quote.
std::string Unquote(std::string_view Quoted);

}  // namespace launcher::interpreter
