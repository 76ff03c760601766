/*
 * Pairs each template's folder with its account; only the removal touches the disk.
 */
#include "test_prefix_templates.h"

#include <filesystem>

namespace launcher::end_to_end {

namespace fs = std::filesystem;

namespace {

fs::path StandardUserTemplateHome() {
  return fs::temp_directory_path() / WINE_STANDARD_USER_TEMPLATE_HOME;
}

}  // namespace

TPrefixTemplate AdministratorPrefixTemplate() {
  return {WINE_PREFIX_TEMPLATE, TWindowsAccount::Administrator};
}

TPrefixTemplate StandardUserPrefixTemplate() {
  return {StandardUserTemplateHome() / "prefix-template", TWindowsAccount::StandardUser};
}

// Takes the lock and the log beside the template too; a folder already gone is no error.
void RemoveStandardUserPrefixTemplate() { fs::remove_all(StandardUserTemplateHome()); }

}  // namespace launcher::end_to_end
