// The names and labels of a disc image: what each system can hold, and the label made from a
// folder's name.

#include <gtest/gtest.h>

#include "tools/kdm/image_names.h"

namespace launcher::tools {
namespace {

TEST(DiscImageNames, LabelFromTheFolderName) {
  // Blanks, dots and dashes between words become '_' and are dropped at the ends; é leaves
  // nothing. "..." has nothing left and falls back to DISC. In the last case the cut at 32
  // characters would end in '_', so 31 remain.
  const std::vector<std::pair<std::string, std::string>> Cases = {
      {"demo", "DEMO"},
      {"My Disc-2", "MY_DISC_2"},
      {"  spring.sale  ", "SPRING_SALE"},
      {"Caf\xC3\xA9 Menu", "CAF_MENU"},
      {"snake_case__kept", "SNAKE_CASE__KEPT"},
      {"...", "DISC"},
      {std::string(40, 'a'), std::string(32, 'A')},
      {std::string(31, 'a') + " b", std::string(31, 'A')},
  };
  for (const auto& [Name, Label] : Cases) {
    EXPECT_EQ(VolumeLabelFromName(Name), Label) << Name;
    EXPECT_FALSE(VolumeLabelFault(Label)) << Label;
  }
  EXPECT_TRUE(VolumeLabelFault(std::string(33, 'A')));
  EXPECT_TRUE(VolumeLabelFault("demo"));
  EXPECT_TRUE(VolumeLabelFault(""));
}

TEST(DiscImageNames, WhatANameMayHold) {
  const std::string Longest = std::string(63, 'x') + "\xC3\xA9";  // 64 units, 65 bytes
  for (const std::string& Fine :
       {std::string("Caf\xC3\xA9.txt"), Longest, std::string("\xE6\x97\xA5\xE6\x9C\xAC.txt"),
        std::string(".hidden")}) {
    EXPECT_FALSE(DiscNameFault(Fine)) << Fine;
  }
  // In order: 65 units, a character Windows forbids, a control character, a dot and a blank at the
  // end, a character that needs two UTF-16 units, and a byte that is not UTF-8.
  for (const std::string& Refused :
       {Longest + "x", std::string("a*b"), std::string("tab\there"), std::string("end."),
        std::string("end "), std::string("\xF0\x9F\x98\x80.txt"), std::string("bad\xE9.txt")}) {
    EXPECT_TRUE(DiscNameFault(Refused)) << Refused;
  }
}

TEST(DiscImageNames, WindowsTellsNoCaseApart) {
  EXPECT_EQ(WindowsNameKey("Caf\xC3\xA9.TXT"), WindowsNameKey("CAF\xC3\x89.txt"));
  EXPECT_EQ(WindowsNameKey("\xC5\x93uvre"), WindowsNameKey("\xC5\x92UVRE"));  // œ, Œ
  EXPECT_EQ(WindowsNameKey("\xC3\xBF"), WindowsNameKey("\xC5\xB8"));          // ÿ, Ÿ
  // Only case is folded: an accent still makes another name.
  EXPECT_NE(WindowsNameKey("a"), WindowsNameKey("\xC3\xA0"));                 // a, à
}

}  // namespace
}  // namespace launcher::tools
