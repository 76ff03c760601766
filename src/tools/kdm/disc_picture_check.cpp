/*
 * Finds mistakes in the picture and shape files a script names, by reading them and remembering
 * for each graphic and window what was loaded or written so far. The calls must come in the
 * script's order, since the first picture loaded sets the size that later ones are held against.
 * File kinds and picture sizes are judged at once; hotspot colours and shapes wait until Findings,
 * because maps and window sizes may come after the lines that depend on them. Where a variable or
 * an unreadable file leaves a fact open, the check that needs it is skipped.
 */
#include "tools/kdm/disc_picture_check.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <set>
#include <span>

#include "interpreter/quoted_string.h"
#include "pictures/colour.h"
#include "pictures/jpeg_reader.h"
#include "pictures/picture_errors.h"
#include "pictures/picture_file.h"
#include "shapes/region_data.h"
#include "shapes/region_payload.h"
#include "support/text_helpers.h"

namespace launcher::tools {

namespace {

using support::UpperCaseAscii;

std::string Quote(std::string_view Text) { return "\"" + std::string(Text) + "\""; }

// The whole text must be one decimal number that fits 32 bits: "-5" gives -5, while "12A", "+5",
// an empty text and an overflowing number give nothing. Callers take nothing to mean that the
// value is not known before the script runs.
std::optional<std::int32_t> NumberOf(std::string_view Text) {
  std::int32_t Value = 0;
  auto [End, Fault] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
  if (Text.empty() || Fault != std::errc() || End != Text.data() + Text.size()) return std::nullopt;
  return Value;
}

// What a picture file is, by its first bytes.
enum class TPictureKind { Bitmap, Jpeg, Png, Gif, Unknown };

TPictureKind KindOf(std::span<const std::uint8_t> Data) {
  const auto Starts = [&](std::initializer_list<std::uint8_t> Bytes) {
    // The length is compared first, so a file shorter than the signature is never read past its
    // end.
    return Data.size() >= Bytes.size() && std::equal(Bytes.begin(), Bytes.end(), Data.begin());
  };
  if (Starts({'B', 'M'})) return TPictureKind::Bitmap;
  if (Starts({0xFF, 0xD8, 0xFF})) return TPictureKind::Jpeg;
  if (Starts({0x89, 'P', 'N', 'G'})) return TPictureKind::Png;
  if (Starts({'G', 'I', 'F', '8'})) return TPictureKind::Gif;
  return TPictureKind::Unknown;
}

// The extension of a file name as written (".bmp"), or "no extension".
std::string ExtensionOf(std::string_view FileName) {
  const std::size_t Dot = FileName.find_last_of('.');
  const std::size_t Separator = FileName.find_last_of("\\:/");
  // A dot before the last separator belongs to a folder: "A.B\PIC" has no extension.
  if (Dot == std::string_view::npos || (Separator != std::string_view::npos && Dot < Separator))
    return "no extension";
  return std::string(FileName.substr(Dot));
}

// Why the launcher cannot read the picture under its name, or nothing.
std::optional<std::string> KindProblem(const std::string& File, TPictureKind Kind) {
  // The name, not the content, decides how a picture is read, so a JPEG or bitmap under the
  // other's name is a problem although its content is of a kind the launcher reads.
  const bool JpegName = pictures::IsJpegFileName(File);
  const std::string Named = " named " + ExtensionOf(File);
  switch (Kind) {
    case TPictureKind::Png:
      return Quote(File) + " is a PNG picture: pictures are Windows bitmaps (.bmp) or JPEG (.jpg)";
    case TPictureKind::Gif:
      return Quote(File) + " is a GIF picture: pictures are Windows bitmaps (.bmp) or JPEG (.jpg)";
    case TPictureKind::Jpeg:
      if (!JpegName) return Quote(File) + " is a JPEG picture" + Named + ": name it .jpg";
      return std::nullopt;
    case TPictureKind::Bitmap:
      if (JpegName) return Quote(File) + " is a Windows bitmap" + Named + ": name it .bmp";
      return std::nullopt;
    // Not reported here: LoadPicture goes on to try the file with the reader.
    case TPictureKind::Unknown:
      return std::nullopt;
  }
  return std::nullopt;
}

std::string SizeText(std::int64_t Width, std::int64_t Height) {
  return std::to_string(Width) + " x " + std::to_string(Height);
}

const char* CellName(TDiscPictureCheck::TCell Kind) {
  switch (Kind) {
    case TDiscPictureCheck::TCell::Frame:
      return "frame";
    case TDiscPictureCheck::TCell::Mask:
      return "mask";
    case TDiscPictureCheck::TCell::HotSpotMap:
      return "hotspot map";
  }
  return "picture";
}

const char* MethodName(TDiscPictureCheck::TCell Kind) {
  switch (Kind) {
    case TDiscPictureCheck::TCell::Frame:
      return "LOADFRAME";
    case TDiscPictureCheck::TCell::Mask:
      return "LOADMASK";
    case TDiscPictureCheck::TCell::HotSpotMap:
      return "LOADHOTSPOT";
  }
  return "";
}

// A colour as a script writes it, with its parts: "255 (red 255, green 0, blue 0)".
std::string ColourText(std::uint32_t Colour) {
  // Red is the lowest byte: 65280 is 0x00FF00 and reads as red 0, green 255, blue 0.
  return std::to_string(Colour) + " (red " + std::to_string(Colour & 0xFF) + ", green " +
         std::to_string((Colour >> 8) & 0xFF) + ", blue " + std::to_string((Colour >> 16) & 0xFF) +
         ")";
}

}  // namespace

// Index counts lines from 0 and findings count from 1; the 0 after the message is the column,
// which stands for the whole line.
void TDiscPictureCheck::Error(int Index, const char* Rule, std::string Message) {
  FFindings.push_back({Index + 1, TCheckFinding::TSeverity::Error, std::move(Message), 0, Rule});
}

void TDiscPictureCheck::Warning(int Index, const char* Rule, std::string Message) {
  FFindings.push_back({Index + 1, TCheckFinding::TSeverity::Warning, std::move(Message), 0, Rule});
}

void TDiscPictureCheck::LoadPictures(int Index, const std::string& Graphic, TCell Kind,
                                     const std::vector<std::string>& Parameters) {
  // Keyed by the upper-case name, so all spellings of a graphic's name share one entry.
  TGraphic& Entry = FGraphics[UpperCaseAscii(Graphic)];
  // Starts at 1: the first parameter is not looked at. After it, a quoted text is loaded as a
  // file, a plain number is passed over, and anything else is taken for a variable.
  for (std::size_t P = 1; P < Parameters.size(); ++P) {
    const std::string& Parameter = Parameters[P];
    if (interpreter::IsQuoted(Parameter)) {
      LoadPicture(Index, Entry, Graphic, Kind, MethodName(Kind), interpreter::Unquote(Parameter));
    } else if (!NumberOf(Parameter)) {
      // A variable: which file it names is not known here.
      if (Kind == TCell::HotSpotMap) Entry.MapsKnown = false;
      // Only the first picture sets the cell size. Once it is set, an unknown later picture cannot
      // change it; before that, the unknown one may have been the first, and the size stays open.
      if (!Entry.Cells) Entry.CellsKnown = false;
    }
  }
}

void TDiscPictureCheck::LoadPicture(int Index, TGraphic& Graphic, const std::string& GraphicName,
                                    TCell Kind, const std::string& Method,
                                    const std::string& File) {
  // Set before the file is read, so that a map that cannot be read still counts as a map; Unknown
  // then marks the colours as incomplete.
  if (Kind == TCell::HotSpotMap) Graphic.HasMaps = true;
  const auto Unknown = [&] {
    if (Kind == TCell::HotSpotMap) Graphic.MapsKnown = false;
    if (!Graphic.Cells) Graphic.CellsKnown = false;
  };
  std::optional<std::vector<std::uint8_t>> Data = FFiles.Read(File);
  if (!Data) return Unknown();
  // The kind is checked before decoding, so a misnamed file gets a message that says how to mend
  // it instead of a plain decoding failure.
  if (std::optional<std::string> Problem = KindProblem(File, KindOf(*Data))) {
    Error(Index, "picture-format", Method + ": " + *Problem);
    return Unknown();
  }
  pictures::TBitmap Picture;
  try {
    pictures::TLibjpegDecoder Jpeg;
    Picture = pictures::ReadPicture(File, *Data, Jpeg);
  } catch (const std::exception&) {
    // The run reports it with the reader's words.
    return Unknown();
  }
  if (Picture.Empty()) return Unknown();
  // The first picture sets the cell size, unless an earlier one was unknown, in which case nothing
  // is compared. After a 100 x 80 frame, a second frame of another size passes, but a 100 x 60
  // mask is warned about. After a 50 x 50 mask, a 100 x 80 frame is warned about too.
  if (!Graphic.Cells) {
    if (Graphic.CellsKnown)
      Graphic.Cells = TCellSize{{Picture.Width(), Picture.Height()}, File, Kind == TCell::Frame};
  } else if ((Kind != TCell::Frame || !Graphic.Cells->FromFrame) &&
             (Picture.Width() != Graphic.Cells->Size.Width ||
              Picture.Height() != Graphic.Cells->Size.Height)) {
    // Frames of different sizes are the author's to choose; a mask or map serves a frame, and
    // a frame stretched to a mask loaded before it is a mistake of order.
    const std::string Cells = SizeText(Graphic.Cells->Size.Width, Graphic.Cells->Size.Height);
    const std::string Reference = Graphic.Cells->FromFrame
                                      ? "the frames of " + GraphicName + " are " + Cells
                                      : Quote(Graphic.Cells->File) + ", the first picture of " +
                                            GraphicName + ", is " + Cells;
    Warning(Index, "picture-size",
            Method + ": " + CellName(Kind) + " " + Quote(File) + " is " +
                SizeText(Picture.Width(), Picture.Height()) + " but " + Reference +
                ": the launcher stretches it to " + Cells + "; make it " + Cells);
  }
  if (Kind == TCell::HotSpotMap) {
    // Starts from the colours of the maps loaded before, so the list covers all maps of the
    // graphic. The set leaves it sorted and without duplicates, and the binary search in Findings
    // needs that order.
    std::set<std::uint32_t> Colours(Graphic.MapColours.begin(), Graphic.MapColours.end());
    for (std::int64_t Y = 0; Y < Picture.Height(); ++Y) {
      for (std::int64_t X = 0; X < Picture.Width(); ++X)
        Colours.insert(pictures::PixelToColour(Picture.Pixel(X, Y)));
    }
    Graphic.MapColours.assign(Colours.begin(), Colours.end());
  }
}

// Forgets the cell size, known or not, so that the next picture loaded sets it afresh. The colours
// of the hotspot maps are kept.
void TDiscPictureCheck::FrameSizeWritten(const std::string& Graphic) {
  TGraphic& Entry = FGraphics[UpperCaseAscii(Graphic)];
  Entry.Cells.reset();
  Entry.CellsKnown = true;
}

void TDiscPictureCheck::NewHotSpot(int Index, const std::string& Name, const std::string& Colour,
                                   const std::string& Graphic) {
  std::optional<std::int32_t> Value = NumberOf(Colour);
  // A colour held in a variable cannot be compared with a map, so the hotspot is not recorded.
  if (!Value) return;
  FHotSpots.push_back({Index, Name, Graphic, static_cast<std::uint32_t>(*Value)});
}

void TDiscPictureCheck::WindowSize(const std::string& Window, bool Width,
                                   const std::string& Value) {
  TWindowSize& Entry = FWindows[UpperCaseAscii(Window)];
  std::optional<std::int64_t>& Known = Width ? Entry.Width : Entry.Height;
  bool& Varies = Width ? Entry.WidthVaries : Entry.HeightVaries;
  std::optional<std::int32_t> Number = NumberOf(Value);
  // Once set, the mark stays. Writing 640 twice leaves the width known; 640 and then 800, or a
  // variable at any time, means that no single size can be held against a shape.
  if (!Number || (Known && *Known != *Number)) Varies = true;
  Known = Number;
}

void TDiscPictureCheck::LoadShape(int Index, const std::string& Window, const std::string& File) {
  std::optional<std::vector<std::uint8_t>> Data = FFiles.Read(File);
  if (!Data) return;
  shapes::TRegionData Region;
  try {
    Region.LoadFromStream(*Data);
  } catch (const shapes::EInvalidRegionData&) {
    return;  // the run reports it
  }
  std::optional<std::vector<pictures::TRect>> Rects = shapes::ReadRegionPayload(Region.Payload());
  // A payload that cannot be read as rectangles, or that holds none, has no size to compare.
  if (!Rects || Rects->empty()) return;
  TSize Extent;
  for (const pictures::TRect& Rect : *Rects) {
    // The extent is the furthest right and bottom edge, not the distance between edges: a
    // rectangle from 10 to 100 counts as 100 wide, because the empty margin before it is part of
    // the shape's place in the window.
    Extent.Width = std::max(Extent.Width, Rect.Right);
    Extent.Height = std::max(Extent.Height, Rect.Bottom);
  }
  FShapes.push_back({Index, Window, File, Extent});
}

// To be called once, after the whole script has gone through the other methods: it adds the
// postponed checks and then moves the list out of the object.
std::vector<TCheckFinding> TDiscPictureCheck::Findings() {
  for (const THotSpot& HotSpot : FHotSpots) {
    auto Graphic = FGraphics.find(UpperCaseAscii(HotSpot.Graphic));
    // One map of unknown content is enough to skip the hotspot, since that map might hold its
    // colour.
    if (Graphic == FGraphics.end() || !Graphic->second.HasMaps || !Graphic->second.MapsKnown)
      continue;
    const std::vector<std::uint32_t>& Colours = Graphic->second.MapColours;
    if (std::binary_search(Colours.begin(), Colours.end(), HotSpot.Colour)) continue;
    std::string Held;
    constexpr std::size_t Shown = 8;
    // A map can hold a great many colours, so the message lists the lowest eight and marks the
    // rest with dots.
    for (std::size_t I = 0; I < Colours.size() && I < Shown; ++I)
      Held += (I > 0 ? ", " : "") + std::to_string(Colours[I]);
    if (Colours.size() > Shown) Held += ", ...";
    Warning(HotSpot.Index, "hotspot-colour",
            "no hotspot map of " + HotSpot.Graphic + " holds colour " + ColourText(HotSpot.Colour) +
                ", so " + HotSpot.Name + " never gets an event: give it a colour of the map (" +
                Held + ")");
  }
  for (const TShape& Shape : FShapes) {
    auto Window = FWindows.find(UpperCaseAscii(Shape.Window));
    if (Window == FWindows.end()) continue;
    const TWindowSize& Size = Window->second;
    // Only a window whose width and height were both written as numbers, and never changed, can be
    // compared.
    if (!Size.Width || !Size.Height || Size.WidthVaries || Size.HeightVaries) continue;
    if (*Size.Width == Shape.Extent.Width && *Size.Height == Shape.Extent.Height) continue;
    const std::string WindowSize = SizeText(*Size.Width, *Size.Height);
    Warning(Shape.Index, "shape-size",
            "LOADSHAPE: shape " + Quote(Shape.File) + " is " +
                SizeText(Shape.Extent.Width, Shape.Extent.Height) + " but window " + Shape.Window +
                " is " + WindowSize + ": make the shape (kdm shape) from a mask of " + WindowSize +
                ", or give the window the shape's size");
  }
  // The postponed warnings were added last, whatever their lines, so the list is put into line
  // order here. The sort is stable, which keeps findings of the same line in the order they were
  // added.
  std::stable_sort(FFindings.begin(), FFindings.end(),
                   [](const TCheckFinding& A, const TCheckFinding& B) { return A.Line < B.Line; });
  return std::move(FFindings);
}

}  // namespace launcher::tools
