#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "interpreter/script_reading.h"

namespace launcher::interpreter {
namespace {

// Where a block starting at each line ends: only first-column IFs and ENDIFs count, an IF at any
// line (indented ones too) ends at the first later ENDIF no later IF takes.
TEST(BlockEnds, MatchesAsTheLauncherSearchesForwardFromEachLine) {
  struct TCase {
    const char* FName;
    std::vector<std::string> FLines;
    std::vector<int> FEnds;
  };
  const TCase Cases[] = {
      {"flat blocks", {"IF A=1 THEN", "x", "ENDIF", "IF B=1 THEN", "ENDIF"}, {2, 2, -1, 4, -1}},
      {"nested blocks", {"IF A=1 THEN", "IF B=1 THEN", "ENDIF", "ENDIF"}, {3, 2, 3, -1}},
      {"an indented IF or ENDIF does not count",
       {"IF A=1 THEN", "  IF B=1 THEN", "  ENDIF", "ENDIF"},
       {3, 3, 3, -1}},
      {"letter case and ENDIFS", {"if A=1 THEN", "endifs"}, {1, -1}},
      {"an IF without an ENDIF, and one whose ENDIF a later IF takes",
       {"IF A=1 THEN", "IF B=1 THEN", "ENDIF"},
       {-1, 2, -1}},
      {"an ENDIF before any IF", {"ENDIF", "IF A=1 THEN", "ENDIF"}, {-1, 2, -1}},
      {"no lines", {}, {}},
  };
  for (const TCase& Case : Cases) {
    EXPECT_EQ(BlockEnds(Case.FLines), Case.FEnds) << Case.FName;
  }
}

// The same as searching forward from each line, counting depth, on many mixed scripts.
TEST(BlockEnds, AgreesWithASearchFromEachLine) {
  const std::vector<std::string> Kinds = {"IF A=1 THEN", "  IF A=1 THEN", "ENDIF", "  ENDIF", "x"};
  std::mt19937 Random(7);
  for (int Round = 0; Round < 300; ++Round) {
    std::vector<std::string> Lines(Random() % 12);
    for (std::string& Line : Lines) Line = Kinds[Random() % Kinds.size()];
    std::vector<int> Searched(Lines.size(), -1);
    for (std::size_t I = 0; I < Lines.size(); ++I) {
      int Depth = 1;
      for (std::size_t J = I + 1; J < Lines.size() && Searched[I] < 0; ++J) {
        if (CountsAsBlockIf(Lines[J])) ++Depth;
        if (CountsAsBlockEndIf(Lines[J]) && --Depth == 0) Searched[I] = static_cast<int>(J);
      }
    }
    ASSERT_EQ(BlockEnds(Lines), Searched) << "round " << Round;
  }
}

}  // namespace
}  // namespace launcher::interpreter
