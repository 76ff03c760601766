#pragma once

#include <dlfcn.h>

namespace launcher::backends::posix {

// A system library loaded when it is first needed instead of linked: a library that the
// launcher links is mapped and relocated at every start, before the menu, and holds memory in
// the settled menu whether the disc uses it or not. Its users keep it loaded once opened.

// The library of that soname, or nothing when the system has none to load.
inline void* OpenLibrary(const char* Soname) { return dlopen(Soname, RTLD_NOW | RTLD_LOCAL); }

// Sets Function to the library's function of that name; false when it has none.
template <typename TFunction>
bool FindFunction(void* Library, const char* Name, TFunction& Function) {
  Function = reinterpret_cast<TFunction>(dlsym(Library, Name));
  return Function != nullptr;
}

}  // namespace launcher::backends::posix
