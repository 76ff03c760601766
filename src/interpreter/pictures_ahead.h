#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "interpreter/script_path.h"
#include "pictures/bitmap.h"
#include "platform/platform.h"

namespace launcher::interpreter {

// Pictures decoded ahead of the script, while the start sequence waits for its timer: the
// pictures that the script's load lines name, read and decoded in their order, one at a time.
// A load of the script takes one only when the file (for an entry, its compound file) has the
// stamp it had before it was read (the same file, size, write and change times), so what the
// script sees is what decoding the file at that moment would give; every other load, and any
// picture that could not be read or decoded ahead, goes its usual way.
//
// Only files beside the script are read ahead (named plainly or inside a compound file there),
// never a drive path that the script may name for a drive without a disc.
class TPicturesAhead {
 public:
  // At most this many pictures, and this many bytes of their pixels, wait to be taken.
  static constexpr std::size_t MaxPictures = 128;
  static constexpr std::int64_t MaxPixelBytes = std::int64_t{64} * 1024 * 1024;

  // The pictures that the load lines (LOADFRAME, LOADMASK, LOADHOTSPOT) of Lines name, in their
  // order, resolved as the script at ScriptFileName will resolve them. Replaces any earlier plan
  // and every picture still waiting.
  void Plan(const std::vector<std::string>& Lines, const std::string& ScriptFileName,
            const std::string& ExeName);
  // The planned files, in order.
  const std::vector<TScriptPath>& Planned() const { return FPlanned; }

  // Reads and decodes the next planned picture; false once nothing is left to do.
  bool DecodeNext(platform::TPlatform& Platform);

  // The picture decoded ahead from Path, when the file still has the stamp it had before it was
  // read; nothing otherwise. Either way the picture is no longer held.
  std::optional<pictures::TBitmap> TakeUnchanged(platform::TFileSystem& Files,
                                                 const TScriptPath& Path);

  bool Empty() const { return FNext == FPlanned.size() && FReady.empty(); }
  // Drops the plan and every picture still waiting, and the pixels they hold.
  void Clear();

 private:
  struct TReady {
    TScriptPath Path;
    platform::TFileStamp Stamp;  // of the file read, taken before reading it
    pictures::TBitmap Picture;
  };

  std::vector<TScriptPath> FPlanned;
  std::size_t FNext = 0;  // the next planned file to decode
  std::vector<TReady> FReady;
  std::int64_t FReadyPixelBytes = 0;
};

}  // namespace launcher::interpreter
