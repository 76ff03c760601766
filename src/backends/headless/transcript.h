#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace launcher::backends::headless {

// The record of a headless run: one JSON object a line, each with the virtual time "t" and
// the kind of event "ev". Texts of the core are Windows-1252 and are written as UTF-8.
class TTranscript {
 public:
  TTranscript(std::ostream& Out, std::function<std::int64_t()> Clock)
      : FOut(Out), FClock(std::move(Clock)) {}

  // Writes one line, unless the run has ended.
  void Write(std::string_view Event,
             nlohmann::ordered_json Fields = nlohmann::ordered_json::object());
  // The run has ended: nothing is written from now on but the closing `end` line.
  void Stop() { FStopped = true; }
  bool Stopped() const { return FStopped; }
  void WriteEnd(const std::string& Reason);

  // A core text as a JSON string.
  static std::string Text(std::string_view Cp1252);

 private:
  std::ostream& FOut;
  std::function<std::int64_t()> FClock;
  bool FStopped = false;
};

}  // namespace launcher::backends::headless
