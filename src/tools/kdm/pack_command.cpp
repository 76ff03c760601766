#include "tools/kdm/pack_command.h"

namespace launcher::tools {

TPackCommand::TPackCommand(CLI::App& Parent) {
  FCommand = Parent.add_subcommand("pack", "(being written)");
}

int TPackCommand::Execute(std::ostream&, std::ostream& Err) const {
  Err << "kdm pack: not yet\n";
  return 2;
}

}  // namespace launcher::tools
