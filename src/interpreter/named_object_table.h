#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "interpreter/named_object.h"

namespace launcher::interpreter {

// The one table from name to object, kept sorted by name; names compare without regard to
// ASCII letter case. Adding a name that is present re-points its entry to the new object.
// Lookups, additions and removals cost the logarithm of the table's size, so scripts with a
// great many names load, run and close in good time.
class TNamedObjectTable {
 public:
  struct TNameLess {
    using is_transparent = void;
    bool operator()(std::string_view Left, std::string_view Right) const;
  };
  using TEntries = std::map<std::string, std::shared_ptr<TNamedObject>, TNameLess>;

  int Count() const { return static_cast<int>(FEntries.size()); }
  bool Empty() const { return FEntries.empty(); }
  // In name order.
  TEntries::const_iterator begin() const { return FEntries.begin(); }
  TEntries::const_iterator end() const { return FEntries.end(); }

  // The object under Name, or null.
  TNamedObject* Find(std::string_view Name) const;
  // Adds the name, or re-points the existing entry (whose name keeps the spelling it was first
  // given) and hands back the object it referred to before.
  void Add(std::string_view Name, std::shared_ptr<TNamedObject> Object,
           std::shared_ptr<TNamedObject>* Replaced = nullptr);
  // Removes the entry and hands its object to the caller; null when the name is absent.
  std::shared_ptr<TNamedObject> Remove(std::string_view Name);
  // Removes the first entry in name order; the table must not be empty.
  std::shared_ptr<TNamedObject> RemoveFirst();

 private:
  TEntries FEntries;
};

}  // namespace launcher::interpreter
