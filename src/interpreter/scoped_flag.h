#pragma once

namespace launcher::interpreter {

// Holds a flag up for as long as one run lasts, however it ends, and then puts back what it was.
class TScopedFlag {
 public:
  explicit TScopedFlag(bool& Flag) : FFlag(Flag), FBefore(Flag) { FFlag = true; }
  TScopedFlag(const TScopedFlag&) = delete;
  TScopedFlag& operator=(const TScopedFlag&) = delete;
  ~TScopedFlag() { FFlag = FBefore; }

 private:
  bool& FFlag;
  bool FBefore;
};

}  // namespace launcher::interpreter
