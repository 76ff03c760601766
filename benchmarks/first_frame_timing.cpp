// How long the Linux Launcher takes from its process's start to the first frame it paints, and
// how much of that its pictures take to decode.
//
//   first_frame_timing STARTED_AT_NS [ARGUMENT]
//
// STARTED_AT_NS is the wall-clock time (CLOCK_REALTIME, nanoseconds) taken just before this
// process was started (`date +%s%N`), so that loading the program and its libraries counts.
// The launcher runs exactly as `Launcher` runs (same platform, same program entry, the script
// beside this program or ARGUMENT); the toolkit's first drawing of a shown window that holds
// the launcher's paint ends the run. Then every
// picture the start read (files, and the picture entries of the compound files it opened) is
// decoded again, warm, and the time of that is reported too.

#include <gtk/gtk.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <exception>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "backends/gtk/gtk_platform.h"
#include "main/launcher_main.h"
#include "pictures/picture_file.h"
#include "support/compound_file.h"
#include "support/large_stack.h"
#include "support/shell_paths.h"
#include "support/text_helpers.h"

namespace {

using namespace launcher;

std::int64_t RealTimeNs() {
  timespec Now{};
  clock_gettime(CLOCK_REALTIME, &Now);
  return std::int64_t{Now.tv_sec} * 1'000'000'000 + Now.tv_nsec;
}

// The first frame: the end of the first frame the toolkit paints for a shown window that holds
// the launcher's paint. The run ends there.
struct TFirstPaint {
  platform::TApplication* Application = nullptr;
  bool Watching = false;
  std::int64_t WaitStartNs = 0;    // the start sequence's wait begins as the loop starts
  std::int64_t FirstWindowNs = 0;  // the script makes its first window
  std::int64_t FirstShowNs = 0;    // and shows its first window
  std::int64_t AtNs = 0;

  // A shown window holds a frame of the launcher's: wait for the toolkit to draw it.
  void Painted() {
    if (Watching) return;
    Watching = true;
    GList* Windows = gtk_window_list_toplevels();
    for (GList* Item = Windows; Item != nullptr; Item = Item->next) {
      auto* Widget = static_cast<GtkWidget*>(Item->data);
      GdkFrameClock* Clock = gtk_widget_get_frame_clock(Widget);
      if (gtk_widget_get_visible(Widget) && Clock != nullptr) {
        g_signal_connect(Clock, "after-paint", G_CALLBACK(&TFirstPaint::Drawn), this);
      }
    }
    g_list_free(Windows);
  }

  static void Drawn(GdkFrameClock*, gpointer Data) {
    auto& Self = *static_cast<TFirstPaint*>(Data);
    if (Self.AtNs == 0) {
      Self.AtNs = RealTimeNs();
      Self.Application->Terminate();
    }
  }
};

// Reports a paint once the window is shown, and a show once the window holds a paint.
class TWatchedWindow final : public platform::TPlatformWindow {
 public:
  TWatchedWindow(std::unique_ptr<platform::TPlatformWindow> Inner, TFirstPaint& FirstPaint)
      : FInner(std::move(Inner)), FFirstPaint(FirstPaint) {}
  void SetBounds(std::int32_t Left, std::int32_t Top, std::int32_t Width,
                 std::int32_t Height) override {
    FInner->SetBounds(Left, Top, Width, Height);
  }
  void Show() override {
    if (FFirstPaint.FirstShowNs == 0) FFirstPaint.FirstShowNs = RealTimeNs();
    FInner->Show();
    FShown = true;
    if (FPainted) FFirstPaint.Painted();
  }
  void Hide() override {
    FInner->Hide();
    FShown = false;
  }
  void BringToFront() override { FInner->BringToFront(); }
  void SetEnabled(bool Value) override { FInner->SetEnabled(Value); }
  void SetStayOnTop(bool Value) override { FInner->SetStayOnTop(Value); }
  void SetRegion(std::span<const std::uint8_t> Payload) override { FInner->SetRegion(Payload); }
  void Paint(const platform::TPixelImage& Image, std::int32_t X, std::int32_t Y) override {
    FInner->Paint(Image, X, Y);
    FPainted = true;
    if (FShown) FFirstPaint.Painted();
  }
  void SetCursor(platform::TCursorShape Shape) override { FInner->SetCursor(Shape); }
  void ReleaseCapture() override { FInner->ReleaseCapture(); }
  void BeginSystemMove() override { FInner->BeginSystemMove(); }
  void Release() override { FInner->Release(); }

 private:
  std::unique_ptr<platform::TPlatformWindow> FInner;
  TFirstPaint& FFirstPaint;
  bool FShown = false;
  bool FPainted = false;
};

// The loop's start: the hidden main form has just armed the start sequence's wait.
class TWatchedApplication final : public platform::TApplication {
 public:
  TWatchedApplication(platform::TApplication& Inner, TFirstPaint& FirstPaint)
      : FInner(Inner), FFirstPaint(FirstPaint) {}
  std::string Title() const override { return FInner.Title(); }
  void SetTitle(const std::string& Title) override { FInner.SetTitle(Title); }
  std::string ExeName() const override { return FInner.ExeName(); }
  std::vector<std::string> Arguments() const override { return FInner.Arguments(); }
  std::unique_ptr<platform::TTimer> CreateTimer() override { return FInner.CreateTimer(); }
  void Run() override {
    if (FFirstPaint.WaitStartNs == 0) FFirstPaint.WaitStartNs = RealTimeNs();
    FInner.Run();
  }
  void ProcessMessages() override { FInner.ProcessMessages(); }
  void Terminate() override { FInner.Terminate(); }
  bool Terminated() const override { return FInner.Terminated(); }
  void DeferRelease(std::function<void()> Release) override {
    FInner.DeferRelease(std::move(Release));
  }
  void MainFormClosed() override { FInner.MainFormClosed(); }
  void RunKeepingWindowsPainted(const std::function<void()>& Job) override {
    FInner.RunKeepingWindowsPainted(Job);
  }

 private:
  platform::TApplication& FInner;
  TFirstPaint& FFirstPaint;
};

class TWatchedDesktop final : public platform::TDesktop {
 public:
  TWatchedDesktop(platform::TDesktop& Inner, TFirstPaint& FirstPaint)
      : FInner(Inner), FFirstPaint(FirstPaint) {}
  std::int32_t ScreenWidth() const override { return FInner.ScreenWidth(); }
  std::int32_t ScreenHeight() const override { return FInner.ScreenHeight(); }
  bool PointerPosition(std::int32_t& X, std::int32_t& Y) const override {
    return FInner.PointerPosition(X, Y);
  }
  std::unique_ptr<platform::TPlatformWindow> CreateWindow(
      const std::string& Name, platform::TWindowEvents& Events) override {
    if (FFirstPaint.FirstWindowNs == 0) FFirstPaint.FirstWindowNs = RealTimeNs();
    return std::make_unique<TWatchedWindow>(FInner.CreateWindow(Name, Events), FFirstPaint);
  }

 private:
  platform::TDesktop& FInner;
  TFirstPaint& FFirstPaint;
};

// The files the start reads, to decode their pictures afterwards.
class TWatchedFiles final : public platform::TFileSystem {
 public:
  explicit TWatchedFiles(platform::TFileSystem& Inner) : FInner(Inner) {}
  std::vector<platform::TFileEntry> Find(const std::string& Pattern) override {
    return FInner.Find(Pattern);
  }
  std::unique_ptr<platform::TFolderListing> OpenFolder(const std::string& Path) override {
    return FInner.OpenFolder(Path);
  }
  bool FileExists(const std::string& Path) const override { return FInner.FileExists(Path); }
  std::string ReadFile(const std::string& Path) override {
    FReadPaths.push_back(Path);
    return FInner.ReadFile(Path);
  }
  std::unique_ptr<platform::TInputFile> OpenRead(const std::string& Path) override {
    FOpenedPaths.push_back(Path);
    return FInner.OpenRead(Path);
  }
  std::optional<platform::TFolderKey> FolderKey(const std::string& Path) const override {
    return FInner.FolderKey(Path);
  }
  std::optional<platform::TFileStamp> FileStamp(const std::string& Path) const override {
    return FInner.FileStamp(Path);
  }
  platform::TDriveKind DriveKind(char Letter) const override { return FInner.DriveKind(Letter); }
  std::uint32_t SilenceDriveErrors() override { return FInner.SilenceDriveErrors(); }
  void RestoreDriveErrors(std::uint32_t Previous) override { FInner.RestoreDriveErrors(Previous); }
  std::string CurrentDirectory() const override { return FInner.CurrentDirectory(); }
  bool SetCurrentDirectory(const std::string& Path) override {
    return FInner.SetCurrentDirectory(Path);
  }

  // Decodes every picture read, and every picture entry of the containers opened, with Jpeg for
  // the JPEG ones; the time.
  double DecodeMilliseconds(platform::TJpegDecoder& Jpeg) {
    std::vector<std::pair<std::string, std::string>> Pictures;  // name, bytes
    for (const std::string& Path : FReadPaths) {
      if (IsPictureName(Path)) Pictures.emplace_back(Path, FInner.ReadFile(Path));
    }
    for (const std::string& Path :
         std::set<std::string>(FOpenedPaths.begin(), FOpenedPaths.end())) {
      if (IsPictureName(Path)) {
        Pictures.emplace_back(Path, FInner.ReadFile(Path));
        continue;
      }
      const std::unique_ptr<platform::TInputFile> Container = FInner.OpenRead(Path);
      std::string Fault;
      for (const support::TCompoundEntryInfo& Entry :
           support::ListCompoundEntries(*Container, Fault)) {
        if (!IsPictureName(Entry.Name)) continue;
        std::string Bytes(static_cast<std::size_t>(Entry.DataSize), '\0');
        Container->Seek(Entry.DataOffset);
        Container->Read(Bytes.data(), Bytes.size());
        Pictures.emplace_back(Entry.Name, std::move(Bytes));
      }
    }
    const auto Start = std::chrono::steady_clock::now();
    for (const auto& [Name, Bytes] : Pictures) {
      const pictures::TBitmap Picture = pictures::ReadPicture(
          Name, {reinterpret_cast<const std::uint8_t*>(Bytes.data()), Bytes.size()}, Jpeg);
      FPixelBytes +=
          static_cast<std::size_t>(Picture.Width() * Picture.Height()) * sizeof(pictures::TPixel);
    }
    const std::chrono::duration<double, std::milli> Elapsed =
        std::chrono::steady_clock::now() - Start;
    std::printf("pictures decoded: %zu\n", Pictures.size());
    return Elapsed.count();
  }

  // The bytes of the pixels DecodeMilliseconds decoded: what the start's pictures hold.
  std::size_t PixelBytes() const { return FPixelBytes; }

 private:
  // The disc's pictures by their names; any other file the start reads is not one.
  static bool IsPictureName(const std::string& Name) {
    const std::string Ext = support::UpperCaseAscii(support::ExtractFileExt(Name));
    return Ext == ".BMP" || Ext == ".JPG";
  }

  platform::TFileSystem& FInner;
  std::vector<std::string> FReadPaths;
  std::vector<std::string> FOpenedPaths;
  std::size_t FPixelBytes = 0;
};

// The Launcher's platform with the desktop and the files watched.
class TWatchedPlatform final : public platform::TPlatform {
 public:
  TWatchedPlatform(platform::TPlatform& Inner, TFirstPaint& FirstPaint)
      : FInner(Inner),
        FApplication(Inner.Application(), FirstPaint),
        FDesktop(Inner.Desktop(), FirstPaint),
        FFiles(Inner.Files()) {}
  platform::TApplication& Application() override { return FApplication; }
  platform::TMessageBoxes& MessageBoxes() override { return FInner.MessageBoxes(); }
  platform::TFileSystem& Files() override { return FFiles; }
  platform::TProfileStore& Profile() override { return FInner.Profile(); }
  platform::TTickSource& Ticks() override { return FInner.Ticks(); }
  platform::TTraceSink& Trace() override { return FInner.Trace(); }
  platform::TDesktop& Desktop() override { return FDesktop; }
  platform::TShell& Shell() override { return FInner.Shell(); }
  platform::TSoundPlayer& Sound() override { return FInner.Sound(); }
  platform::TMutexFactory& Mutexes() override { return FInner.Mutexes(); }
  platform::TJpegDecoder& JpegDecoder() override { return FInner.JpegDecoder(); }
  TWatchedFiles& WatchedFiles() { return FFiles; }

 private:
  platform::TPlatform& FInner;
  TWatchedApplication FApplication;
  TWatchedDesktop FDesktop;
  TWatchedFiles FFiles;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: first_frame_timing STARTED_AT_NS [ARGUMENT]\n", stderr);
    return 2;
  }
  const std::int64_t MainNs = RealTimeNs();
  const std::int64_t StartedAtNs = std::stoll(argv[1]);
  const std::vector<std::string> Arguments(argv + 2, argv + argc);
  try {
    support::RunWithStack(std::size_t{64} * 1024 * 1024, [&] {
      TFirstPaint FirstPaint;
      backends::gtk::TGtkPlatform Desktop(Arguments);
      TWatchedPlatform Platform(Desktop, FirstPaint);
      FirstPaint.Application = &Platform.Application();
      main::RunLauncher(Platform, {.DecodePicturesAhead = true});
      if (FirstPaint.AtNs == 0) throw std::runtime_error("the launcher painted nothing");
      const double FirstFrameMs = static_cast<double>(FirstPaint.AtNs - StartedAtNs) / 1e6;
      const double DecodeMs = Platform.WatchedFiles().DecodeMilliseconds(Platform.JpegDecoder());
      std::printf("process start to main: %.1f ms\n",
                  static_cast<double>(MainNs - StartedAtNs) / 1e6);
      std::printf("process start to the start sequence's wait: %.1f ms\n",
                  static_cast<double>(FirstPaint.WaitStartNs - StartedAtNs) / 1e6);
      std::printf("process start to the script's first window: %.1f ms\n",
                  static_cast<double>(FirstPaint.FirstWindowNs - StartedAtNs) / 1e6);
      std::printf("process start to the script's first show: %.1f ms\n",
                  static_cast<double>(FirstPaint.FirstShowNs - StartedAtNs) / 1e6);
      std::printf("process start to first frame: %.1f ms\n", FirstFrameMs);
      std::printf("decoding its pictures: %.1f ms\n", DecodeMs);
      std::printf("beyond decoding: %.1f ms\n", FirstFrameMs - DecodeMs);
      // The start sequence waits 100 ms from the loop's start before it runs the script.
      std::printf("after the start sequence's wait: %.1f ms\n",
                  static_cast<double>(FirstPaint.AtNs - FirstPaint.WaitStartNs) / 1e6 - 100.0);
      std::printf("pixels of its pictures: %zu bytes\n", Platform.WatchedFiles().PixelBytes());
    });
  } catch (const std::exception& Failure) {
    std::fprintf(stderr, "first_frame_timing: %s\n", Failure.what());
    return 1;
  }
  return 0;
}
