/*
 * Polls one pixel of a virtual screen until it has the wanted colour, the program ends or time
 * runs out.
 */
#include "screen_shows.h"

namespace launcher::end_to_end {

::testing::AssertionResult ScreenShows(TXvfbServer& Server, TChildProcess& Shower,
                                       TScreenPoint Point, pictures::TPixel Pixel,
                                       std::chrono::milliseconds Timeout) {
  // Outside the lambda, so the failure message can name the last colour captured.
  pictures::TPixel Seen = 0;
  // The wait also succeeds when the program ends, hence the second comparison.
  if (WaitUntil(
          [&] {
            Seen = Server.Capture().Pixel(Point.X, Point.Y);
            return Seen == Pixel || !Shower.Running();
          },
          Timeout) &&
      Seen == Pixel)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "at " << Point.X << "," << Point.Y << " the screen shows " << std::hex << Seen
         << ", not " << Pixel << (Shower.Running() ? "" : "; the program has ended");
}

}  // namespace launcher::end_to_end
