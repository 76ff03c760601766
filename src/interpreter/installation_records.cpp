/*
 * Links an application entry to the path of its installed copy in the profile store.
 * RememberInstalled and IsInstalled first get the disc number from GetCDNumber and give up without
 * one, while LookupInstalled is handed the number by its caller.
 */
#include "interpreter/installation_records.h"

#include "interpreter/variables.h"

namespace launcher::interpreter {

namespace {

constexpr const char* AppsSection = "Apps";

}  // namespace

std::optional<std::string> GetCDNumber(const TInterpreter& Interpreter) {
  const auto* Variable = dynamic_cast<const TStringVariable*>(Interpreter.FindObject("CDNumber"));
  if (Variable == nullptr) return std::nullopt;
  return Variable->Value();
}

std::string LookupInstalled(TInterpreter& Interpreter, const TScriptApplication& Entry,
                            const std::string& CD) {
  platform::TProfileStore& Profile = Interpreter.Platform().Profile();
  // For disc "3" and entry "7" the key "3-7" is tried first, then "37". An empty stored path
  // counts as missing, so it too leads to the second key.
  std::string Path = Profile.ReadString(AppsSection, CD + "-" + Entry.FUniqueNumber).value_or("");
  if (Path.empty()) Path = Profile.ReadString(AppsSection, CD + Entry.FUniqueNumber).value_or("");
  return Path;
}

void RememberInstalled(TInterpreter& Interpreter, const TScriptApplication& Entry,
                       const std::string& Path) {
  const auto CD = GetCDNumber(Interpreter);
  if (!CD) return;
  // A record that cannot be written is not worth a message: the launch goes on.
  Interpreter.Platform().Profile().WriteString(AppsSection, *CD + "-" + Entry.FUniqueNumber, Path);
}

bool IsInstalled(TInterpreter& Interpreter, const TScriptApplication& Entry) {
  if (Entry.FDirectFromCD) return false;
  const auto CD = GetCDNumber(Interpreter);
  return CD && !LookupInstalled(Interpreter, Entry, *CD).empty();
}

}  // namespace launcher::interpreter
