#pragma once

#include <memory>

namespace launcher::interpreter {

// Everything a script knows by name: procedures, variables, windows, graphics, hotspots,
// animations, scroll lists, sounds and application entries. The kind of an object is its class.
class TNamedObject : public std::enable_shared_from_this<TNamedObject> {
 public:
  TNamedObject() = default;
  TNamedObject(const TNamedObject&) = delete;
  TNamedObject& operator=(const TNamedObject&) = delete;
  virtual ~TNamedObject() = default;
};

}  // namespace launcher::interpreter
