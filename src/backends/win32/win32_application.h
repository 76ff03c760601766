#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backends/loop/handler_runner.h"
#include "backends/win32/win32_window_class.h"
#include "backends/win32/windows_api.h"
#include "platform/application.h"

namespace launcher::backends::win32 {

class TWin32Timer;

// The Windows message loop of the launcher's one thread.
//
// Two hidden windows belong to it. The application window carries the title: it is the
// owner of every script window and message box, so that the program has one task-bar entry,
// titled with the title, and the script windows none of their own; it is shown, at no size,
// only while a script window or a message box needs the entry. A message-only window takes
// the timers and the request to run deferred releases.
//
// Handlers run by the loop rules every backend shares (backends/loop/); the timers are the
// system's own. What this loop adds: every event handler of this backend (timers, window
// input, the positions of a system move) runs through RunHandler, so that no failure unwinds
// through the system's frames; a failure is reported in an error box, or to the report hook;
// a release asked for outside any handler runs from the loop, by a message posted to the
// message window.
class TWin32Application final : public platform::TApplication {
 public:
  // ExeName: the program's own path; Arguments: its command-line arguments after the program
  // name, in the core's 8-bit text. Throws ESystemError when the hidden windows cannot be made.
  TWin32Application(std::string ExeName, std::vector<std::string> Arguments);
  // Runs the releases that are still waiting. The thread's quit request, if the loop left one,
  // goes with it, so that a later loop of the thread is not ended by it.
  ~TWin32Application() override;

  TWin32Application(const TWin32Application&) = delete;
  TWin32Application& operator=(const TWin32Application&) = delete;

  std::string Title() const override { return FTitle; }
  void SetTitle(const std::string& Title) override;
  std::string ExeName() const override { return FExeName; }
  std::vector<std::string> Arguments() const override { return FArguments; }
  std::unique_ptr<platform::TTimer> CreateTimer() override;

  void Run() override;
  // Dispatches what is pending, each timer at most once a pass, so that timers whose handlers
  // take longer than their interval cannot keep it going; when nothing was pending, waits up to
  // a millisecond for a message, so that a loop waiting for time to pass does not keep a
  // processor busy.
  void ProcessMessages() override;
  // Job runs on a thread of its own while this one dispatches paint messages only: the other
  // messages wait in the queue (timers, posted ones), but input is taken off it and dropped, and
  // the handlers of what the system sends meanwhile are dropped by RunHandler.
  void RunKeepingWindowsPainted(const std::function<void()>& Job) override;
  // Ends the loop and every nested one, open message boxes included, as the thread's quit
  // request does.
  void Terminate() override;
  bool Terminated() const override { return FTerminated; }
  void DeferRelease(std::function<void()> Release) override;
  void MainFormClosed() override;

  // Runs the releases that are waiting.
  void RunDeferredReleases() { FHandlers.RunDeferredReleases(); }
  // Runs an event handler by the shared rules; drops it while RunKeepingWindowsPainted runs a
  // job. The object whose event it was may be gone when it returns.
  void RunHandler(const std::function<void()>& Handler) noexcept {
    if (FJobsRunning == 0) FHandlers.Run(Handler);
  }
  // Shows a failure that escaped an event handler: an error box with the title as caption, or
  // the report hook when one is set.
  void Report(const std::string& Text);
  // Hook takes the reports instead of the error box; an empty one gives the box back.
  void SetReportHook(std::function<void(const std::string&)> Hook) {
    FReportHook = std::move(Hook);
  }

  // The owner of the script windows and of message boxes that no script window owns.
  HWND Window() const { return FWindow.get(); }

  // A script window is shown, or a message box open: the task-bar entry is needed until the
  // matching Drop.
  void HoldTaskBarEntry();
  void DropTaskBarEntry();

  // While a message box is open the application is modal: the script windows take no input.
  // Owner is the box's owner, which the box disables itself. Listener runs when the modal
  // state begins or ends; an empty one removes it.
  void EnterModal(HWND Owner);
  void LeaveModal();
  bool Modal() const { return !FModalOwners.empty(); }
  // The owner of the innermost open box; null when none is open.
  HWND ModalOwner() const { return FModalOwners.empty() ? nullptr : FModalOwners.back(); }
  void SetModalListener(std::function<void()> Listener) { FModalListener = std::move(Listener); }

 private:
  friend class TWin32Timer;

  static LRESULT CALLBACK ApplicationProcedure(HWND Window, UINT Message, WPARAM WParam,
                                               LPARAM LParam) noexcept;
  static LRESULT CALLBACK MessageProcedure(HWND Window, UINT Message, WPARAM WParam,
                                           LPARAM LParam) noexcept;

  // Arms a system timer for Timer; its id. Throws ESystemError when the system has none to give.
  UINT_PTR StartTimer(TWin32Timer& Timer, std::uint32_t Interval);
  void StopTimer(UINT_PTR Id);
  void FireTimer(UINT_PTR Id);
  // The quit request came: this loop and the ones outside it end.
  void Quit(WPARAM Code);

  std::string FTitle;
  std::string FExeName;
  std::vector<std::string> FArguments;
  bool FTerminated = false;
  TOwnedWindow FWindow;         // the application window
  TOwnedWindow FMessageWindow;  // timers and posted requests
  std::function<void(const std::string&)> FReportHook;
  loop::THandlerRunner FHandlers;
  bool FReleasePosted = false;  // a request to run the releases waits in the queue
  int FTaskBarHolds = 0;
  // Jobs of RunKeepingWindowsPainted running: handlers are dropped meanwhile.
  int FJobsRunning = 0;
  std::vector<HWND> FModalOwners;  // of the open boxes, innermost last
  std::function<void()> FModalListener;
  // Each arming gets an id of its own, so that a tick of an earlier arming that still waits in
  // the queue never reaches a timer armed since.
  UINT_PTR FLastTimerId = 0;
  std::map<UINT_PTR, TWin32Timer*> FTimers;  // by armed id
};

}  // namespace launcher::backends::win32
