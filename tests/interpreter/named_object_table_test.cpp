#include "interpreter/named_object_table.h"

#include <gtest/gtest.h>

#include "support/text_helpers.h"

namespace launcher::interpreter {
namespace {

class TThing final : public TNamedObject {};

TEST(NamedObjectTable, KeepsNamesSortedAndFindsThemWithoutRegardToCase) {
  TNamedObjectTable Table;
  for (const char* Name : {"Menu", "about", "Zeta", "_x", "b2"}) {
    Table.Add(Name, std::make_shared<TThing>());
  }
  ASSERT_EQ(Table.Count(), 5);
  for (int I = 1; I < Table.Count(); ++I) {
    EXPECT_LT(support::UpperCaseAscii(Table.At(I - 1).Name),
              support::UpperCaseAscii(Table.At(I).Name));
  }
  EXPECT_EQ(Table.IndexOfName("MENU"), Table.IndexOfName("menu"));
  EXPECT_GE(Table.IndexOfName("ABOUT"), 0);
  EXPECT_EQ(Table.IndexOfName("Men"), -1);
  EXPECT_EQ(Table.IndexOfName(""), -1);
}

TEST(NamedObjectTable, AddingAPresentNameRepointsTheEntryAndHandsBackTheOldObject) {
  TNamedObjectTable Table;
  auto First = std::make_shared<TThing>();
  auto Second = std::make_shared<TThing>();
  int Index = Table.Add("Menu", First);
  std::shared_ptr<TNamedObject> Replaced;
  EXPECT_EQ(Table.Add("MENU", Second, &Replaced), Index);
  EXPECT_EQ(Table.Count(), 1);
  EXPECT_EQ(Table.At(Index).Name, "Menu");  // the first spelling stays
  EXPECT_EQ(Table.At(Index).Object, Second);
  EXPECT_EQ(Replaced, First);
}

}  // namespace
}  // namespace launcher::interpreter
