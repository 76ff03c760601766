#pragma once

#include <SDL.h>

#include <memory>

namespace launcher::backends::gtk {

// The part of SDL2 the wave channel uses, loaded when the first sound plays. SDL2 and the sound
// libraries it needs (PulseAudio, ALSA, and the codecs of libsndfile) are two dozen libraries:
// linked to the launcher, the system would load and map them at every start, before the menu,
// whether the disc plays a sound or not.
class TSdlLibrary {
 public:
  // SDL2, or none when the system has no SDL2 to load.
  static std::unique_ptr<TSdlLibrary> Load();
  TSdlLibrary(const TSdlLibrary&) = delete;
  TSdlLibrary& operator=(const TSdlLibrary&) = delete;
  ~TSdlLibrary();

  decltype(&SDL_SetHint) SetHint = nullptr;
  decltype(&SDL_InitSubSystem) InitSubSystem = nullptr;
  decltype(&SDL_QuitSubSystem) QuitSubSystem = nullptr;
  decltype(&SDL_OpenAudioDevice) OpenAudioDevice = nullptr;
  decltype(&SDL_CloseAudioDevice) CloseAudioDevice = nullptr;
  decltype(&SDL_PauseAudioDevice) PauseAudioDevice = nullptr;
  decltype(&SDL_LockAudioDevice) LockAudioDevice = nullptr;
  decltype(&SDL_UnlockAudioDevice) UnlockAudioDevice = nullptr;
  decltype(&SDL_RWFromConstMem) RWFromConstMem = nullptr;
  decltype(&SDL_LoadWAV_RW) LoadWAV_RW = nullptr;
  decltype(&SDL_FreeWAV) FreeWAV = nullptr;
  decltype(&SDL_NewAudioStream) NewAudioStream = nullptr;
  decltype(&SDL_AudioStreamPut) AudioStreamPut = nullptr;
  decltype(&SDL_AudioStreamGet) AudioStreamGet = nullptr;
  decltype(&SDL_AudioStreamFlush) AudioStreamFlush = nullptr;
  decltype(&SDL_FreeAudioStream) FreeAudioStream = nullptr;

 private:
  explicit TSdlLibrary(void* Handle) : FHandle(Handle) {}
  // Looks every function up; false when one is missing.
  bool Resolve();

  void* FHandle;  // from dlopen, never closed
};

}  // namespace launcher::backends::gtk
