/*
 * Runs the xdotool program once with the given arguments on one X display, and turns a missing
 * program or an unsuccessful end into an exception.
 */
#include "xdotool.h"

#include <chrono>
#include <filesystem>
#include <stdexcept>

#include "child_process.h"

namespace launcher::end_to_end {
namespace {

constexpr std::chrono::seconds XdotoolTimeout{10};
constexpr const char* XdotoolProgram = "/usr/bin/xdotool";

// Each argument gets a space before it, so the text can follow the program's name directly in a
// message.
std::string Joined(const std::vector<std::string>& Arguments) {
  std::string Text;
  for (const std::string& Argument : Arguments) Text += " " + Argument;
  return Text;
}

}  // namespace

void RunXdotool(const std::string& DisplayName, const std::vector<std::string>& Arguments) {
  if (!std::filesystem::exists(XdotoolProgram))
    throw std::runtime_error(std::string(XdotoolProgram) +
                             " is missing: install the package xdotool");
  TChildSpec Spec;
  Spec.Program = XdotoolProgram;
  Spec.Arguments = Arguments;
  Spec.Environment = {"DISPLAY=" + DisplayName, "PATH=/usr/bin:/bin"};
  TChildProcess Xdotool(Spec);
  const std::optional<int> Status = Xdotool.WaitForExit(XdotoolTimeout);
  // An empty optional is unequal to 0 too, so a wait that yields no exit status also throws.
  if (Status != 0) throw std::runtime_error("xdotool" + Joined(Arguments) + " failed");
}

}  // namespace launcher::end_to_end
