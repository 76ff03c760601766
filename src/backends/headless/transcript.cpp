/*
 * Builds each event as a JSON object, time and kind first, and flushes it as one line.
 */
#include "backends/headless/transcript.h"

#include "support/cp1252.h"

namespace launcher::backends::headless {

void TTranscript::Write(std::string_view Event, nlohmann::ordered_json Fields) {
  if (FStopped) return;
  nlohmann::ordered_json Line = nlohmann::ordered_json::object();
  Line["t"] = FClock();
  Line["ev"] = Event;
  for (auto& [Key, Value] : Fields.items()) Line[Key] = std::move(Value);
  FOut << Line.dump() << '\n';
  FOut.flush();
}

void TTranscript::WriteEnd(const std::string& Reason) {
  // Write drops lines once stopped, so it is reopened for this one and closed again after it.
  FStopped = false;
  Write("end", {{"reason", Reason}});
  FStopped = true;
}

std::string TTranscript::Text(std::string_view Cp1252) { return support::Cp1252ToUtf8(Cp1252); }

}  // namespace launcher::backends::headless
