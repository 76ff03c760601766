/*
 * Runs the kdm command line: it registers the subcommands on one parser, parses the arguments and
 * hands over to the chosen command, whose result becomes the exit code.
 */
#include "tools/kdm/kdm_main.h"

#include <CLI/CLI.hpp>

#include "tools/kdm/autorun_command.h"
#include "tools/kdm/check_command.h"
#include "tools/kdm/decode_command.h"
#include "tools/kdm/image_command.h"
#include "tools/kdm/list_command.h"
#include "tools/kdm/pack_command.h"
#include "tools/kdm/preview_command.h"
#include "tools/kdm/run_command.h"
#include "tools/kdm/shape_command.h"

namespace launcher::tools {

int KdmMain(const std::vector<std::string>& Arguments, std::ostream& Out, std::ostream& Err) {
  CLI::App App{"kdm: tools for disc authors", "kdm"};
  App.require_subcommand(1);
  App.set_version_flag("--version", std::string("kdm ") + PROJECT_VERSION,
                       "Print the version and exit");
  // The commands attach to App before the parse, which can only recognise subcommands it already
  // has.
  TRunCommand Run(App);
  TDecodeCommand Decode(App);
  TPackCommand Pack(App);
  TListCommand List(App);
  TShapeCommand Shape(App);
  TCheckCommand Check(App);
  TImageCommand Image(App);
  TAutorunCommand Autorun(App);
  TPreviewCommand Preview(App);
  try {
    // This overload of parse takes arguments from the back, so "check a.kdm" goes in as "a.kdm",
    // "check". The program name must not be among them.
    std::vector<std::string> Reversed(Arguments.rbegin(), Arguments.rend());
    App.parse(Reversed);
  } catch (const CLI::ParseError& Error) {
    // Help is an answer (0); every other fault of the command line is a usage error (2).
    if (App.exit(Error, Out, Err) == 0) return 0;
    return 2;
  }
  // require_subcommand(1) lets exactly one subcommand through, so the order of these tests does
  // not matter.
  if (Run.Chosen()) return Run.Execute(Out, Err);
  if (Decode.Chosen()) return Decode.Execute(Out, Err);
  if (Pack.Chosen()) return Pack.Execute(Out, Err);
  if (List.Chosen()) return List.Execute(Out, Err);
  if (Shape.Chosen()) return Shape.Execute(Out, Err);
  if (Check.Chosen()) return Check.Execute(Out, Err);
  if (Image.Chosen()) return Image.Execute(Out, Err);
  if (Autorun.Chosen()) return Autorun.Execute(Out, Err);
  if (Preview.Chosen()) return Preview.Execute(Out, Err);
  return 2;
}

}  // namespace launcher::tools
