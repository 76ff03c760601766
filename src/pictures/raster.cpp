#include "pictures/raster.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "pictures/four_pixels.h"

namespace launcher::pictures {

namespace {

// Supplies, for each destination row of an area, the source pixels that land on that row's
// columns Area.Left ... Area.Right - 1 as one contiguous run. Unscaled rows that lie inside the
// source are handed out in place; scaled rows and rows that reach outside the source are
// gathered once into a scratch row (and reused while consecutive rows map to the same source
// row).
class TSourceRows {
 public:
  TSourceRows(const TBitmap& Source, const TRect& SourceRect, const TRect& DestinationRect,
              const TRect& Area)
      : FSource(Source), FSourceRect(SourceRect), FDestinationRect(DestinationRect), FArea(Area) {
    const std::int64_t Count = Area.Width();
    FDirect = SourceRect.Width() == DestinationRect.Width();
    if (FDirect) {
      const std::int64_t First = Area.Left - DestinationRect.Left + SourceRect.Left;
      FDirectColumn = First;
      FDirect = First >= 0 && First + Count <= Source.Width();
    }
    if (!FDirect) {
      FColumns.resize(static_cast<std::size_t>(Count));
      for (std::int64_t I = 0; I < Count; ++I) {
        const std::int64_t Column =
            SourceRect.Left + ScaleOffset(Area.Left + I - DestinationRect.Left, SourceRect.Width(),
                                          DestinationRect.Width());
        const bool Inside = Column >= 0 && Column < Source.Width();
        FColumns[static_cast<std::size_t>(I)] = Inside ? Column : -1;
        FAllInside = FAllInside && Inside;
      }
      FScratch.resize(static_cast<std::size_t>(Count));
    }
  }

  const TPixel* Row(std::int64_t DestinationY) {
    const std::int64_t SourceY =
        FSourceRect.Top + ScaleOffset(DestinationY - FDestinationRect.Top, FSourceRect.Height(),
                                      FDestinationRect.Height());
    if (SourceY < 0 || SourceY >= FSource.Height()) return Blank();
    if (FDirect) return FSource.Row(SourceY) + FDirectColumn;
    if (SourceY != FScratchRow) {
      const TPixel* Line = FSource.Row(SourceY);
      if (FAllInside)  // the common case, without a test per pixel
        for (std::size_t I = 0; I < FColumns.size(); ++I) FScratch[I] = Line[FColumns[I]];
      else
        for (std::size_t I = 0; I < FColumns.size(); ++I)
          FScratch[I] = FColumns[I] < 0 ? BlackPixel : Line[FColumns[I]];
      FScratchRow = SourceY;
    }
    return FScratch.data();
  }

 private:
  const TPixel* Blank() {
    // Filled on first need and then kept, since the area's width never changes.
    if (FBlank.empty()) FBlank.assign(static_cast<std::size_t>(FArea.Width()), BlackPixel);
    return FBlank.data();
  }

  const TBitmap& FSource;
  TRect FSourceRect;
  TRect FDestinationRect;
  TRect FArea;
  bool FDirect = false;
  std::int64_t FDirectColumn = 0;
  std::vector<std::int64_t> FColumns;
  bool FAllInside = true;  // every column lies inside the source
  std::vector<TPixel> FScratch;
  // Source row now held in FScratch; -1 equals no valid row, so the first request always gathers.
  std::int64_t FScratchRow = -1;
  std::vector<TPixel> FBlank;
};

// The destination pixels that a copy may touch, or an empty rectangle.
TRect CopyArea(const TBitmap& Destination, const TRect& DestinationRect, const TRect& SourceRect,
               const TRect& Clip) {
  // An empty source rectangle makes the whole copy do nothing, instead of painting black.
  if (SourceRect.Empty()) return TRect{};
  return Intersect(Intersect(DestinationRect, Destination.Bounds()), Clip);
}

}  // namespace

namespace {

// Walks the destination rows of a copy: Combine(To, From, Count) gets each row's destination
// pixels and the source pixels that land on them.
template <typename TCombine>
void ForEachCopiedRow(TBitmap& Destination, const TRect& DestinationRect, const TBitmap& Source,
                      const TRect& SourceRect, const TRect& Clip, const TCombine& Combine) {
  // Clipping comes first, so the supplier's tables are sized by the visible width and not by a
  // possibly huge DestinationRect.
  const TRect Area = CopyArea(Destination, DestinationRect, SourceRect, Clip);
  if (Area.Empty()) return;
  TSourceRows Rows(Source, SourceRect, DestinationRect, Area);
  const std::size_t Count = static_cast<std::size_t>(Area.Width());
  for (std::int64_t Y = Area.Top; Y < Area.Bottom; ++Y)
    Combine(Destination.Row(Y) + Area.Left, Rows.Row(Y), Count);
}

}  // namespace

namespace {

// Whether a copy is of whole rows of Source onto whole rows of Destination, unscaled: then the
// rows lie one after the other on both sides and the copy is a single run.
bool CopiesWholeRows(const TBitmap& Destination, const TRect& DestinationRect,
                     const TBitmap& Source, const TRect& SourceRect, const TRect& Area) {
  return Area.Width() == Destination.Width() && Source.Width() == Destination.Width() &&
         SourceRect.Width() == DestinationRect.Width() &&
         SourceRect.Height() == DestinationRect.Height() &&
         DestinationRect.Left - SourceRect.Left == 0 && SourceRect.Left == 0 &&
         Area.Top - DestinationRect.Top + SourceRect.Top >= 0 &&
         Area.Bottom - DestinationRect.Top + SourceRect.Top <= Source.Height();
}

}  // namespace

void CopyRect(TBitmap& Destination, const TRect& DestinationRect, const TBitmap& Source,
              const TRect& SourceRect, TRasterOp Op, const TRect& Clip) {
  if (Op == TRasterOp::Copy && !SourceRect.Empty()) {
    const TRect Area = CopyArea(Destination, DestinationRect, SourceRect, Clip);
    if (Area.Empty()) return;
    if (CopiesWholeRows(Destination, DestinationRect, Source, SourceRect, Area)) {
      const std::int64_t SourceTop = Area.Top - DestinationRect.Top + SourceRect.Top;
      std::memmove(Destination.Row(Area.Top), Source.Row(SourceTop),
                   static_cast<std::size_t>(Area.Width() * Area.Height()) * sizeof(TPixel));
      return;
    }
  }
  ForEachCopiedRow(Destination, DestinationRect, Source, SourceRect, Clip,
                   [Op](TPixel* To, const TPixel* From, std::size_t Count) {
                     switch (Op) {
                       case TRasterOp::Copy:
                         std::memmove(To, From, Count * sizeof(TPixel));
                         break;
                       case TRasterOp::And:
                         for (std::size_t I = 0; I < Count; ++I) To[I] &= From[I];
                         break;
                       case TRasterOp::Or:
                         for (std::size_t I = 0; I < Count; ++I) To[I] |= From[I];
                         break;
                     }
                   });
}

void InvertRect(TBitmap& Destination, const TRect& Rect) {
  const TRect Area = Intersect(Rect, Destination.Bounds());
  if (Area.Empty()) return;
  const std::size_t Count = static_cast<std::size_t>(Area.Width());
  for (std::int64_t Y = Area.Top; Y < Area.Bottom; ++Y) {
    TPixel* To = Destination.Row(Y) + Area.Left;
    // The complement also sets the top byte, and the mask clears it: 0x00FF0000 becomes
    // 0xFF00FFFF, then 0x0000FFFF.
    for (std::size_t I = 0; I < Count; ++I) To[I] = ~To[I] & WhitePixel;
  }
}

void CopyKeyed(TBitmap& Destination, const TRect& DestinationRect, const TBitmap& Source,
               const TRect& SourceRect, TPixel Key, const TRect& Clip) {
  ForEachCopiedRow(Destination, DestinationRect, Source, SourceRect, Clip,
                   [Key](TPixel* To, const TPixel* From, std::size_t Count) {
                     // Four at a time, each pixel stored (the key's as it was): a select in
                     // place of a branch per pixel.
                     const TFourPixels Keys = {Key, Key, Key, Key};
                     std::size_t I = 0;
                     for (; I + 4 <= Count; I += 4) {
                       TFourPixels Picture, Below;
                       LoadFour(Picture, From + I);
                       LoadFour(Below, To + I);
                       const auto Shown = reinterpret_cast<TFourPixels>(Picture != Keys);
                       StoreFour(To + I, (Picture & Shown) | (Below & ~Shown));
                     }
                     for (; I < Count; ++I)
                       if (From[I] != Key) To[I] = From[I];
                   });
}

void CopyMasked(TBitmap& Destination, const TRect& DestinationRect, const TBitmap& Source,
                const TRect& SourceRect, const TBitmap& Mask, const TRect& MaskRect,
                const TRect& Clip) {
  // CopyArea looks only at the source rectangle, so an empty mask rectangle has to be caught here.
  if (MaskRect.Empty()) return;
  const TRect Area = CopyArea(Destination, DestinationRect, SourceRect, Clip);
  if (Area.Empty()) return;
  TSourceRows SourceRows(Source, SourceRect, DestinationRect, Area);
  TSourceRows MaskRows(Mask, MaskRect, DestinationRect, Area);
  const std::size_t Count = static_cast<std::size_t>(Area.Width());
  for (std::int64_t Y = Area.Top; Y < Area.Bottom; ++Y) {
    TPixel* To = Destination.Row(Y) + Area.Left;
    const TPixel* From = SourceRows.Row(Y);
    const TPixel* Selector = MaskRows.Row(Y);
    // With d = 0x102030, s = 0xAABBCC and m = 0xFF00FF, the kept part is 0x002000 and the selected
    // part 0xAA00CC, giving 0xAA20CC.
    for (std::size_t I = 0; I < Count; ++I)
      To[I] = (To[I] & ~Selector[I]) | (From[I] & Selector[I]);
  }
}

void CopyMasked(TBitmap& Destination, const TRect& DestinationRect, const TBitmap& Source,
                const TRect& SourceRect, const TMaskRuns& Mask, const TRect& Clip) {
  if (Mask.Width() != DestinationRect.Width() || Mask.Height() != DestinationRect.Height()) return;
  const TRect Area = CopyArea(Destination, DestinationRect, SourceRect, Clip);
  if (Area.Empty()) return;
  TSourceRows SourceRows(Source, SourceRect, DestinationRect, Area);
  for (std::int64_t Y = Area.Top; Y < Area.Bottom; ++Y) {
    const std::span<const std::int32_t> Runs = Mask.Row(Y - DestinationRect.Top);
    if (Runs.empty()) continue;
    TPixel* To = Destination.Row(Y);
    const TPixel* From = SourceRows.Row(Y);  // from column Area.Left on
    for (std::size_t I = 0; I < Runs.size(); I += 2) {
      const std::int64_t Start = std::max(DestinationRect.Left + Runs[I], Area.Left);
      const std::int64_t End = std::min(DestinationRect.Left + Runs[I + 1], Area.Right);
      if (Start < End)
        std::memmove(To + Start, From + (Start - Area.Left),
                     static_cast<std::size_t>(End - Start) * sizeof(TPixel));
    }
  }
}

}  // namespace launcher::pictures
