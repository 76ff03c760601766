// The methods of scripted objects: windows, graphics, scroll lists and sounds.

#include <map>

#include "interpreter/application_launch.h"
#include "interpreter/command_call.h"
#include "interpreter/script_animation.h"
#include "interpreter/script_application.h"
#include "interpreter/script_numbers.h"
#include "interpreter/script_path.h"
#include "interpreter/script_window.h"
#include "interpreter/scroll_to_list.h"
#include "interpreter/sound.h"
#include "pictures/picture_errors.h"
#include "pictures/picture_file.h"
#include "support/compound_reader.h"

namespace launcher::interpreter {

namespace {

TScriptPath Resolve(TCommandCall& Call, const std::string& Text) {
  return ResolveScriptPath(Text, Call.Interpreter.ScriptFileName(),
                           Call.Interpreter.Platform().Application().ExeName());
}

// Windows.

void WindowMethod(TCommandCall& Call, sprites::TWindow& Window) {
  const std::string& Name = Call.Name;
  if (Name == "SHOW") {
    Window.Show();
    Window.BringToFront();
  } else if (Name == "HIDE" || Name == "SHOWMODAL") {
    Window.Hide();
  } else if (Name == "POSHHIDE") {
    Window.PoshHide();
  } else if (Name == "CENTER") {
    // With parameters, CENTER and DRAG do nothing, yet the call still counts as handled.
    if (Call.Count() == 0) Window.Center();
  } else if (Name == "DRAG") {
    if (Call.Count() == 0) Window.Drag();
  } else if (Name == "LOADSHAPE") {
    Call.Handled = true;  // silent from here
    if (Call.Count() != 1) return;
    TScriptValue File = Call.Value(0);
    if (!File.IsString()) return;
    const TScriptPath Path = Resolve(Call, File.Text);
    platform::TFileSystem& Files = Call.Interpreter.Platform().Files();
    shapes::TRegionData& Region = Window.FormShaper().RegionData();
    if (Path.FromDisk) {
      Region.LoadFromFile(Files, Path.Path);
    } else {
      // A path that is not on disk names an entry, Path.Path, inside the compound file; the other
      // loaders here make the same split.
      support::TCompoundReaderStream Stream(Files, Path.CompoundFile, Path.Path);
      Region.LoadFromStream(Stream.ReadAll());
    }
    // Comes after the load, so a load that throws does not switch the shaper on.
    Window.FormShaper().SetActive(true);
  } else {
    return;
  }
  Call.Handled = true;
}

// Graphics.

using TCellKind = sprites::TSprite::TCellKind;

// The picture a script names: the disc's file, or the compound file's entry, decoded the way
// its name says, or decoded ahead from the same bytes.
pictures::TBitmap ReadPicture(TInterpreter& Interpreter, const TScriptPath& Path) {
  platform::TPlatform& Platform = Interpreter.Platform();
  if (TPicturesAhead& Ahead = Interpreter.PicturesAhead(); !Ahead.Empty()) {
    // An empty result is no error: the picture is then read and decoded below as if nothing had
    // been prepared.
    if (std::optional<pictures::TBitmap> Ready = Ahead.TakeUnchanged(Platform.Files(), Path))
      return std::move(*Ready);
  }
  platform::TFileSystem& Files = Platform.Files();
  if (Path.FromDisk) {
    // Data has to outlive the decoding, because the decoder is handed a view of its bytes, not a
    // copy.
    const std::string Data = Files.ReadFile(Path.Path);
    return pictures::ReadPicture(Path.Path,
                                 {reinterpret_cast<const std::uint8_t*>(Data.data()), Data.size()},
                                 Platform.JpegDecoder());
  }
  support::TCompoundReaderStream Stream(Files, Path.CompoundFile, Path.Path);
  return pictures::ReadPicture(Path.Path, Stream.ReadAll(), Platform.JpegDecoder());
}

// Loads one picture; a picture that cannot be decoded or is too large says which file it was.
void LoadPicture(sprites::TSprite& Sprite, TCellKind Kind, std::int32_t Index,
                 TInterpreter& Interpreter, const TScriptPath& Path) {
  // Built before loading so that both handlers can use it; an entry in a compound file reads as
  // the container's name, a colon and the entry's name.
  const std::string Name = Path.FromDisk ? Path.Path : Path.CompoundFile + ":" + Path.Path;
  try {
    // The inner try makes the one retry, the outer one adds the file name. An exception thrown
    // inside the inner handler, by the rethrow or by the second attempt, still reaches the outer
    // handlers, so both attempts report alike.
    try {
      Sprite.LoadCell(Kind, Index, ReadPicture(Interpreter, Path));
    } catch (const pictures::EPictureTooLarge&) {
      // Pixels decoded ahead and not taken yet must not make a load fail that would succeed
      // without them.
      if (Interpreter.PicturesAhead().Empty()) throw;
      // This gives up all pictures decoded ahead, so the second attempt, and later loads while
      // none are prepared, decode from the file itself.
      Interpreter.PicturesAhead().Clear();
      Sprite.LoadCell(Kind, Index, ReadPicture(Interpreter, Path));
    }
  } catch (const pictures::EInvalidPicture& Fault) {
    // The same exception type is thrown again, so callers can still tell an undecodable picture
    // from one that is too large.
    throw pictures::EInvalidPicture(Name + ": " + Fault.what());
  } catch (const pictures::EPictureTooLarge& Fault) {
    throw pictures::EPictureTooLarge(Name + ": " + Fault.what());
  }
}

// LOADFRAME, LOADMASK and LOADHOTSPOT: a first index, then files loaded at successive indexes;
// a parameter that is no string is skipped but takes its index.
void LoadPictures(TCommandCall& Call, sprites::TSprite& Sprite, TCellKind Kind) {
  if (Call.Count() < 2) {
    Call.CountError = true;
    return;
  }
  Call.Handled = true;  // silent from here
  TScriptValue First = Call.Value(0);
  if (!First.IsNumber()) return;
  // Unsigned, so that the index wraps as the script's integers do.
  auto Index = static_cast<std::uint32_t>(ZeroBased(First.Number));
  // If the first index converts to 4 and the parameters after it are a string, a number and a
  // string, cells 4 and 6 are loaded and 5 is left alone. A load that throws ends the loop, with
  // the earlier cells already loaded.
  for (int Parameter = 1; Parameter < Call.Count(); ++Parameter, ++Index) {
    TScriptValue File = Call.Value(Parameter);
    if (!File.IsString()) continue;
    LoadPicture(Sprite, Kind, static_cast<std::int32_t>(Index), Call.Interpreter,
                Resolve(Call, File.Text));
  }
}

// SCROLL: moves the picture inside the graphic's rectangle, at once or over a time, keeping a
// larger picture over the whole rectangle.
void Scroll(TCommandCall& Call, sprites::TSprite& Sprite) {
  if (Call.Count() != 2 && Call.Count() != 3) {
    Call.CountError = true;
    return;
  }
  Call.Handled = true;  // silent from here
  TScriptValue DX = Call.Value(0);
  TScriptValue DY = Call.Value(1);
  if (!DX.IsNumber() || !DY.IsNumber()) return;
  std::int32_t Time = 0;
  if (Call.Count() == 3) {
    TScriptValue Given = Call.Value(2);
    if (!Given.IsNumber()) return;
    Time = Given.Number;
  }
  // Low is the rectangle's size minus the picture's. For a picture 300 wide in a rectangle 100
  // wide it is -200: from -150, a step of -80 gives -230 and is held at -200, while a step of 200
  // gives 50 and is held at 0.
  const auto Clamp = [](std::int64_t Value, std::int64_t Low) {
    if (Value < Low) return Low;
    return Value > 0 ? std::int64_t{0} : Value;
  };
  // Sums and differences are taken in 64 bits so that large script numbers cannot overflow; this
  // brings the result back into the 32 bits that the sprite takes.
  const auto Bounded = [](std::int64_t Value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(Value, INT32_MIN, INT32_MAX));
  };
  const std::int32_t NewX = Bounded(Clamp(std::int64_t{Sprite.ScrollX()} + DX.Number,
                                          std::int64_t{Sprite.Width()} - Sprite.FrameWidth()));
  const std::int32_t NewY = Bounded(Clamp(std::int64_t{Sprite.ScrollY()} + DY.Number,
                                          std::int64_t{Sprite.Height()} - Sprite.FrameHeight()));
  if (Time == 0) {
    Sprite.SetScrollX(NewX);
    Sprite.SetScrollY(NewY);
  } else if (!Sprite.ScrollGliding()) {
    // The glide is given the moment it ends, not its length: with the clock at 5000 and a time of
    // 300 it ends at 5300.
    Sprite.StartScrollGlide(NewX, NewY, Sprite.View().MasterClock() + Time);
  }
}

void GraphicMethod(TCommandCall& Call, sprites::TSprite& Sprite) {
  const std::string& Name = Call.Name;
  // These helpers set the call's result flags themselves, so nothing may be added after them here.
  if (Name == "LOADFRAME") return LoadPictures(Call, Sprite, TCellKind::Frame);
  if (Name == "LOADMASK") return LoadPictures(Call, Sprite, TCellKind::Mask);
  if (Name == "LOADHOTSPOT") return LoadPictures(Call, Sprite, TCellKind::HotSpot);
  if (Name == "SCROLL") return Scroll(Call, Sprite);
  if (Name == "PLAYANIMATION") {
    if (!Call.HasCount(1)) return;
    if (auto* Animation = Call.Object<TScriptAnimation>(0)) {
      // The animation has to be set first, since PlayAnimation takes no argument saying which one
      // to play.
      Sprite.SetAnimation(Animation->Reference());
      Sprite.PlayAnimation();
      Call.Handled = true;
    }
  } else if (Name == "STOPANIMATION") {
    if (!Call.HasCount(0)) return;
    Sprite.StopAnimation();
    Call.Handled = true;
  }
}

// Scroll lists.

void ScrollListMethod(TCommandCall& Call, TScrollToList& List) {
  static const std::map<std::string, TScrollToList::TMove, std::less<>> Moves = {
      {"FIRST", TScrollToList::TMove::First},
      {"LAST", TScrollToList::TMove::Last},
      {"NEXT", TScrollToList::TMove::Next},
      {"PREVIOUS", TScrollToList::TMove::Previous},
  };
  std::int32_t Target = 0;
  // Position of the optional time among the parameters: NEXT has it at 0, SCROLLTO at 1 because
  // its target comes first. If it is left out, the time is 0.
  int TimeParameter = 0;
  if (auto Move = Moves.find(Call.Name); Move != Moves.end()) {
    Target = List.MoveTarget(Move->second);
  } else if (Call.Name == "SCROLLTO") {
    if (Call.Count() < 1) {
      Call.CountError = true;
      return;
    }
    TScriptValue Given = Call.Value(0);
    auto* Graphic = Given.IsObject() ? dynamic_cast<TScriptGraphic*>(Given.Object) : nullptr;
    if (Given.IsNumber()) {
      // Only a number written in the script is converted; MoveTarget and IndexOf results are used
      // as they come.
      Target = ZeroBased(Given.Number);
    } else if (Graphic != nullptr) {
      Target = List.IndexOf(Graphic->Sprite());
    } else {
      Call.ParameterError = true;
      return;
    }
    TimeParameter = 1;
  } else {
    return;
  }
  std::int32_t Time = 0;
  if (Call.Count() > TimeParameter) {
    auto Given = Call.Number(TimeParameter);
    // Leaves before anything scrolls and with Handled not set, so a bad time does not turn into an
    // immediate scroll.
    if (!Given) return;
    Time = *Given;
  }
  Call.Handled = true;
  List.ScrollTo(Call.Interpreter, Target, Time, Call.Outermost);
}

// Sounds.

void SoundMethod(TCommandCall& Call, TSound& Sound) {
  if (Call.Name == "LOAD") {
    if (!Call.HasCount(1)) return;
    auto File = Call.String(0);
    if (!File) return;
    const TScriptPath Path = Resolve(Call, *File);
    platform::TFileSystem& Files = Call.Interpreter.Platform().Files();
    // Set only once the count and the string have been accepted, unlike in the picture loads,
    // where wrong parameters pass silently. It precedes the loading, so a load that throws leaves
    // the call marked as handled.
    Call.Handled = true;
    if (Path.FromDisk) {
      Sound.LoadFromFile(Files, Path.Path);
    } else {
      support::TCompoundReaderStream Stream(Files, Path.CompoundFile, Path.Path);
      Sound.LoadFromStream(Stream);
    }
  } else if (Call.Name == "PLAY") {
    Sound.Play();
    Call.Handled = true;
  } else if (Call.Name == "CLEAR") {
    Sound.Clear();
    Call.Handled = true;
  }
}

// Application entries: LAUNCH takes any parameters and ignores them.
void ApplicationMethod(TCommandCall& Call, TScriptApplication& Application) {
  if (Call.Name != "LAUNCH") return;
  Call.Handled = true;
  LaunchApplication(Application, Call.Procedure, Call.LineNumber);
}

}  // namespace

// Picks the method group by the target's actual class; a null target matches no cast and leaves
// the call unhandled. Method names are compared exactly, so Call.Name has to arrive in upper case.
// Exceptions from loading files and pictures are not caught here and go on to the caller.
void RunObjectMethod(TCommandCall& Call) {
  if (auto* Window = dynamic_cast<TScriptWindow*>(Call.Target)) {
    WindowMethod(Call, Window->Window());
  } else if (auto* Graphic = dynamic_cast<TScriptGraphic*>(Call.Target)) {
    GraphicMethod(Call, Graphic->Sprite());
  } else if (auto* List = dynamic_cast<TScrollToList*>(Call.Target)) {
    ScrollListMethod(Call, *List);
  } else if (auto* Sound = dynamic_cast<TSound*>(Call.Target)) {
    SoundMethod(Call, *Sound);
  } else if (auto* Application = dynamic_cast<TScriptApplication*>(Call.Target)) {
    ApplicationMethod(Call, *Application);
  }
  // Everything else (hotspots, animations) has no methods: the call is then not supported.
}

}  // namespace launcher::interpreter
