#include "interpreter/sound.h"

#include "support/compound_reader.h"

namespace launcher::interpreter {

bool TSound::LoadFromFile(platform::TFileSystem& Files, const std::string& Path) {
  std::string Content;
  try {
    Content = Files.ReadFile(Path);
  } catch (const platform::EFileError&) {
    // A sound that cannot be read is silence, and the old sound stays.
    return false;
  }
  Clear();
  Take(std::vector<std::uint8_t>(Content.begin(), Content.end()));
  return true;
}

bool TSound::LoadFromStream(support::TCompoundReaderStream& Stream) {
  // The whole entry, within the limit of files read whole; a failure keeps the old sound.
  const std::int32_t Size = Stream.Size();
  std::vector<std::uint8_t> Data = Stream.ReadAll();
  Clear();
  const bool Complete = static_cast<std::int64_t>(Data.size()) == Size;
  Take(std::move(Data));
  return Complete;
}

void TSound::Take(std::vector<std::uint8_t> Data) { FData = std::move(Data); }

void TSound::Clear() {
  if (FData.empty()) return;
  FPlayer.Stop();
  FData.clear();
  FData.shrink_to_fit();
}

void TSound::Play() {
  if (!FData.empty()) FPlayer.Play(FData);
}

}  // namespace launcher::interpreter
