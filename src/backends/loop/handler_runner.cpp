#include "backends/loop/handler_runner.h"

#include <optional>
#include <utility>

#include "backends/loop/failure_text.h"

namespace launcher::backends::loop {

void THandlerRunner::Run(const std::function<void()>& Handler) noexcept {
  ++FDepth;
  Guarded(Handler);
  if (FDepth == 1) RunReleasesNow();
  --FDepth;
}

void THandlerRunner::RunDeferredReleases() noexcept {
  if (FDepth > 0) return;
  ++FDepth;
  RunReleasesNow();
  --FDepth;
}

void THandlerRunner::RunReleasesNow() noexcept {
  while (!FDeferred.empty()) {
    std::vector<std::function<void()>> Waiting;
    Waiting.swap(FDeferred);
    // One at a time: a release that fails leaves the others to run.
    for (const auto& Release : Waiting) Guarded(Release);
  }
}

void THandlerRunner::Guarded(const std::function<void()>& Action) noexcept {
  std::optional<std::string> Failure;
  try {
    Action();
  } catch (...) {
    try {
      Failure = CurrentFailureText();
    } catch (...) {
      // No memory even for the failure's own text; this one needs none.
      Failure.emplace("Out of memory");
    }
  }
  if (!Failure) return;
  try {
    FReport(*Failure);
  } catch (...) {
    // The report is the last word on a failure: its own failure has nowhere left to go.
  }
}

}  // namespace launcher::backends::loop
