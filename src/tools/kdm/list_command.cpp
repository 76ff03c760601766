#include "tools/kdm/list_command.h"

namespace launcher::tools {

TListCommand::TListCommand(CLI::App& Parent) {
  FCommand = Parent.add_subcommand("list", "(being written)");
}

int TListCommand::Execute(std::ostream&, std::ostream& Err) const {
  Err << "kdm list: not yet\n";
  return 2;
}

}  // namespace launcher::tools
