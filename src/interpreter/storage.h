#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/profile_store.h"

namespace launcher::interpreter {

// Script values kept across runs in the section "Storage" of the storage file.
inline constexpr const char* StorageSection = "Storage";

void WriteStorageValue(platform::TProfileStore& Store, const std::string& Key,
                       const std::string& Value);
std::optional<std::string> ReadStorageValue(platform::TProfileStore& Store, const std::string& Key);
// The stored text as an integer (decimal, or hexadecimal written with 0x or $); nothing when
// the key is missing or holds no integer.
std::optional<std::int32_t> ReadStorageNumber(platform::TProfileStore& Store,
                                              const std::string& Key);

}  // namespace launcher::interpreter
