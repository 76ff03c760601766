#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/named_object.h"

namespace launcher::interpreter {

// The one table from name to object, kept sorted by name; names compare without regard to
// ASCII letter case. Adding a name that is present re-points its entry to the new object.
class TNamedObjectTable {
 public:
  struct TEntry {
    std::string Name;  // as it was first given
    std::shared_ptr<TNamedObject> Object;
  };

  int Count() const { return static_cast<int>(FEntries.size()); }
  const TEntry& At(int Index) const { return FEntries[static_cast<std::size_t>(Index)]; }

  // The entry's index, or -1.
  int IndexOfName(std::string_view Name) const;
  // Adds the name, or re-points the existing entry; returns the entry's index and hands back
  // the object the entry referred to before (null for a new entry).
  int Add(std::string_view Name, std::shared_ptr<TNamedObject> Object,
          std::shared_ptr<TNamedObject>* Replaced = nullptr);
  // Removes the entry and hands its object to the caller.
  std::shared_ptr<TNamedObject> Remove(int Index);

 private:
  // The index of the first entry whose name is not less than Name.
  std::size_t LowerBound(std::string_view Name) const;

  std::vector<TEntry> FEntries;
};

}  // namespace launcher::interpreter
