#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "interpreter/named_object.h"
#include "platform/file_system.h"
#include "platform/sound_player.h"

namespace launcher::support {
class TCompoundReaderStream;
}

namespace launcher::interpreter {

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
  void Take(std::vector<std::uint8_t> Data);

  std::vector<std::uint8_t> FData;
  platform::TSoundPlayer& FPlayer;
};

}  // namespace launcher::interpreter
