/*
 * Checks a table of shared objects under names: the order it keeps, lookup without regard to
 * letter case, and what happens to spelling and object when a name is added again or removed.
 */
#include "interpreter/named_object_table.h"

#include <gtest/gtest.h>

namespace launcher::interpreter {
namespace {

// Needs no content, since the tests only compare which object they get back.
class TThing final : public TNamedObject {};

TEST(NamedObjectTable, KeepsNamesSortedAndFindsThemWithoutRegardToCase) {
  TNamedObjectTable Table;
  for (const char* Name : {"Menu", "about", "Zeta", "_x", "b2"}) {
    Table.Add(Name, std::make_shared<TThing>());
  }
  std::vector<std::string> Order;
  for (const auto& [Name, Object] : Table) Order.push_back(Name);
  // The underscore (95) comes after Z (90) but before a (97), so its last place shows that names
  // are compared as capitals.
  EXPECT_EQ(Order, (std::vector<std::string>{"about", "b2", "Menu", "Zeta", "_x"}));
  EXPECT_EQ(Table.Find("MENU"), Table.Find("menu"));
  EXPECT_NE(Table.Find("ABOUT"), nullptr);
  EXPECT_EQ(Table.Find("Men"), nullptr);
  EXPECT_EQ(Table.Find(""), nullptr);
}

TEST(NamedObjectTable, AddingAPresentNameRepointsTheEntryAndHandsBackTheOldObject) {
  TNamedObjectTable Table;
  auto First = std::make_shared<TThing>();
  auto Second = std::make_shared<TThing>();
  Table.Add("Menu", First);
  std::shared_ptr<TNamedObject> Replaced;
  Table.Add("MENU", Second, &Replaced);
  ASSERT_EQ(Table.Count(), 1);
  EXPECT_EQ(Table.begin()->first, "Menu");  // the first spelling stays
  EXPECT_EQ(Table.Find("menu"), Second.get());
  EXPECT_EQ(Replaced, First);
  EXPECT_EQ(Table.Remove("mEnU"), Second);
  EXPECT_TRUE(Table.Empty());
  EXPECT_EQ(Table.Remove("Menu"), nullptr);
}

}  // namespace
}  // namespace launcher::interpreter
