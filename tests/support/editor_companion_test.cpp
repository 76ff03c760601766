#include "support/editor_companion.h"

#include <gtest/gtest.h>

namespace launcher::support {
namespace {

TEST(EditorCompanionTest, EditorCompanionNames) {
  for (const char* Name : {".x.swp", "#x#", "x~", "x.swp", "x.swx", ".hidden"})
    EXPECT_TRUE(IsEditorCompanion(Name)) << Name;
  for (const char* Name : {"launcher.kdm", "a.bmp", "menu.dat", "x.swap"})
    EXPECT_FALSE(IsEditorCompanion(Name)) << Name;
}

}  // namespace
}  // namespace launcher::support
