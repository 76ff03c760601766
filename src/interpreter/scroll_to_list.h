#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "interpreter/named_object.h"
#include "interpreter/script_window.h"

namespace launcher::interpreter {

class TInterpreter;

// Graphics that scroll together inside a frame graphic so that one item at a time sits in the
// frame's centre. Moving to another item calls the procedure named after the list with
// "_Change".
class TScrollToList final : public TNamedObject {
 public:
  TScrollToList(std::string Name, TScriptGraphic& Frame)
      : FFrameSprite(&Frame), FName(std::move(Name)) {}

  enum class TMove { First, Last, Next, Previous };

  // The index a move goes to.
  std::int32_t MoveTarget(TMove Move) const;
  // The index of the first item that is Graphic's sprite; Current when none is.
  std::int32_t IndexOf(const sprites::TSprite& Graphic) const;
  // Centres item Target over Time milliseconds (0: at once), moving every item by the same
  // offset. Nothing happens for a target outside the items or equal to the current one. Once
  // the list had a current item, the list's "_Change" procedure runs before this returns
  // (nested inside the statement that moved the list, unless Outermost).
  void ScrollTo(TInterpreter& Interpreter, std::int32_t Target, std::int32_t Time, bool Outermost);

  std::int32_t Count() const { return static_cast<std::int32_t>(FItems.size()); }

  std::vector<TScriptGraphic*> FItems;  // not owned
  std::int32_t FCurrentIndex = -1;
  TScriptGraphic* FFrameSprite;  // not owned
  std::string FName;
};

}  // namespace launcher::interpreter
