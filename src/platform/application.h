#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/timer.h"

namespace launcher::platform {

// The application object: title, identity of the running program, and the message loop.
//
// Handlers of timers and other events run inside the loop. A run-time failure (a C++ exception)
// that escapes a handler is caught by the loop, shown by the platform's top-level error report,
// and the loop goes on.
class TApplication {
 public:
  virtual ~TApplication() = default;

  // Caption of plain message boxes and of the task-bar entry.
  virtual std::string Title() const = 0;
  virtual void SetTitle(const std::string& Title) = 0;

  // Full Windows-form path of the program's own executable.
  virtual std::string ExeName() const = 0;
  // The command-line arguments after the program name.
  virtual std::vector<std::string> Arguments() const = 0;

  virtual std::unique_ptr<TTimer> CreateTimer() = 0;

  // Runs the message loop until the main form closes or the application is terminated.
  virtual void Run() = 0;
  // Dispatches what is pending, for loops that wait inside a handler (message boxes, animations).
  virtual void ProcessMessages() = 0;
  // Runs Job, which may take long, while the windows keep painting what they last showed, with
  // the pointers they had. Nothing else of the loop runs meanwhile: no timer fires (timers that
  // fall due wait until Job has ended) and input is dropped, as a modal wait drops it, so no
  // handler of the script runs. Job may run on another thread, so it touches nothing but the
  // file system. A failure that escapes Job is thrown here once Job has ended.
  virtual void RunKeepingWindowsPainted(const std::function<void()>& Job) = 0;
  // Asks the loop to end; Terminated() is true from then on.
  virtual void Terminate() = 0;
  virtual bool Terminated() const = 0;
  // Runs Release from the loop once the event or timer handler that is running has returned,
  // so that an object whose own event is running is freed only after it. Whatever is still
  // waiting when the loop ends runs when the application goes.
  virtual void DeferRelease(std::function<void()> Release) = 0;
  // The hidden main form has closed: the loop ends, as closing a main form ends its program.
  virtual void MainFormClosed() = 0;
};

}  // namespace launcher::platform
