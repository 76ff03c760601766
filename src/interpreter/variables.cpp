#include "interpreter/variables.h"

#include <string>

#include "interpreter/script_errors.h"

namespace launcher::interpreter {

void TVariableTextKind::Exceeded() {
  throw EScriptRuntimeError(
      "Text too large: the script's variables would hold more than 256 MiB of text");
}

void TStringVariable::SetValue(std::string Value) {
  const auto OldSize = static_cast<std::int64_t>(FValue.size());
  // The old text no longer counts once replaced, so a text may replace one as long as itself.
  FCounted = {};
  try {
    FCounted = support::TReservation<TVariableTextKind>(static_cast<std::int64_t>(Value.size()));
  } catch (...) {
    FCounted = support::TReservation<TVariableTextKind>(OldSize);
    throw;
  }
  FValue = std::move(Value);
}

}  // namespace launcher::interpreter
