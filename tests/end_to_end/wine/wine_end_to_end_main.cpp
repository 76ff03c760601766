// The harness of the Windows build's end-to-end tests. With --prepare-wine-prefix it only
// makes the template prefix anew (the first step of a test run); otherwise it runs the tests,
// which make the template themselves when it is missing.

#include <gtest/gtest.h>

#include <cstring>
#include <exception>
#include <iostream>

#include "prefix_template.h"

int main(int ArgumentCount, char** Arguments) {
  if (ArgumentCount == 2 && std::strcmp(Arguments[1], "--prepare-wine-prefix") == 0) {
    try {
      launcher::end_to_end::RebuildPrefixTemplate(WINE_PREFIX_TEMPLATE);
      return 0;
    } catch (const std::exception& Error) {
      std::cerr << "the template wine prefix could not be made: " << Error.what() << "\n";
      return 1;
    }
  }
  ::testing::InitGoogleTest(&ArgumentCount, Arguments);
  return RUN_ALL_TESTS();
}
