#include "backends/gtk/sdl_library.h"

#include "backends/posix/loaded_library.h"

namespace launcher::backends::gtk {

using posix::FindFunction;
using posix::OpenLibrary;

namespace {

// The name of SDL2's library for programs built against it (its soname).
constexpr const char* SdlLibraryName = "libSDL2-2.0.so.0";

}  // namespace

std::unique_ptr<TSdlLibrary> TSdlLibrary::Load() {
  void* Handle = OpenLibrary(SdlLibraryName);
  if (Handle == nullptr) return nullptr;
  std::unique_ptr<TSdlLibrary> Library(new TSdlLibrary(Handle));
  if (!Library->Resolve()) return nullptr;
  return Library;
}

// The library stays loaded: SDL keeps what it allocates (its hints, its audio drivers' state) in
// globals of its own for the rest of the process, as when it is linked.
TSdlLibrary::~TSdlLibrary() = default;

bool TSdlLibrary::Resolve() {
  return FindFunction(FHandle, "SDL_SetHint", SetHint) &&
         FindFunction(FHandle, "SDL_InitSubSystem", InitSubSystem) &&
         FindFunction(FHandle, "SDL_QuitSubSystem", QuitSubSystem) &&
         FindFunction(FHandle, "SDL_OpenAudioDevice", OpenAudioDevice) &&
         FindFunction(FHandle, "SDL_CloseAudioDevice", CloseAudioDevice) &&
         FindFunction(FHandle, "SDL_PauseAudioDevice", PauseAudioDevice) &&
         FindFunction(FHandle, "SDL_LockAudioDevice", LockAudioDevice) &&
         FindFunction(FHandle, "SDL_UnlockAudioDevice", UnlockAudioDevice) &&
         FindFunction(FHandle, "SDL_RWFromConstMem", RWFromConstMem) &&
         FindFunction(FHandle, "SDL_LoadWAV_RW", LoadWAV_RW) &&
         FindFunction(FHandle, "SDL_FreeWAV", FreeWAV) &&
         FindFunction(FHandle, "SDL_NewAudioStream", NewAudioStream) &&
         FindFunction(FHandle, "SDL_AudioStreamPut", AudioStreamPut) &&
         FindFunction(FHandle, "SDL_AudioStreamGet", AudioStreamGet) &&
         FindFunction(FHandle, "SDL_AudioStreamFlush", AudioStreamFlush) &&
         FindFunction(FHandle, "SDL_FreeAudioStream", FreeAudioStream);
}

}  // namespace launcher::backends::gtk
