#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace launcher::backends::loop {

// Runs a loop's event handlers (timers, window input, the steps of a system move) by the rules
// every backend shares:
// - a failure that escapes a handler is caught and shown by the backend's report, and the loop
//   goes on; nothing escapes into the loop's own frames, which may be the system's;
// - the report runs outside the catch (it may be a nested loop of its own, an error box), and a
//   failure of the report itself goes no further;
// - releases deferred meanwhile run once the outermost handler has returned, since a nested
//   loop runs inside a handler whose objects may still be in use. They run while the depth
//   still counts that handler, so that a handler a release runs leaves them to it; each is
//   guarded, and its failure reported, as a handler's is.
class THandlerRunner {
 public:
  // Shows the text of a failure that escaped a handler or a release: a transcript line, an
  // error box.
  using TReport = std::function<void(const std::string& Text)>;

  explicit THandlerRunner(TReport Report) : FReport(std::move(Report)) {}

  THandlerRunner(const THandlerRunner&) = delete;
  THandlerRunner& operator=(const THandlerRunner&) = delete;

  // Runs Handler as an event handler. The object whose event it was may be gone when it
  // returns.
  void Run(const std::function<void()>& Handler) noexcept;
  // Release runs once the outermost handler has returned, or at the next RunDeferredReleases
  // when none is running.
  void DeferRelease(std::function<void()> Release) { FDeferred.push_back(std::move(Release)); }
  // Runs the releases that wait, as an outermost handler would on its return; while a handler
  // runs they wait for it instead.
  void RunDeferredReleases() noexcept;

  // Handlers running, nested loops included.
  int Depth() const { return FDepth; }
  bool Running() const { return FDepth > 0; }

 private:
  // Runs Action; reports a failure that escapes it.
  void Guarded(const std::function<void()>& Action) noexcept;
  // Runs every release that waits, those deferred by the releases themselves included.
  void RunReleasesNow() noexcept;

  TReport FReport;
  std::vector<std::function<void()>> FDeferred;
  int FDepth = 0;
};

}  // namespace launcher::backends::loop
