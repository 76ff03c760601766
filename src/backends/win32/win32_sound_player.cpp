#include "backends/win32/win32_sound_player.h"

// clang-format off
#include "backends/win32/windows_api.h"
#include <mmsystem.h>
// clang-format on

#include <new>
#include <optional>
#include <utility>

#include "support/wave_image.h"

namespace launcher::backends::win32 {

TWin32SoundPlayer::~TWin32SoundPlayer() {
  if (!FPlaying.empty()) Stop();
}

void TWin32SoundPlayer::Play(std::span<const std::uint8_t> Wave) {
  std::optional<std::vector<std::uint8_t>> Image;
  try {
    Image = support::BoundedWaveCopy(Wave);
  } catch (const std::bad_alloc&) {
    // A sound too large for memory is silence too.
  }
  if (!Image) {
    Stop();
    return;
  }
  // The call stops the sound before it returns; only then may the old copy go.
  PlaySoundA(reinterpret_cast<LPCSTR>(Image->data()), nullptr,
             SND_MEMORY | SND_ASYNC | SND_NODEFAULT);
  FPlaying = std::move(*Image);
}

void TWin32SoundPlayer::Stop() {
  PlaySoundA(nullptr, nullptr, 0);
  FPlaying = {};
}

}  // namespace launcher::backends::win32
