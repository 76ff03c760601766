/*
 * Runs a script window on fake platform services, so that tests can send it events and read back
 * what it did. In a TWindowRig the window creates its platform window through the fake desktop,
 * which keeps a record of the calls made on it, and asks the fake owner to run script procedures
 * by name. Time is the virtual clock of the headless application; a test moves it on by waiting,
 * and due timers fire meanwhile. The records belong to the desktop, so they stay readable after a
 * platform window is gone.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "backends/headless/headless_application.h"
#include "backends/headless/transcript.h"
#include "fake_files.h"
#include "pictures/colour.h"
#include "platform/platform.h"
#include "sprites/sprite.h"
#include "sprites/window.h"

namespace launcher::sprites::testing {

struct TBounds {
  std::int32_t Left = 0, Top = 0, Width = 0, Height = 0;
  friend bool operator==(const TBounds&, const TBounds&) = default;
};

// Keeps the place, the size and one pixel of a painted image rather than the image, which is
// enough to tell which frame was painted where.
struct TPaint {
  std::int32_t X = 0, Y = 0, Width = 0, Height = 0;
  std::uint32_t FirstPixel = 0;  // the image's top-left pixel, 0x00RRGGBB
};

// What the core did to one platform window. It outlives the window, so tests read it after the
// window has gone. Calls lists the calls that have no state of their own, in order.
struct TWindowRecord {
  std::string Name;
  // Not owned. Tests call it to play the platform's part, also after Release, so the window behind
  // it must still exist then.
  platform::TWindowEvents* Events = nullptr;
  TBounds Bounds;
  // Every SetBounds call, oldest first, so the steps of an animation can be checked after the last
  // call has replaced Bounds.
  std::vector<TBounds> BoundsHistory;
  bool Shown = false;
  bool Enabled = true;
  bool StayOnTop = false;
  bool Released = false;
  std::vector<std::vector<std::uint8_t>> Regions;
  std::vector<TPaint> Paints;
  std::vector<platform::TCursorShape> Cursors;
  std::vector<std::string> Calls;
  // Runs inside BeginSystemMove, as the window system's move loop would.
  std::function<void()> OnSystemMove;
};

class TFakePlatformWindow final : public platform::TPlatformWindow {
 public:
  explicit TFakePlatformWindow(TWindowRecord& Record) : FRecord(Record) {}

  void SetBounds(std::int32_t Left, std::int32_t Top, std::int32_t Width,
                 std::int32_t Height) override {
    // Bounds follows only what the window asks for. When a test reports a system move through
    // Moved, the old values stay here unless the window sets its bounds in turn.
    FRecord.Bounds = {Left, Top, Width, Height};
    FRecord.BoundsHistory.push_back(FRecord.Bounds);
  }
  void Show() override {
    FRecord.Shown = true;
    FRecord.Calls.push_back("show");
  }
  void Hide() override {
    FRecord.Shown = false;
    FRecord.Calls.push_back("hide");
  }
  void BringToFront() override { FRecord.Calls.push_back("front"); }
  void SetEnabled(bool Value) override { FRecord.Enabled = Value; }
  void SetStayOnTop(bool Value) override { FRecord.StayOnTop = Value; }
  void SetRegion(std::span<const std::uint8_t> Payload) override {
    // Copies the bytes, because a span does not own them and they may be gone after the call.
    FRecord.Regions.emplace_back(Payload.begin(), Payload.end());
  }
  void Paint(const platform::TPixelImage& Image, std::int32_t X, std::int32_t Y) override {
    // An image without pixels records 0, which is also the value of black, so a test that expects
    // black should check the size too.
    FRecord.Paints.push_back(
        {X, Y, Image.Width, Image.Height,
         Image.Width > 0 && Image.Height > 0 ? Image.Pixels[0] : std::uint32_t{0}});
  }
  void SetCursor(platform::TCursorShape Shape) override { FRecord.Cursors.push_back(Shape); }
  void ReleaseCapture() override { FRecord.Calls.push_back("release capture"); }
  void BeginSystemMove() override {
    FRecord.Calls.push_back("system move");
    // Runs before the call returns, so a Moved event sent by the hook reaches the window while it
    // is still inside its own request.
    if (FRecord.OnSystemMove) FRecord.OnSystemMove();
  }
  // Only marks the record; the object lives on until the holder of its unique_ptr destroys it.
  void Release() override {
    FRecord.Released = true;
    FRecord.Calls.push_back("release");
  }

 private:
  TWindowRecord& FRecord;
};

// A screen of 1024 x 768 whose pointer the test places.
class TFakeDesktop final : public platform::TDesktop {
 public:
  std::int32_t ScreenWidth() const override { return Width; }
  std::int32_t ScreenHeight() const override { return Height; }
  bool PointerPosition(std::int32_t& X, std::int32_t& Y) const override {
    // X and Y stay untouched on failure, so the caller has to heed the result before using them.
    if (!PointerReadable) return false;
    X = PointerX;
    Y = PointerY;
    return true;
  }
  std::unique_ptr<platform::TPlatformWindow> CreateWindow(
      const std::string& Name, platform::TWindowEvents& Events) override {
    // Each record has its own heap block, so references to it stay valid when the vector grows.
    Windows.push_back(std::make_unique<TWindowRecord>());
    Windows.back()->Name = Name;
    Windows.back()->Events = &Events;
    return std::make_unique<TFakePlatformWindow>(*Windows.back());
  }

  std::int32_t Width = 1024;
  std::int32_t Height = 768;
  std::int32_t PointerX = 0;
  std::int32_t PointerY = 0;
  bool PointerReadable = true;
  std::vector<std::unique_ptr<TWindowRecord>> Windows;  // in creation order
};

// The headless loop and clock with the fake desktop; the other services do nothing.
class TFakePlatform final : public platform::TPlatform,
                            private platform::TMessageBoxes,
                            private platform::TProfileStore,
                            private platform::TShell,
                            private platform::TSoundPlayer,
                            private platform::TMutexFactory,
                            private platform::TJpegDecoder {
 public:
  // The transcript and the application need each other. The transcript is built first and gets the
  // clock as a callback, which may run only once FApplication exists; the application then takes
  // the finished transcript. The order in which the members are declared decides this, not the
  // order written here.
  TFakePlatform()
      : FTranscript(FTranscriptText, [this] { return FApplication.Now(); }),
        FApplication(FTranscript, "D:\\T.exe", {}, std::int64_t{1} << 40) {}

  platform::TApplication& Application() override { return FApplication; }
  platform::TMessageBoxes& MessageBoxes() override { return *this; }
  platform::TFileSystem& Files() override { return FFiles; }
  platform::TProfileStore& Profile() override { return *this; }
  platform::TTickSource& Ticks() override { return FApplication; }
  platform::TTraceSink& Trace() override { return FTrace; }
  platform::TDesktop& Desktop() override { return FDesktop; }
  platform::TShell& Shell() override { return *this; }
  platform::TSoundPlayer& Sound() override { return *this; }
  platform::TMutexFactory& Mutexes() override { return *this; }
  platform::TJpegDecoder& JpegDecoder() override { return *this; }

  backends::headless::THeadlessApplication& Loop() { return FApplication; }
  TFakeDesktop& FakeDesktop() { return FDesktop; }

 private:
  platform::TMessageAnswer Show(platform::TMessageKind, const std::string&, const std::string&,
                                platform::TMessageButtons) override {
    return platform::TMessageAnswer::OK;
  }
  std::optional<std::string> ReadString(const std::string&, const std::string&) override {
    return std::nullopt;
  }
  bool WriteString(const std::string&, const std::string&, const std::string&) override {
    return false;
  }
  std::int32_t Open(const platform::TShellRequest&) override { return 42; }
  std::string SpecialFolder(std::uint8_t) override { return {}; }
  std::optional<platform::TShortcut> ReadShortcut(const std::string&, bool) override {
    return std::nullopt;
  }
  std::unique_ptr<platform::TSystemMutex> Open(const std::string&) override {
    // Throws rather than handing out a null pointer, so a test that comes to need a mutex stops at
    // this call.
    throw platform::ESystemError("no mutexes here");
  }
  void Play(std::span<const std::uint8_t>) override {}
  void Stop() override {}
  void Decode(std::span<const std::uint8_t>, platform::TPictureTarget&) override {
    throw platform::EJpegError("no JPEG decoder here");
  }

  std::ostringstream FTranscriptText;
  backends::headless::TTranscript FTranscript;
  backends::headless::THeadlessApplication FApplication;
  platform::TTraceSink FTrace;
  TFakeDesktop FDesktop;
  TFakeFiles FFiles;
};

// The script side: the procedures that exist (every name, unless Procedures lists them), the
// runs made (a run that is not outermost is marked), hotspot objects in name order, and the
// close request.
class TFakeOwner final : public TWindowOwner {
 public:
  struct THotSpotEntry {
    std::string Name;
    const TSprite* Sprite;
    pictures::TColour Colour;
  };

  bool RunNamedProcedure(const std::string& Name, bool Outermost) override {
    // A name missing from the list is not recorded as a run. With Procedures unset every name
    // passes, even an empty one.
    if (Procedures && Procedures->count(Name) == 0) return false;
    // Recorded before the body runs, so a procedure that throws still shows in Runs, and one that
    // starts others stands ahead of them.
    Runs.push_back(Outermost ? Name : Name + " (nested)");
    if (const auto Body = Bodies.find(Name); Body != Bodies.end()) Body->second();
    return true;
  }
  const std::string* FindHotSpot(const TSprite& Sprite, pictures::TColour Colour) const override {
    // Sprites are compared by address, colours must match exactly, and the first match wins. The
    // result points into HotSpots and holds only until that vector changes.
    for (const THotSpotEntry& Entry : HotSpots)
      if (Entry.Sprite == &Sprite && Entry.Colour == Colour) return &Entry.Name;
    return nullptr;
  }
  bool CloseRequested() const override { return CloseRequestedFlag; }

  // The runs so far, and forgets them.
  std::vector<std::string> TakeRuns() { return std::exchange(Runs, {}); }

  std::optional<std::set<std::string>> Procedures;
  std::map<std::string, std::function<void()>> Bodies;
  std::vector<std::string> Runs;
  std::vector<THotSpotEntry> HotSpots;
  bool CloseRequestedFlag = false;
};

// A script window "Menu" on the fake platform, with what a test needs at hand.
struct TWindowRig {
  // Building the window adds its record to the desktop's list, so the last record is the one for
  // this window.
  TWindowRig() : Window(Platform, Owner, "Menu"), Record(*Platform.FakeDesktop().Windows.back()) {}

  // A sprite with a solid W x H frame at (X, Y) of the view.
  TSprite& AddSprite(const std::string& Name, std::int32_t X, std::int32_t Y, std::int32_t W,
                     std::int32_t H) {
    TSprite& Sprite = Window.SpriteView().NewSprite();
    Sprite.LoadFrame(0, pictures::TBitmap(W, H, 0x808080));
    Sprite.SetLeft(X);
    Sprite.SetTop(Y);
    // The window builds procedure names from this: a sprite named "Logo" leads to
    // "Logo_MouseEnter".
    Sprite.Name = Name;
    return Sprite;
  }

  platform::TWindowEvents& Events() { return *Record.Events; }
  // Sends an event in window coordinates and leaves the desktop's pointer where it was. PointerAt
  // does the reverse: it sets the screen position that the window's timer reads and sends no
  // event.
  void MoveTo(std::int32_t X, std::int32_t Y) { Events().MouseMove(0, X, Y); }
  void ClickAt(std::int32_t X, std::int32_t Y) {
    Events().MouseDown(platform::TMouseButton::Left, platform::ssLeft, X, Y);
    Events().MouseUp(platform::TMouseButton::Left, 0, X, Y);
  }
  void PointerAt(std::int32_t X, std::int32_t Y) {
    Platform.FakeDesktop().PointerX = X;
    Platform.FakeDesktop().PointerY = Y;
  }
  std::int64_t Now() { return Platform.Loop().Now(); }
  void WaitUntil(std::int64_t Milliseconds) { Platform.Loop().WaitUntil(Milliseconds); }
  void Wait(std::int64_t Milliseconds) { WaitUntil(Now() + Milliseconds); }

  // The order of these members matters: Window uses Platform and Owner from its constructor on,
  // and Record refers to what Window's construction created. Destruction runs backwards, so the
  // window goes before the services it uses.
  TFakePlatform Platform;
  TFakeOwner Owner;
  TWindow Window;
  TWindowRecord& Record;
};

}  // namespace launcher::sprites::testing
