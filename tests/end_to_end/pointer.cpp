/*
 * Turns each pointer action into one xdotool process on the display FDisplayName and waits for it
 * to end, so actions take effect in the order of the calls; a failure throws.
 */
#include "pointer.h"

#include <stdexcept>

#include "child_process.h"

namespace launcher::end_to_end {
namespace {

constexpr std::chrono::seconds XdotoolTimeout{10};
constexpr const char* XdotoolProgram = "/usr/bin/xdotool";

std::string Joined(const std::vector<std::string>& Arguments) {
  std::string Text;
  for (const std::string& Argument : Arguments) Text += " " + Argument;
  return Text;
}

}  // namespace

void TPointer::Run(const std::vector<std::string>& Arguments) const {
  if (!std::filesystem::exists(XdotoolProgram))
    throw std::runtime_error(std::string(XdotoolProgram) +
                             " is missing: install the package xdotool");
  TChildSpec Spec;
  Spec.Program = XdotoolProgram;
  Spec.Arguments = Arguments;
  Spec.Environment = {"DISPLAY=" + FDisplayName, "PATH=/usr/bin:/bin"};
  TChildProcess Xdotool(Spec);
  const std::optional<int> Status = Xdotool.WaitForExit(XdotoolTimeout);
  // An empty Status, when xdotool has not ended within 10 seconds, also differs from 0, so a
  // timeout throws just as a failing exit status does.
  if (Status != 0) throw std::runtime_error("xdotool" + Joined(Arguments) + " failed");
}

void TPointer::MoveTo(int X, int Y) const {
  // --sync holds xdotool until the pointer has moved, so a following Click lands at the new place.
  Run({"mousemove", "--sync", std::to_string(X), std::to_string(Y)});
}

void TPointer::Click() const { Run({"click", "1"}); }

}  // namespace launcher::end_to_end
