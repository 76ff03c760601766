// The commands that take no object.

#include <map>

#include "interpreter/command_call.h"
#include "interpreter/disc_request.h"
#include "interpreter/hotspot.h"
#include "interpreter/script_animation.h"
#include "interpreter/script_application.h"
#include "interpreter/script_numbers.h"
#include "interpreter/script_path.h"
#include "interpreter/script_window.h"
#include "interpreter/scroll_to_list.h"
#include "interpreter/sound.h"
#include "interpreter/storage.h"
#include "interpreter/variables.h"
#include "support/shell_paths.h"
#include "support/text_helpers.h"

namespace launcher::interpreter {

namespace {

using platform::TMessageButtons;
using platform::TMessageKind;

// Nothing is left to do when a run reaches ENDIF, but without the flag the dispatcher would report
// the line as not supported.
void EndIf(TCommandCall& Call) { Call.Handled = true; }

// Objects.

void NewWindow(TCommandCall& Call) {
  if (!Call.HasCount(1)) return;
  // The name is taken as written, not evaluated: the script gives it without quotes, and a quoted
  // one would keep its quotes as part of the name.
  const std::string& Name = Call.Raw(0);
  TInterpreter& Interpreter = Call.Interpreter;
  // A name already in use is refused before a window is built.
  if (Interpreter.FindObject(Name) != nullptr) {
    Call.ParameterError = true;
    return;
  }
  auto Window = std::make_unique<sprites::TWindow>(Interpreter.Platform(), Interpreter, Name);
  Interpreter.AddNamedObject(Name, std::make_shared<TScriptWindow>(std::move(Window)));
  Call.Handled = true;
}

void NewGraphic(TCommandCall& Call) {
  if (!Call.HasCount(2)) return;
  // The parent is evaluated once and tested for both classes by hand. Call.Object would set the
  // parameter error as soon as the first class did not match, even for a valid parent of the
  // second.
  TScriptValue Parent = Call.Value(1);
  sprites::TSprite* Sprite = nullptr;
  if (auto* Window = Parent.IsObject() ? dynamic_cast<TScriptWindow*>(Parent.Object) : nullptr) {
    Sprite = &Window->Window().SpriteView().NewSprite();
  } else if (auto* Graphic =
                 Parent.IsObject() ? dynamic_cast<TScriptGraphic*>(Parent.Object) : nullptr) {
    Sprite = &Graphic->Sprite().NewChild();
  } else {
    Call.ParameterError = true;
    return;
  }
  Sprite->Name = Call.Raw(0);
  Call.Interpreter.AddNamedObject(Call.Raw(0), std::make_shared<TScriptGraphic>(*Sprite));
  Call.Handled = true;
}

void NewHotSpot(TCommandCall& Call) {
  if (!Call.HasCount(3)) return;
  // The hotspot is in the table before its colour and graphic are looked at, and stays there
  // whatever follows.
  auto HotSpot = std::make_shared<THotSpot>(Call.Raw(0));
  // Taken before the pointer is moved away; moving a shared_ptr leaves the object where it is, so
  // the reference stays good while the table holds the hotspot.
  THotSpot& Created = *HotSpot;
  Call.Interpreter.AddNamedObject(Call.Raw(0), std::move(HotSpot));
  auto Colour = Call.Number(1);
  if (!Colour) return;
  TScriptValue Graphic = Call.Value(2);
  if (!Graphic.IsObject()) {
    Call.ParameterError = true;
    return;
  }
  // An object that is no graphic sets no flag: the call is then not supported. A hotspot
  // without a graphic answers for no colour.
  if (auto* Sprite = dynamic_cast<TScriptGraphic*>(Graphic.Object)) {
    Call.Interpreter.AimHotSpot(Created, *Colour, Sprite->Sprite());
    Call.Handled = true;
  }
}

// Takes the mode in any letter case; an unknown word gives nothing, which NewAnimation turns into
// a parameter error.
std::optional<sprites::TAnimationMode> AnimationMode(const std::string& Text) {
  const std::string Mode = support::UpperCaseAscii(Text);
  if (Mode == "FORWARD") return sprites::TAnimationMode::amForward;
  if (Mode == "BACKWARD") return sprites::TAnimationMode::amBackward;
  if (Mode == "PINGPONG") return sprites::TAnimationMode::amPingPong;
  if (Mode == "NONE") return sprites::TAnimationMode::amNone;
  return std::nullopt;
}

void NewAnimation(TCommandCall& Call) {
  // The least is a name, a graphic, a mode, a loop start and one pair of frame and duration. No
  // flag is set, so a shorter call is reported as not supported, not as a wrong count.
  if (Call.Count() < 6) return;  // not recognised
  TInterpreter& Interpreter = Call.Interpreter;
  if (Interpreter.FindObject(Call.Raw(0)) != nullptr) {
    // Here a name in use is answered with the count error, where NewWindow sets the parameter
    // error.
    Call.CountError = true;
    return;
  }
  auto Animation = std::make_shared<TScriptAnimation>(Call.Raw(0));
  TScriptAnimation& Created = *Animation;
  Interpreter.AddNamedObject(Call.Raw(0), std::move(Animation));
  // From here on the animation is in the table, and a fault does not take it out again. Graphic,
  // mode and loop start are each tried even when one before them failed; the steps are read only
  // when all three were good.
  if (auto* Graphic = Call.Object<TScriptGraphic>(1)) Created.Graphic = &Graphic->Sprite();
  if (auto Mode = Call.String(2)) {
    if (auto Parsed = AnimationMode(*Mode)) {
      Created.Mode = *Parsed;
    } else {
      Call.ParameterError = true;
    }
  }
  if (auto LoopStart = Call.Number(3)) Created.LoopStart = ZeroBased(*LoopStart);
  // Steps come in pairs from the fifth parameter on: eight parameters give two steps (J = 4 and
  // 6). With seven, J = 6 fails the test, so the last one is neither evaluated nor reported.
  for (int J = 4; !Call.ParameterError && J + 1 < Call.Count(); J += 2) {
    // The step is added before its values are read, because the setters below address it by index.
    // A frame or duration that fails therefore leaves the new step behind.
    Created.SetStepCount(Created.StepCount() + 1);
    const std::int32_t Step = Created.StepCount() - 1;
    auto Frame = Call.Number(J);
    if (!Frame) break;
    Created.SetFrames(Step, ZeroBased(*Frame));
    auto Duration = Call.Number(J + 1);
    if (!Duration) break;
    Created.SetDurations(Step, *Duration);
  }
  Call.Handled = !Call.ParameterError;
}

void NewScrollToList(TCommandCall& Call) {
  if (Call.Count() < 3) {
    Call.CountError = true;
    return;
  }
  // The frame is resolved before anything is created, so a bad one leaves no list in the table.
  auto* Frame = Call.Object<TScriptGraphic>(1);
  if (Frame == nullptr) return;
  auto List = std::make_shared<TScrollToList>(Call.Raw(0), *Frame);
  TScrollToList& Created = *List;
  Call.Interpreter.AddNamedObject(Call.Raw(0), std::move(List));
  for (int Index = 2; Index < Call.Count(); ++Index) {
    // A bad item is skipped and the rest are still added. The call then counts as failed, yet the
    // list stays in the table with the items that were found.
    if (auto* Item = Call.Object<TScriptGraphic>(Index)) Created.FItems.push_back(Item);
  }
  Call.Handled = !Call.ParameterError;
}

void NewSound(TCommandCall& Call) {
  if (!Call.HasCount(1)) return;
  Call.Interpreter.AddNamedObject(
      Call.Raw(0), std::make_shared<TSound>(Call.Raw(0), Call.Interpreter.Platform().Sound()));
  Call.Handled = true;
}

void NewApplication(TCommandCall& Call) {
  if (!Call.HasCount(1)) return;
  Call.Interpreter.AddNamedObject(
      Call.Raw(0), std::make_shared<TScriptApplication>(Call.Raw(0), Call.Interpreter));
  Call.Handled = true;
}

void SetTitle(TCommandCall& Call) {
  if (!Call.HasCount(1)) return;
  if (auto Text = Call.String(0)) {
    // The title set here is also the caption of later MESSAGE boxes, as ShowBox reads it back.
    Call.Interpreter.Platform().Application().SetTitle(*Text);
    Call.Handled = true;
  }
}

// MESSAGE, ERROR and WARNING: one OK button, waiting for the user.
void ShowBox(TCommandCall& Call, TMessageKind Kind) {
  if (!Call.HasCount(1)) return;
  auto Text = Call.String(0);
  if (!Text) return;
  auto& Platform = Call.Interpreter.Platform();
  std::string Caption = Kind == TMessageKind::Error     ? "Error"
                        : Kind == TMessageKind::Warning ? "Warning"
                                                        : Platform.Application().Title();
  Platform.MessageBoxes().Show(Kind, Caption, *Text, TMessageButtons::OK);
  Call.Handled = true;
}

// The command table holds plain functions that take just the call, so each kind of box needs its
// own entry function.
void Message(TCommandCall& Call) { ShowBox(Call, TMessageKind::Plain); }
void Error(TCommandCall& Call) { ShowBox(Call, TMessageKind::Error); }
void Warning(TCommandCall& Call) { ShowBox(Call, TMessageKind::Warning); }

void SaveToIni(TCommandCall& Call) {
  if (!Call.HasCount(2)) return;
  Call.Handled = true;  // from here on, faults are silent
  TScriptValue Key = Call.Value(0);
  TScriptValue Value = Call.Value(1);
  // Objects and unknown names end here, with nothing written.
  if (!Key.IsString() || !(Value.IsNumber() || Value.IsString())) return;
  // Numbers are stored as decimal text, so -5 is written as "-5".
  WriteStorageValue(Call.Interpreter.Platform().Profile(), Key.Text,
                    Value.IsNumber() ? std::to_string(Value.Number) : Value.Text);
}

void LoadFromIni(TCommandCall& Call) {
  if (!Call.HasCount(2)) return;
  // The second parameter is looked up by name, not evaluated: evaluating it would give the
  // variable's value, not the variable to fill. An unknown name gives null, both casts then give
  // null, and the test below reports it.
  TNamedObject* Variable = Call.Interpreter.FindObject(Call.Parameters[1]);
  auto* Numeric = dynamic_cast<TNumericVariable*>(Variable);
  auto* Text = dynamic_cast<TStringVariable*>(Variable);
  if (Numeric == nullptr && Text == nullptr) {
    Call.ParameterError = true;
    return;
  }
  Call.Handled = true;  // from here on, faults are silent
  TScriptValue Key = Call.Value(0);
  if (!Key.IsString()) return;
  auto& Profile = Call.Interpreter.Platform().Profile();
  if (Numeric != nullptr) {
    // When no number can be read, the variable keeps the value it had, so a script can set a
    // default before loading. The string branch works the same way.
    if (auto Number = ReadStorageNumber(Profile, Key.Text)) Numeric->FValue = *Number;
  } else if (auto Stored = ReadStorageValue(Profile, Key.Text)) {
    Text->SetValue(std::move(*Stored));
  }
}

// REQUESTDISC, REQUESTDISK and their ANYDRIVE forms: the answer lands in a numeric variable.
void RequestDiscCommand(TCommandCall& Call, bool AnyDrive, const char* Variable) {
  // Unlike in most commands here, a wrong count is reported as a parameter error.
  if (Call.Count() != 2) {
    Call.ParameterError = true;
    return;
  }
  auto Id = Call.String(0);
  if (!Id) return;
  auto Prompt = Call.String(1);
  if (!Prompt) return;
  const bool Found = interpreter::RequestDisc(Call.Interpreter.Platform(), *Id, *Prompt, AnyDrive);
  // The variable is added once the search is over, with 1 for found and 0 for given up. Giving up
  // still counts as handled, so the script has to test the variable, as in "IF
  // RequestedDiscAvailable=1 THEN".
  Call.Interpreter.AddNamedObject(Variable, std::make_shared<TNumericVariable>("", Found ? 1 : 0));
  Call.Handled = true;
}

void RequestDiscHere(TCommandCall& Call) {
  RequestDiscCommand(Call, false, "RequestedDiscAvailable");
}
void RequestDiscAnywhere(TCommandCall& Call) {
  RequestDiscCommand(Call, true, "RequestedDiscAvailable");
}
// The DISK spellings differ from the DISC ones in the variable that gets the answer, so a script
// must test the one that matches its command.
void RequestDiskHere(TCommandCall& Call) {
  RequestDiscCommand(Call, false, "RequestedDiskAvailable");
}
void RequestDiskAnywhere(TCommandCall& Call) {
  RequestDiscCommand(Call, true, "RequestedDiskAvailable");
}

void CloseLauncher(TCommandCall& Call) {
  Call.Interpreter.RunLauncherClose(Call.Procedure, Call.LineNumber);
  Call.Interpreter.RequestClose();
  Call.Handled = true;
}

// OPENFILE and OPENFILEMAXIMIZED: the shell opens a file, a program or a web address. Faults
// in the parameters are silent: nothing happens.
void OpenFile(TCommandCall& Call, platform::TShowMode Show) {
  // Set first, so that each early return below passes without a message.
  Call.Handled = true;
  // The upper limit also keeps Index within the three Texts; those not given stay empty.
  if (Call.Count() < 1 || Call.Count() > 3) return;
  std::string Texts[3];
  for (int Index = 0; Index < Call.Count(); ++Index) {
    TScriptValue Value = Call.Value(Index);
    if (!Value.IsString()) return;
    Texts[Index] = std::move(Value.Text);
  }
  TInterpreter& Interpreter = Call.Interpreter;
  platform::TPlatform& Platform = Interpreter.Platform();
  const std::string ExeName = Platform.Application().ExeName();
  std::string& File = Texts[0];
  std::string& Directory = Texts[2];
  // Without a directory the launcher program's own is used. This must come before the directory is
  // resolved below.
  if (Directory.empty()) {
    Directory = support::AddTrailingBackslash(support::ExtractFilePath(ExeName));
  }
  // The prefix is compared in any letter case, and substr copes with a text shorter than seven
  // characters. Whatever does not begin with it is resolved as a path.
  if (support::UpperCaseAscii(File.substr(0, 7)) != "HTTP://") {
    File = ResolveScriptPath(File, Interpreter.ScriptFileName(), ExeName).Path;
  }
  Directory = ResolveScriptPath(Directory, Interpreter.ScriptFileName(), ExeName).Path;
  // File and Directory refer into Texts, so the resolved paths are what is passed on. The outcome
  // of Open is not looked at.
  Platform.Shell().Open({"Open", File, Texts[1], Directory, Show});
}

void OpenFileNormal(TCommandCall& Call) { OpenFile(Call, platform::TShowMode::Normal); }
void OpenFileMaximized(TCommandCall& Call) { OpenFile(Call, platform::TShowMode::Maximized); }

using TCommand = void (*)(TCommandCall&);

// The keys must be in upper case, because the dispatcher hands the name on that way and the lookup
// is exact. A new command needs an entry here to be found.
const std::map<std::string, TCommand, std::less<>>& Commands() {
  static const std::map<std::string, TCommand, std::less<>> Table = {
      {"ENDIF", EndIf},
      {"NEWWINDOW", NewWindow},
      {"NEWGRAPHIC", NewGraphic},
      {"NEWHOTSPOT", NewHotSpot},
      {"NEWANIMATION", NewAnimation},
      {"NEWSCROLLTOLIST", NewScrollToList},
      {"NEWSOUND", NewSound},
      {"NEWAPPLICATION", NewApplication},
      {"SETTITLE", SetTitle},
      {"MESSAGE", Message},
      {"ERROR", Error},
      {"WARNING", Warning},
      {"SAVETOINI", SaveToIni},
      {"LOADFROMINI", LoadFromIni},
      {"CLOSELAUNCHER", CloseLauncher},
      {"REQUESTDISC", RequestDiscHere},
      {"REQUESTDISCANYDRIVE", RequestDiscAnywhere},
      {"REQUESTDISK", RequestDiskHere},
      {"REQUESTDISKANYDRIVE", RequestDiskAnywhere},
      {"OPENFILE", OpenFileNormal},
      {"OPENFILEMAXIMIZED", OpenFileMaximized},
  };
  return Table;
}

}  // namespace

bool RunGlobalCommand(TCommandCall& Call) {
  auto It = Commands().find(Call.Name);
  if (It == Commands().end()) return false;
  It->second(Call);
  // True means that the name is known, even when the command failed; the outcome is in the call's
  // flags.
  return true;
}

}  // namespace launcher::interpreter
