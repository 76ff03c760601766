#pragma once

#include <exception>
#include <new>
#include <string>

namespace launcher::backends::loop {

// The text the top-level report shows for the failure being handled; call it inside a catch.
// Memory running out is named as such rather than by the library's own word for it.
inline std::string CurrentFailureText() {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    return "Out of memory";
  } catch (const std::exception& Failure) {
    return Failure.what();
  } catch (...) {
    return "Unknown failure";
  }
}

}  // namespace launcher::backends::loop
