/*
 * Offers the platform's services on one virtual clock, set up from a single options structure. The
 * caller fills THeadlessOptions, and the accessors hand out references to objects the platform
 * owns, so these must not be used after it is gone.
 */
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/headless/headless_application.h"
#include "platform/headless/headless_message_boxes.h"
#include "platform/headless/transcript.h"
#include "platform/platform.h"
#include "platform/posix/posix_file_system.h"
#include "support/ini_file.h"

namespace launcher::platform::headless {

struct THeadlessOptions {
  posix::TDriveTable Drives;
  std::string ExeName = "D:\\Launcher.exe";
  std::vector<std::string> Arguments;
  // Unlike ExeName, which is a Windows-form path, this is a path on the host.
  std::filesystem::path IniFile;  // the host file that serves as the storage file
  int ScreenWidth = 1024;
  int ScreenHeight = 768;
  std::deque<THeadlessAnswer> Answers;
  // Limit in virtual milliseconds, not host time: a run that reaches it ends with the reason
  // "until".
  std::int64_t UntilMs = 5000;
};

// The whole headless machine: virtual loop and clock, drive table, answer queue, and the
// transcript of what happened.
class THeadlessPlatform final : public TPlatform, private TTraceSink {
 public:
  THeadlessPlatform(THeadlessOptions Options, std::ostream& TranscriptOut);

  TApplication& Application() override { return FApplication; }
  TMessageBoxes& MessageBoxes() override { return FMessageBoxes; }
  TFileSystem& Files() override { return FFiles; }
  TProfileStore& Profile() override { return FProfile; }
  // The loop is the tick source as well, so ticks and timers cannot drift apart.
  TTickSource& Ticks() override { return FApplication; }
  TTraceSink& Trace() override { return *this; }
  TDesktop& Desktop() override;
  TShell& Shell() override;
  TSoundPlayer& Sound() override;

  THeadlessApplication& Loop() { return FApplication; }
  TTranscript& Transcript() { return FTranscript; }

 private:
  void ProcedureRun(const std::string& Name, bool Outermost) override;

  // Members are built in this order and destroyed in reverse. FMessageBoxes keeps references to
  // FApplication and FTranscript, so both must stay declared before it.
  THeadlessOptions FOptions;
  TTranscript FTranscript;
  THeadlessApplication FApplication;
  THeadlessMessageBoxes FMessageBoxes;
  posix::TPosixFileSystem FFiles;
  support::TIniFileStore FProfile;
};

}  // namespace launcher::platform::headless
