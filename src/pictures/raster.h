#pragma once

#include "pictures/bitmap.h"
#include "pictures/mask_runs.h"

namespace launcher::pictures {

// Rectangle operations on bitmaps. Each takes a destination rectangle and, for the copies, a
// source rectangle; when their sizes differ the source is scaled to the destination by the
// nearest pixel (ScaleOffset), with no smoothing. Only destination pixels that lie inside both
// the destination bitmap and Clip are touched, so a rectangle may be far larger than the
// bitmap and costs only what it covers. Source pixels outside the source bitmap read as black.
// Every operation is bitwise on the stored pixels, so a pure black-and-white mask selects
// exactly and a key colour read from a picture matches that picture's pixels exactly.

enum class TRasterOp {
  Copy,  // d := s
  And,   // d := d AND s
  Or,    // d := d OR s
};

void CopyRect(TBitmap& Destination, const TRect& DestinationRect, const TBitmap& Source,
              const TRect& SourceRect, TRasterOp Op, const TRect& Clip);

// d := NOT d (the unused top byte stays 0).
void InvertRect(TBitmap& Destination, const TRect& Rect);

// Copies every source pixel whose colour is not exactly Key; pixels of colour Key leave the
// destination as it was.
void CopyKeyed(TBitmap& Destination, const TRect& DestinationRect, const TBitmap& Source,
               const TRect& SourceRect, TPixel Key, const TRect& Clip);

// d := (d AND NOT m) OR (s AND m), where s comes from Source's SourceRect and m from Mask's
// MaskRect, each scaled to DestinationRect on its own: the mask's white selects the source, its
// black keeps the destination, and grey mixes them bit by bit.
void CopyMasked(TBitmap& Destination, const TRect& DestinationRect, const TBitmap& Source,
                const TRect& SourceRect, const TBitmap& Mask, const TRect& MaskRect,
                const TRect& Clip);

// CopyMasked through the compact form of a black-and-white mask that is not scaled: the mask's
// size is DestinationRect's, and the same pixels result as from the mask's bitmap.
void CopyMasked(TBitmap& Destination, const TRect& DestinationRect, const TBitmap& Source,
                const TRect& SourceRect, const TMaskRuns& Mask, const TRect& Clip);

}  // namespace launcher::pictures
