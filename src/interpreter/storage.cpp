/*
 * Keeps script values as text in a profile store under one fixed section, so callers supply only a
 * key; numbers are parsed from the same text entries that strings are read from.
 */
#include "interpreter/storage.h"

#include "support/integer_text.h"

namespace launcher::interpreter {

void WriteStorageValue(platform::TProfileStore& Store, const std::string& Key,
                       const std::string& Value) {
  // A storage file that cannot be written is not the script's concern.
  Store.WriteString(StorageSection, Key, Value);
}

std::optional<std::string> ReadStorageValue(platform::TProfileStore& Store,
                                            const std::string& Key) {
  return Store.ReadString(StorageSection, Key);
}

std::optional<std::int32_t> ReadStorageNumber(platform::TProfileStore& Store,
                                              const std::string& Key) {
  std::optional<std::string> Text = Store.ReadString(StorageSection, Key);
  // A missing key ends here, so the parser only sees text that was stored.
  if (!Text) return std::nullopt;
  return support::ParseIntegerText(*Text);
}

}  // namespace launcher::interpreter
