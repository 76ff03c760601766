// The harness of the Windows build's end-to-end tests. Its steps of a test run, each alone:
//   --prepare-wine-prefix                 makes the administrator's template prefix anew
//   --prepare-standard-user-wine-prefix   makes the standard user's template prefix anew
//   --remove-standard-user-wine-prefix    removes the standard user's template (the last step)
// Otherwise it runs the tests, which make a template themselves when it is missing.

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <iostream>
#include <string_view>

#include "test_prefix_templates.h"

namespace {

using namespace launcher::end_to_end;

struct TStep {
  std::string_view Option;
  const char* Failure;
  std::function<void()> Run;
};

int RunStep(const TStep& Step) {
  try {
    Step.Run();
    return 0;
  } catch (const std::exception& Error) {
    std::cerr << Step.Failure << ": " << Error.what() << "\n";
    return 1;
  }
}

}  // namespace

int main(int ArgumentCount, char** Arguments) {
  const TStep Steps[] = {
      {"--prepare-wine-prefix", "the template wine prefix could not be made",
       [] { RebuildPrefixTemplate(AdministratorPrefixTemplate()); }},
      {"--prepare-standard-user-wine-prefix",
       "the standard user's template wine prefix could not be made",
       [] { RebuildPrefixTemplate(StandardUserPrefixTemplate()); }},
      {"--remove-standard-user-wine-prefix",
       "the standard user's template wine prefix could not be removed",
       [] { RemoveStandardUserPrefixTemplate(); }},
  };
  if (ArgumentCount == 2) {
    for (const TStep& Step : Steps) {
      if (Arguments[1] == Step.Option) return RunStep(Step);
    }
  }
  ::testing::InitGoogleTest(&ArgumentCount, Arguments);
  return RUN_ALL_TESTS();
}
