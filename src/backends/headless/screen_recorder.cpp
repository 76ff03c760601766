/*
 * Saves each requested screen image when the virtual clock is about to pass its time. FPending is
 * a stack with the next request at the back; Leaving and RunEnded pop from it through SaveBefore,
 * and Save renders, encodes and writes. Failures are gathered in FWarnings, and what stays on the
 * stack is reported by Warnings.
 */
#include "backends/headless/screen_recorder.h"

#include <algorithm>
#include <exception>
#include <fstream>

#include "pictures/png_writer.h"

namespace launcher::backends::headless {

namespace {

std::string Describe(const TRenderRequest& Request) {
  return "--render " + std::to_string(Request.TimeMs) + "=" + Request.File.string();
}

}  // namespace

TScreenRecorder::TScreenRecorder(const THeadlessDesktop& Desktop,
                                 std::vector<TRenderRequest> Requests)
    : FDesktop(Desktop), FPending(std::move(Requests)) {
  // Latest first, so that the next one due is at the back; equal times keep their order.
  std::reverse(FPending.begin(), FPending.end());
  // A at 500, B at 500 and C at 200 become B, A, C here, and so are saved as C, A, B.
  std::stable_sort(FPending.begin(), FPending.end(),
                   [](const auto& A, const auto& B) { return A.TimeMs > B.TimeMs; });
}

void TScreenRecorder::Leaving(std::int64_t, std::int64_t Next) { SaveBefore(Next); }

void TScreenRecorder::RunEnded(std::int64_t Now) {
  // The limit is exclusive, so the +1 takes in requests due at Now itself.
  SaveBefore(Now + 1);
  FEndedAt = Now;
}

void TScreenRecorder::SaveBefore(std::int64_t Limit) {
  while (!FPending.empty() && FPending.back().TimeMs < Limit) {
    const TRenderRequest Request = FPending.back();
    FPending.pop_back();
    Save(Request);
  }
}

void TScreenRecorder::Save(const TRenderRequest& Request) {
  try {
    const std::vector<std::uint8_t> Png = pictures::EncodePng(FDesktop.RenderScreen());
    std::ofstream Out(Request.File, std::ios::binary | std::ios::trunc);
    Out.write(reinterpret_cast<const char*>(Png.data()), static_cast<std::streamsize>(Png.size()));
    // Closing flushes the buffered bytes, so a late write failure shows in the test below.
    Out.close();
    if (!Out) FWarnings.push_back(Describe(Request) + ": cannot write the file");
  } catch (const std::exception& Failure) {
    FWarnings.push_back(Describe(Request) + ": " + Failure.what());
  }
}

std::vector<std::string> TScreenRecorder::Warnings() const {
  std::vector<std::string> Result = FWarnings;
  for (auto Request = FPending.rbegin(); Request != FPending.rend(); ++Request) {
    std::string Why = FEndedAt < 0 ? "the run has not reached this time"
                                   : "the run ended at " + std::to_string(FEndedAt) +
                                         " ms, before this time; nothing written";
    Result.push_back(Describe(*Request) + ": " + Why);
  }
  return Result;
}

}  // namespace launcher::backends::headless
