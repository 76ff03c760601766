#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "backends/headless/headless_application.h"
#include "backends/headless/headless_desktop.h"

namespace launcher::backends::headless {

// A snapshot of the virtual screen to save as a PNG file at a virtual time.
struct TRenderRequest {
  std::int64_t TimeMs = 0;
  std::filesystem::path File;
};

// Saves the screen at the requested times, once everything due at that time has run; a run
// that ends at a requested time is saved as it ends. A file that cannot be written, or a time
// the run never reaches, is a warning, never a failure of the run.
class TScreenRecorder final : public THeadlessClockWatcher {
 public:
  TScreenRecorder(const THeadlessDesktop& Desktop, std::vector<TRenderRequest> Requests);

  void Leaving(std::int64_t Now, std::int64_t Next) override;
  void RunEnded(std::int64_t Now) override;

  // What went wrong so far, and each request not yet saved, one message each.
  std::vector<std::string> Warnings() const;

 private:
  // Saves the requests due before Limit.
  void SaveBefore(std::int64_t Limit);
  void Save(const TRenderRequest& Request);

  const THeadlessDesktop& FDesktop;
  std::vector<TRenderRequest> FPending;  // by time, the earliest last
  std::vector<std::string> FWarnings;
  std::int64_t FEndedAt = -1;
};

}  // namespace launcher::backends::headless
