#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "interpreter/named_object.h"
#include "platform/file_system.h"
#include "platform/sound_player.h"
#include "support/budget.h"

namespace launcher::support {
class TCompoundReaderStream;
}

namespace launcher::interpreter {

// All sounds of the process together hold at most this many bytes: 512 MiB. A sound that would
// go beyond is silence.
struct TSoundBudgetKind {
  static constexpr std::int64_t Limit = std::int64_t{512} * 1024 * 1024;
  struct EExceeded {};
  [[noreturn]] static void Exceeded() { throw EExceeded{}; }
};
using TSoundData =
    std::vector<std::uint8_t, support::TBudgetedAllocator<std::uint8_t, TSoundBudgetKind>>;

// One wave file held in memory and played in the background on the process's one wave channel.
class TSound final : public TNamedObject {
 public:
  TSound(std::string Name, platform::TSoundPlayer& Player)
      : FName(std::move(Name)), FPlayer(Player) {}
  // Clears first, so that the player never reads freed memory.
  ~TSound() override { Clear(); }

  // Reads the whole file; false, keeping the old sound, when it cannot be opened or read.
  bool LoadFromFile(platform::TFileSystem& Files, const std::string& Path);
  // Replaces the sound with the stream's entry; false when fewer bytes than its size could be
  // read. Failures of the stream itself pass to the caller, and the old sound stays.
  bool LoadFromStream(support::TCompoundReaderStream& Stream);
  // Stops whatever the process is playing, then frees the data; nothing without data.
  void Clear();
  // Starts playing the data and returns at once; nothing without data.
  void Play();

  bool Empty() const { return FData.empty(); }

  std::string FName;

 private:
  // Replaces the data with a counted copy of Bytes; false when all sounds together would exceed
  // their budget even without the old one, which is then silence.
  bool Take(std::span<const std::uint8_t> Bytes);

  TSoundData FData;
  platform::TSoundPlayer& FPlayer;
};

}  // namespace launcher::interpreter
