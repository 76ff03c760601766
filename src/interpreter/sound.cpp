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
  return Take(std::span(reinterpret_cast<const std::uint8_t*>(Content.data()), Content.size()));
}

bool TSound::LoadFromStream(support::TCompoundReaderStream& Stream) {
  // The whole entry, within the limit of files read whole; a failure keeps the old sound.
  const std::int32_t Size = Stream.Size();
  const std::vector<std::uint8_t> Data = Stream.ReadAll();
  const bool Complete = static_cast<std::int64_t>(Data.size()) == Size;
  return Take(Data) && Complete;
}

bool TSound::Take(std::span<const std::uint8_t> Bytes) {
  TSoundData Copy;
  try {
    Copy.assign(Bytes.begin(), Bytes.end());
  } catch (const TSoundBudgetKind::EExceeded&) {
    // The old sound's bytes still count: without them the new one may fit.
    Clear();
    try {
      Copy.assign(Bytes.begin(), Bytes.end());
    } catch (const TSoundBudgetKind::EExceeded&) {
      return false;
    }
  }
  Clear();
  FData = std::move(Copy);
  return true;
}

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
