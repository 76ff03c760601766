/*
 * Stands in for a real launch: the request, its show mode spelled as a word, becomes one
 * transcript record, and the preset result goes back.
 */
#include "platform/headless/headless_shell.h"

namespace launcher::platform::headless {

namespace {

const char* ShowName(TShowMode Show) {
  switch (Show) {
    case TShowMode::Maximized:
      return "maximized";
    case TShowMode::Hidden:
      return "hidden";
    // Shares the final return, so a value outside the enumeration also reads "normal".
    case TShowMode::Normal:
      break;
  }
  return "normal";
}

}  // namespace

std::int32_t THeadlessShell::Open(const TShellRequest& Request) {
  FTranscript.Write("shell", {{"verb", TTranscript::Text(Request.Verb)},
                              {"file", TTranscript::Text(Request.File)},
                              {"params", TTranscript::Text(Request.Parameters)},
                              {"dir", TTranscript::Text(Request.Directory)},
                              {"show", ShowName(Request.Show)},
                              {"result", FResult}});
  // By TShell's rule, 33 reports success and 32 failure.
  return FResult;
}

}  // namespace launcher::platform::headless
