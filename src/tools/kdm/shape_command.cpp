#include "tools/kdm/shape_command.h"

namespace launcher::tools {

TShapeCommand::TShapeCommand(CLI::App& Parent) {
  FCommand = Parent.add_subcommand("shape", "(being written)");
}

int TShapeCommand::Execute(std::ostream&, std::ostream& Err) const {
  Err << "kdm shape: not yet\n";
  return 2;
}

}  // namespace launcher::tools
