#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "backends/headless/headless_application.h"
#include "backends/headless/headless_desktop.h"
#include "backends/headless/headless_file_system.h"
#include "backends/headless/headless_jpeg_decoder.h"
#include "backends/headless/headless_message_boxes.h"
#include "backends/headless/headless_mutexes.h"
#include "backends/headless/headless_shell.h"
#include "backends/headless/headless_sound_player.h"
#include "backends/headless/input_events.h"
#include "backends/headless/screen_recorder.h"
#include "backends/headless/transcript.h"
#include "backends/posix/ini_file_store.h"
#include "backends/posix/posix_file_system.h"
#include "platform/platform.h"

namespace launcher::backends::headless {

struct THeadlessOptions {
  posix::TDriveTable Drives;
  std::string ExeName = "D:\\Launcher.exe";
  std::vector<std::string> Arguments;
  std::filesystem::path IniFile;  // the host file that serves as the storage file
  int ScreenWidth = 1024;
  int ScreenHeight = 768;
  std::deque<THeadlessAnswer> Answers;
  std::int64_t UntilMs = 5000;
  std::vector<TInputEvent> Input;  // by time
  std::vector<TRenderRequest> Renders;
  std::int32_t ShellResult = 42;                   // what every shell open returns
  THeadlessShell::TSpecialFolders SpecialFolders;  // Windows paths by id; empty: none
  std::set<std::string> TakenMutexes;              // names another process owns
};

// The whole headless machine: virtual loop and clock, drive table, answer queue, the screen
// with its scripted input and snapshots, shell, sound, mutexes and the JPEG decoder,
// and the transcript of what happened.
class THeadlessPlatform final : public platform::TPlatform, private platform::TTraceSink {
 public:
  THeadlessPlatform(THeadlessOptions Options, std::ostream& TranscriptOut);
  // The core's released objects still hold windows and timers of this platform: they go first.
  ~THeadlessPlatform() override;

  THeadlessPlatform(const THeadlessPlatform&) = delete;
  THeadlessPlatform& operator=(const THeadlessPlatform&) = delete;

  platform::TApplication& Application() override { return FApplication; }
  platform::TMessageBoxes& MessageBoxes() override { return FMessageBoxes; }
  platform::TFileSystem& Files() override { return FFiles; }
  platform::TProfileStore& Profile() override { return FProfile; }
  platform::TTickSource& Ticks() override { return FApplication; }
  platform::TTraceSink& Trace() override { return *this; }
  platform::TDesktop& Desktop() override { return FDesktop; }
  platform::TShell& Shell() override { return FShell; }
  platform::TSoundPlayer& Sound() override { return FSound; }
  platform::TMutexFactory& Mutexes() override { return FMutexes; }
  platform::TJpegDecoder& JpegDecoder() override { return FJpeg; }

  THeadlessApplication& Loop() { return FApplication; }
  THeadlessDesktop& Screen() { return FDesktop; }
  THeadlessFileSystem& HostFiles() { return FFiles; }
  THeadlessMutexFactory& HeadlessMutexes() { return FMutexes; }
  TTranscript& Transcript() { return FTranscript; }
  // Whether the transcript shows a failure: an error box or a top-level report.
  bool ShowedFailures() const {
    return FMessageBoxes.ErrorBoxesShown() > 0 || FApplication.ReportsShown() > 0;
  }
  // Snapshots that failed or that the run has not reached, one message each.
  std::vector<std::string> Warnings() const { return FRecorder.Warnings(); }

 private:
  void ProcedureRun(const std::string& Name, bool Outermost) override;
  void ScriptErrorAt(const std::string& File, int Line) override {
    FMessageBoxes.NextBoxIsScriptError(File, Line);
  }

  THeadlessOptions FOptions;
  TTranscript FTranscript;
  THeadlessApplication FApplication;
  THeadlessFileSystem FFiles;
  backends::posix::TIniFileStore FProfile;
  THeadlessDesktop FDesktop;
  THeadlessMessageBoxes FMessageBoxes;
  THeadlessShell FShell;
  THeadlessSoundPlayer FSound;
  THeadlessMutexFactory FMutexes;
  THeadlessJpegDecoder FJpeg;
  TScreenRecorder FRecorder;
};

}  // namespace launcher::backends::headless
