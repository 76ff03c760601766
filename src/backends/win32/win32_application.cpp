#include "backends/win32/win32_application.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "backends/win32/owned_handle.h"
#include "backends/win32/win32_message_boxes.h"
#include "backends/win32/win32_timer.h"
#include "platform/named_mutex.h"

namespace launcher::backends::win32 {

namespace {

constexpr const char* ApplicationClass = "LauncherApplication";
constexpr const char* MessageClass = "LauncherMessages";
// Posted to the message window: run the releases that wait, unless a handler still runs.
constexpr UINT RunReleasesMessage = WM_APP + 1;
// How long ProcessMessages waits when nothing was pending.
constexpr DWORD IdleWaitMilliseconds = 1;

// A long job's thread: the walk of a whole drive nests as deep as its folders.
constexpr SIZE_T JobStackBytes = 8 * 1024 * 1024;
// While a job runs the loop looks at its queue at least this often, so that the system never
// takes the program for one that hangs.
constexpr DWORD JobPollMilliseconds = 100;

// A job and what escaped it, for the job's thread.
struct TRunningJob {
  const std::function<void()>& Job;
  std::exception_ptr Failure;
};

DWORD WINAPI RunJob(LPVOID Parameter) {
  auto& Running = *static_cast<TRunningJob*>(Parameter);
  try {
    Running.Job();
  } catch (...) {
    Running.Failure = std::current_exception();
  }
  return 0;
}

// Takes the keyboard and mouse messages off the queue. Taking a mouse message also has the
// system ask the window under the pointer for its pointer, the busy one while a job runs.
void DropInput() {
  MSG Message;
  while (PeekMessageA(&Message, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE) != FALSE) {
  }
  while (PeekMessageA(&Message, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE) != FALSE) {
  }
}

HWND CreateHiddenWindow(const char* Class, DWORD Style, HWND Parent, int Left, int Top) {
  HWND Window = CreateWindowExA(0, Class, "", Style, Left, Top, 0, 0, Parent, nullptr,
                                ModuleInstance(), nullptr);
  if (Window == nullptr) throw platform::ESystemError("Cannot create the application's window");
  return Window;
}

}  // namespace

TWin32Application::TWin32Application(std::string ExeName, std::vector<std::string> Arguments)
    : FExeName(std::move(ExeName)),
      FArguments(std::move(Arguments)),
      FHandlers([this](const std::string& Text) { Report(Text); }) {
  EnsureWindowClass(ApplicationClass, &ApplicationProcedure, 0);
  EnsureWindowClass(MessageClass, &MessageProcedure, 0);
  // A window of no size in the middle of the screen, as a desktop class library keeps one: it
  // has a caption and a system menu for its task-bar entry, and nothing of it is ever seen.
  FWindow.reset(CreateHiddenWindow(
      ApplicationClass, WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
      nullptr, GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2));
  SetWindowObject(FWindow.get(), this);
  FMessageWindow.reset(CreateHiddenWindow(MessageClass, 0, HWND_MESSAGE, 0, 0));
  SetWindowObject(FMessageWindow.get(), this);
}

TWin32Application::~TWin32Application() {
  RunDeferredReleases();
  for (const auto& [Id, Timer] : FTimers) KillTimer(FMessageWindow.get(), Id);
  FTimers.clear();
  FMessageWindow.reset();
  FWindow.reset();
  if (FTerminated) {
    MSG Message;
    PeekMessageA(&Message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
  }
}

void TWin32Application::SetTitle(const std::string& Title) {
  FTitle = Title;
  SetWindowTextA(FWindow.get(), FTitle.c_str());
}

std::unique_ptr<platform::TTimer> TWin32Application::CreateTimer() {
  return std::make_unique<TWin32Timer>(*this);
}

// The loop.

void TWin32Application::Run() {
  MSG Message;
  while (!FTerminated) {
    const BOOL Got = GetMessageA(&Message, nullptr, 0, 0);
    if (Got == -1) throw platform::ESystemError("The message loop cannot read its messages");
    if (Got == 0) {
      FTerminated = true;
      break;
    }
    DispatchMessageA(&Message);
  }
}

void TWin32Application::ProcessMessages() {
  if (FTerminated) return;
  std::vector<UINT_PTR> Fired;
  const auto IsTick = [this](const MSG& Message) {
    return Message.message == WM_TIMER && Message.hwnd == FMessageWindow.get();
  };
  bool Dispatched = false;
  MSG Message;
  while (!FTerminated && PeekMessageA(&Message, nullptr, 0, 0, PM_NOREMOVE) != FALSE) {
    // A timer that is due again has had its tick in this pass: the next pass takes it.
    if (IsTick(Message) && std::ranges::find(Fired, Message.wParam) != Fired.end()) break;
    if (PeekMessageA(&Message, nullptr, 0, 0, PM_REMOVE) == FALSE) break;
    if (Message.message == WM_QUIT) {
      Quit(Message.wParam);
      return;
    }
    if (IsTick(Message)) Fired.push_back(Message.wParam);
    DispatchMessageA(&Message);
    Dispatched = true;
  }
  if (Dispatched || FTerminated) return;
  MsgWaitForMultipleObjectsEx(0, nullptr, IdleWaitMilliseconds, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

void TWin32Application::RunKeepingWindowsPainted(const std::function<void()>& Job) {
  TRunningJob Running{Job, nullptr};
  const TOwnedHandle Thread(CreateThread(nullptr, JobStackBytes, &RunJob, &Running,
                                         STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
  if (!Thread.Valid()) {
    // Without a thread the job runs here; the windows wait for it.
    Job();
    return;
  }
  ++FJobsRunning;
  HANDLE Handle = Thread.Get();
  for (;;) {
    const DWORD Woken = MsgWaitForMultipleObjectsEx(1, &Handle, JobPollMilliseconds,
                                                    QS_PAINT | QS_INPUT | QS_SENDMESSAGE, 0);
    if (Woken == WAIT_OBJECT_0) break;
    if (Woken == WAIT_FAILED) {
      WaitForSingleObject(Handle, INFINITE);
      break;
    }
    DropInput();
    MSG Message;
    while (PeekMessageA(&Message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE) != FALSE) {
      DispatchMessageA(&Message);
    }
  }
  DropInput();
  --FJobsRunning;
  if (Running.Failure) std::rethrow_exception(Running.Failure);
}

void TWin32Application::Quit(WPARAM Code) {
  FTerminated = true;
  // The loops outside this one see the request too.
  PostQuitMessage(static_cast<int>(Code));
}

void TWin32Application::Terminate() {
  FTerminated = true;
  PostQuitMessage(0);
}

void TWin32Application::MainFormClosed() { Terminate(); }

// Handlers and releases.

void TWin32Application::DeferRelease(std::function<void()> Release) {
  FHandlers.DeferRelease(std::move(Release));
  // A release asked for outside any handler runs from the loop.
  if (!FReleasePosted) {
    FReleasePosted = PostMessageA(FMessageWindow.get(), RunReleasesMessage, 0, 0) != FALSE;
  }
}

void TWin32Application::Report(const std::string& Text) {
  if (FReportHook) {
    FReportHook(Text);
    return;
  }
  ShowMessageBox(*this, platform::TMessageKind::Error, FTitle, Text, platform::TMessageButtons::OK);
}

// The task-bar entry and the modal state.

void TWin32Application::HoldTaskBarEntry() {
  if (FTaskBarHolds++ == 0) ShowWindow(FWindow.get(), SW_SHOWNA);
}

void TWin32Application::DropTaskBarEntry() {
  if (FTaskBarHolds == 0) return;
  if (--FTaskBarHolds == 0) ShowWindow(FWindow.get(), SW_HIDE);
}

void TWin32Application::EnterModal(HWND Owner) {
  FModalOwners.push_back(Owner);
  if (FModalOwners.size() == 1 && FModalListener) FModalListener();
}

void TWin32Application::LeaveModal() {
  if (FModalOwners.empty()) return;
  FModalOwners.pop_back();
  if (FModalOwners.empty() && FModalListener) FModalListener();
}

// Timers.

UINT_PTR TWin32Application::StartTimer(TWin32Timer& Timer, std::uint32_t Interval) {
  const UINT_PTR Id = ++FLastTimerId;
  if (SetTimer(FMessageWindow.get(), Id, Interval, nullptr) == 0) {
    throw platform::ESystemError("The system has no timer to give");
  }
  FTimers[Id] = &Timer;
  return Id;
}

void TWin32Application::StopTimer(UINT_PTR Id) {
  if (FTimers.erase(Id) == 0) return;
  KillTimer(FMessageWindow.get(), Id);
}

void TWin32Application::FireTimer(UINT_PTR Id) {
  const auto Found = FTimers.find(Id);
  if (Found == FTimers.end()) return;
  // The handler may destroy its own timer: run a copy.
  const std::function<void()> Handler = Found->second->FHandler;
  RunHandler(Handler);
}

// Window procedures.

LRESULT CALLBACK TWin32Application::ApplicationProcedure(HWND Window, UINT Message, WPARAM WParam,
                                                         LPARAM LParam) noexcept {
  TWin32Application* Self = WindowObject<TWin32Application>(Window);
  // Closing the task-bar entry ends the program, as closing a main form does.
  if (Self != nullptr && Message == WM_CLOSE) {
    Self->Terminate();
    return 0;
  }
  // A window with a caption is held to a least size, where it would show as a caption bar in
  // the middle of the screen: this one keeps its size of nothing.
  if (Message == WM_GETMINMAXINFO) {
    auto* Limits = reinterpret_cast<MINMAXINFO*>(LParam);
    Limits->ptMinTrackSize = POINT{0, 0};
    return 0;
  }
  return DefWindowProcA(Window, Message, WParam, LParam);
}

LRESULT CALLBACK TWin32Application::MessageProcedure(HWND Window, UINT Message, WPARAM WParam,
                                                     LPARAM LParam) noexcept {
  TWin32Application* Self = WindowObject<TWin32Application>(Window);
  if (Self != nullptr) {
    switch (Message) {
      case WM_TIMER:
        Self->FireTimer(WParam);
        return 0;
      case RunReleasesMessage:
        Self->FReleasePosted = false;
        // Inside a handler the releases wait for it to return.
        Self->RunDeferredReleases();
        return 0;
      default:
        break;
    }
  }
  return DefWindowProcA(Window, Message, WParam, LParam);
}

}  // namespace launcher::backends::win32
