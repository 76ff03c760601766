#pragma once

#include "prefix_template.h"

namespace launcher::end_to_end {

// The template prefixes of this build's wine tests, made anew by the first steps of a test run.

// An administrator's, a 64-bit Windows with wine's 32-bit part, in the build folder.
TPrefixTemplate AdministratorPrefixTemplate();

// A standard user's, a 32-bit Windows, which that user must reach while the build folder may lie
// under a home that only root enters: in a folder of the temporary folder named after the build
// folder, so that two build trees never share one. The last step of a test run removes it.
TPrefixTemplate StandardUserPrefixTemplate();

// Removes the standard user's template with the folder that holds it.
void RemoveStandardUserPrefixTemplate();

}  // namespace launcher::end_to_end
