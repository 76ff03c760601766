#include "interpreter/named_object_table.h"

#include <algorithm>

#include "support/text_helpers.h"

namespace launcher::interpreter {

std::size_t TNamedObjectTable::LowerBound(std::string_view Name) const {
  auto It = std::lower_bound(FEntries.begin(), FEntries.end(), Name,
                             [](const TEntry& Entry, std::string_view Wanted) {
                               return support::CompareTextAscii(Entry.Name, Wanted) < 0;
                             });
  return static_cast<std::size_t>(It - FEntries.begin());
}

int TNamedObjectTable::IndexOfName(std::string_view Name) const {
  std::size_t Index = LowerBound(Name);
  if (Index < FEntries.size() && support::CompareTextAscii(FEntries[Index].Name, Name) == 0) {
    return static_cast<int>(Index);
  }
  return -1;
}

int TNamedObjectTable::Add(std::string_view Name, std::shared_ptr<TNamedObject> Object,
                           std::shared_ptr<TNamedObject>* Replaced) {
  std::size_t Index = LowerBound(Name);
  if (Index < FEntries.size() && support::CompareTextAscii(FEntries[Index].Name, Name) == 0) {
    std::shared_ptr<TNamedObject> Old = std::move(FEntries[Index].Object);
    FEntries[Index].Object = std::move(Object);
    if (Replaced != nullptr) *Replaced = std::move(Old);
    return static_cast<int>(Index);
  }
  FEntries.insert(FEntries.begin() + static_cast<std::ptrdiff_t>(Index),
                  TEntry{std::string(Name), std::move(Object)});
  if (Replaced != nullptr) Replaced->reset();
  return static_cast<int>(Index);
}

std::shared_ptr<TNamedObject> TNamedObjectTable::Remove(int Index) {
  auto It = FEntries.begin() + Index;
  std::shared_ptr<TNamedObject> Object = std::move(It->Object);
  FEntries.erase(It);
  return Object;
}

}  // namespace launcher::interpreter
