#include "backends/gtk/sdl_library.h"

#include <dlfcn.h>

namespace launcher::backends::gtk {

namespace {

// The name of SDL2's library for programs built against it (its soname).
constexpr const char* SdlLibraryName = "libSDL2-2.0.so.0";

template <typename TFunction>
bool Find(void* Handle, const char* Name, TFunction& Function) {
  Function = reinterpret_cast<TFunction>(dlsym(Handle, Name));
  return Function != nullptr;
}

}  // namespace

std::unique_ptr<TSdlLibrary> TSdlLibrary::Load() {
  void* Handle = dlopen(SdlLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (Handle == nullptr) return nullptr;
  std::unique_ptr<TSdlLibrary> Library(new TSdlLibrary(Handle));
  if (!Library->Resolve()) return nullptr;
  return Library;
}

// The library stays loaded: SDL keeps what it allocates (its hints, its audio drivers' state) in
// globals of its own for the rest of the process, as when it is linked.
TSdlLibrary::~TSdlLibrary() = default;

bool TSdlLibrary::Resolve() {
  return Find(FHandle, "SDL_SetHint", SetHint) &&
         Find(FHandle, "SDL_InitSubSystem", InitSubSystem) &&
         Find(FHandle, "SDL_QuitSubSystem", QuitSubSystem) &&
         Find(FHandle, "SDL_OpenAudioDevice", OpenAudioDevice) &&
         Find(FHandle, "SDL_CloseAudioDevice", CloseAudioDevice) &&
         Find(FHandle, "SDL_PauseAudioDevice", PauseAudioDevice) &&
         Find(FHandle, "SDL_LockAudioDevice", LockAudioDevice) &&
         Find(FHandle, "SDL_UnlockAudioDevice", UnlockAudioDevice) &&
         Find(FHandle, "SDL_RWFromConstMem", RWFromConstMem) &&
         Find(FHandle, "SDL_LoadWAV_RW", LoadWAV_RW) && Find(FHandle, "SDL_FreeWAV", FreeWAV) &&
         Find(FHandle, "SDL_NewAudioStream", NewAudioStream) &&
         Find(FHandle, "SDL_AudioStreamPut", AudioStreamPut) &&
         Find(FHandle, "SDL_AudioStreamGet", AudioStreamGet) &&
         Find(FHandle, "SDL_AudioStreamFlush", AudioStreamFlush) &&
         Find(FHandle, "SDL_FreeAudioStream", FreeAudioStream);
}

}  // namespace launcher::backends::gtk
