#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/kdm/script_checker.h"
#include "tools/kdm/script_file_probe.h"

namespace launcher::tools {

// Opens the pictures, masks, hotspot maps and window shapes that a script loads, through the
// launcher's own readers, and reports what only their content shows: a picture of a kind the
// launcher does not read or under the wrong name, a mask or map of another size than the
// frames it serves, a hotspot colour that no map of its graphic holds, a shape of another size
// than its window. The checker tells it the script's statements in text order; names are
// compared upper case. Files that are missing or that no reader takes are left to other checks
// (or to the run): only what can be read is compared.
class TDiscPictureCheck {
 public:
  enum class TCell { Frame, Mask, HotSpotMap };

  explicit TDiscPictureCheck(TScriptFileProbe& Files) : FFiles(Files) {}

  // GRAPHIC.LOADFRAME, LOADMASK or LOADHOTSPOT on line Index (from 0), parameters as written.
  void LoadPictures(int Index, const std::string& Graphic, TCell Kind,
                    const std::vector<std::string>& Parameters);
  // GRAPHIC.FRAMEWIDTH= or FRAMEHEIGHT=: the loaded pictures are discarded, and the next one
  // sets the size again.
  void FrameSizeWritten(const std::string& Graphic);
  // NEWHOTSPOT NAME,COLOUR,GRAPHIC on line Index.
  void NewHotSpot(int Index, const std::string& Name, const std::string& Colour,
                  const std::string& Graphic);
  // WINDOW.WIDTH= or WINDOW.HEIGHT= with the value as written.
  void WindowSize(const std::string& Window, bool Width, const std::string& Value);
  // WINDOW.LOADSHAPE FILE on line Index.
  void LoadShape(int Index, const std::string& Window, const std::string& File);

  // What was found, once the whole script has been gone through.
  std::vector<TCheckFinding> Findings();

 private:
  struct TSize {
    std::int64_t Width = 0;
    std::int64_t Height = 0;
  };
  // The size every picture of a graphic is stretched to: that of its first picture.
  struct TCellSize {
    TSize Size;
    std::string File;
    bool FromFrame = false;
  };
  struct TGraphic {
    std::optional<TCellSize> Cells;
    bool CellsKnown = true;  // false when the first picture could not be read or is not named
    std::vector<std::uint32_t> MapColours;  // of every hotspot map, as the hit test gives them
    bool MapsKnown = true;  // false when a map could not be read or is not named literally
    bool HasMaps = false;
  };
  struct THotSpot {
    int Index = 0;
    std::string Name;
    std::string Graphic;
    std::uint32_t Colour = 0;
  };
  struct TShape {
    int Index = 0;
    std::string Window;
    std::string File;
    TSize Extent;
  };
  // A window's size, when the script writes it once with a number (or always with the same).
  struct TWindowSize {
    std::optional<std::int64_t> Width, Height;
    bool WidthVaries = false, HeightVaries = false;
  };

  void LoadPicture(int Index, TGraphic& Graphic, const std::string& GraphicName, TCell Kind,
                   const std::string& Method, const std::string& File);

  void Error(int Index, const char* Rule, std::string Message);
  void Warning(int Index, const char* Rule, std::string Message);

  TScriptFileProbe& FFiles;
  std::map<std::string, TGraphic> FGraphics;
  std::vector<THotSpot> FHotSpots;
  std::vector<TShape> FShapes;
  std::map<std::string, TWindowSize> FWindows;
  std::vector<TCheckFinding> FFindings;
};

}  // namespace launcher::tools
