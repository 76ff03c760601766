#pragma once

#include <gtk/gtk.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "backends/gtk/gtk_application.h"
#include "backends/gtk/gtk_window.h"
#include "pictures/geometry.h"
#include "platform/window.h"

namespace launcher::backends::gtk {

// The screen of the GTK display and its top-level windows. It must outlive its windows.
//
// A system move is done here rather than handed to the window manager: the window follows the
// pointer under a pointer grab in a nested loop, which ends when the button is released. It
// behaves the same with any window manager and with none (a bare X server), and it knows
// exactly when the move is over, which a move handed to the window manager does not say.
class TGtkDesktop final : public platform::TDesktop {
 public:
  explicit TGtkDesktop(TGtkApplication& Application);
  ~TGtkDesktop() override;

  TGtkDesktop(const TGtkDesktop&) = delete;
  TGtkDesktop& operator=(const TGtkDesktop&) = delete;

  // The size of the primary monitor, or of the first one.
  std::int32_t ScreenWidth() const override;
  std::int32_t ScreenHeight() const override;
  bool PointerPosition(std::int32_t& X, std::int32_t& Y) const override;
  std::unique_ptr<platform::TPlatformWindow> CreateWindow(const std::string& Name,
                                                          platform::TWindowEvents& Events) override;

  // The inspector for menu authors, over every window at once: each graphic's outline, the
  // hotspot maps, and a line of what lies under the pointer. F12 in any window turns it on or
  // off; it changes nothing that the script sees.
  bool Inspecting() const { return FInspecting; }
  void SetInspecting(bool Value);

 private:
  friend class TGtkWindow;

  struct TSystemMove {
    TGtkWindow* Window;  // null once the window has been released
    double PointerX;
    double PointerY;
    std::int64_t Left;
    std::int64_t Top;
    bool Ended = false;
  };

  static gboolean PollMove(gpointer Self);

  // For the windows.
  // The whole screen of the display (all its monitors), where display windows may lie.
  pictures::TRect DisplayArea() const;
  std::uint64_t NextRaiseOrder() { return ++FRaiseCount; }
  void Forget(TGtkWindow& Window);
  // A window went on top of its layer: without a window manager that keeps stay-on-top windows
  // above, they are raised again above it.
  void Raised(TGtkWindow& Window);
  void SystemMove(TGtkWindow& Window);
  bool Moving() const { return FMove != nullptr; }
  // The pointer of a system move is at (X, Y) on the screen; Released: no button is held.
  void MovePointer(double X, double Y, bool Released);
  // A window took a press or a release. A move asked for on a press whose button the server
  // has already let go (a quick click) has nothing to follow, but the release still waiting in
  // the queue belongs to the move, as it would have had the move begun: TakeMoveRelease tells
  // the window that gets it to drop it.
  void PressTaken() {
    FPressHeld = true;
    FReleaseOfMove = false;
  }
  bool TakeMoveRelease() {
    FPressHeld = false;
    return std::exchange(FReleaseOfMove, false);
  }
  std::string Utf8Title() const;

  static gboolean WarmUp(gpointer Self);

  TGtkApplication& FApplication;
  guint FWarmUp = 0;                  // the idle source of WarmUp while it waits
  std::vector<TGtkWindow*> FWindows;  // not released, in creation order
  std::uint64_t FRaiseCount = 0;
  TSystemMove* FMove = nullptr;
  bool FPressHeld = false;      // a press was taken whose release has not come yet
  bool FReleaseOfMove = false;  // that release belongs to a move that ended before it began
  bool FInspecting = false;
};

}  // namespace launcher::backends::gtk
