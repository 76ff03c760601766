/*
 * Keeps script objects under names in a sorted map that shares their ownership, and moves that
 * ownership out to the caller when an entry is removed.
 */
#include "interpreter/named_object_table.h"

#include <utility>

#include "support/text_helpers.h"

namespace launcher::interpreter {

bool TNamedObjectTable::TNameLess::operator()(std::string_view Left, std::string_view Right) const {
  // Names that compare as 0 are one key, so "Menu" and "MENU" share an entry.
  return support::CompareTextAscii(Left, Right) < 0;
}

TNamedObject* TNamedObjectTable::Find(std::string_view Name) const {
  auto It = FEntries.find(Name);
  return It == FEntries.end() ? nullptr : It->second.get();
}

void TNamedObjectTable::Add(std::string_view Name, std::shared_ptr<TNamedObject> Object,
                            std::shared_ptr<TNamedObject>* Replaced) {
  auto It = FEntries.find(Name);
  if (It == FEntries.end()) {
    FEntries.emplace(std::string(Name), std::move(Object));
    if (Replaced != nullptr) Replaced->reset();
    return;
  }
  std::shared_ptr<TNamedObject> Old = std::exchange(It->second, std::move(Object));
  // Without Replaced, the table's hold on the old object ends on return, when the entry already
  // refers to the new one.
  if (Replaced != nullptr) *Replaced = std::move(Old);
}

std::shared_ptr<TNamedObject> TNamedObjectTable::Remove(std::string_view Name) {
  auto It = FEntries.find(Name);
  if (It == FEntries.end()) return nullptr;
  std::shared_ptr<TNamedObject> Object = std::move(It->second);
  FEntries.erase(It);
  return Object;
}

std::shared_ptr<TNamedObject> TNamedObjectTable::RemoveFirst() {
  // On an empty table begin() equals end(), and using it is undefined.
  auto It = FEntries.begin();
  std::shared_ptr<TNamedObject> Object = std::move(It->second);
  FEntries.erase(It);
  return Object;
}

}  // namespace launcher::interpreter
