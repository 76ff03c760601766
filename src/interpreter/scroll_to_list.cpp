/*
 * Keeps the current item of a list and scrolls all its graphics to centre another. MoveTarget and
 * IndexOf only work out an index; ScrollTo checks it, so their results may be passed on even when
 * the list is empty.
 */
#include "interpreter/scroll_to_list.h"

#include <algorithm>

#include "interpreter/interpreter.h"

namespace launcher::interpreter {

std::int32_t TScrollToList::MoveTarget(TMove Move) const {
  switch (Move) {
    case TMove::First:
      return 0;
    case TMove::Last:
      // An empty list gives -1, which ScrollTo ignores.
      return Count() - 1;
    case TMove::Next:
      return FCurrentIndex == -1 ? 0 : std::min(FCurrentIndex + 1, Count() - 1);
    case TMove::Previous:
      return FCurrentIndex == -1 ? 0 : std::max(FCurrentIndex - 1, 0);
  }
  return FCurrentIndex;
}

std::int32_t TScrollToList::IndexOf(const sprites::TSprite& Graphic) const {
  for (std::int32_t Index = 0; Index < Count(); ++Index) {
    if (&FItems[static_cast<std::size_t>(Index)]->Sprite() == &Graphic) return Index;
  }
  // Falling back to the current index makes a following ScrollTo do nothing.
  return FCurrentIndex;
}

namespace {

// Positions stay 32-bit; a sum that leaves the range wraps as the script's integers do.
std::int32_t WrappingAdd(std::int32_t A, std::int32_t B) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(A) + static_cast<std::uint32_t>(B));
}

}  // namespace

void TScrollToList::ScrollTo(TInterpreter& Interpreter, std::int32_t Target, std::int32_t Time,
                             bool Outermost) {
  if (Target < 0 || Target >= Count() || Target == FCurrentIndex) return;
  const std::int32_t OldCurrent = FCurrentIndex;
  // Set before anything moves, so the "_Change" procedure already finds the new index.
  FCurrentIndex = Target;
  sprites::TSprite& Item = FItems[static_cast<std::size_t>(Target)]->Sprite();
  const sprites::TSprite& Frame = FFrameSprite->Sprite();
  // Item positions count from the frame's corner: a frame 400 wide and an item 100 wide at left 30
  // give 200 - 50 - 30 = 120, so the item lands at 150. The offset is fixed before the loop
  // because the loop moves this item too.
  const std::int64_t DX = std::int64_t{Frame.Width()} / 2 - Item.Width() / 2 - Item.Left();
  const std::int64_t DY = std::int64_t{Frame.Height()} / 2 - Item.Height() / 2 - Item.Top();
  const auto OffsetX = static_cast<std::int32_t>(DX);
  const auto OffsetY = static_cast<std::int32_t>(DY);
  // One clock reading serves all the items, so their glides share the same end time.
  const std::int64_t Now = Item.View().MasterClock();

  for (TScriptGraphic* Entry : FItems) {
    sprites::TSprite& Each = Entry->Sprite();
    if (Time == 0) {
      Each.SetLeft(WrappingAdd(Each.Left(), OffsetX));
      Each.SetTop(WrappingAdd(Each.Top(), OffsetY));
    } else {
      Each.StartGlide(WrappingAdd(Each.Left(), OffsetX), WrappingAdd(Each.Top(), OffsetY),
                      Each.Width(), Each.Height(), Now + Time, true, false);
    }
  }

  // Every sprite view of a script lies on one of its windows, and every window calls the
  // procedures of the interpreter that made it.
  if (OldCurrent != -1) Interpreter.RunNamedProcedure(FName + "_Change", Outermost);
}

}  // namespace launcher::interpreter
