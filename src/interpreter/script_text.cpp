/*
 * Cuts script text into lines, finds characters outside quotes and trims spaces, keeping no state
 * between calls.
 */
#include "interpreter/script_text.h"

namespace launcher::interpreter {

std::vector<std::string> SplitScriptLines(std::string_view Text) {
  std::size_t End = Text.find('\0');
  if (End != std::string_view::npos) Text = Text.substr(0, End);
  std::vector<std::string> Lines;
  std::size_t Start = 0;
  while (Start < Text.size()) {
    // Tested before a line is added, so a script of exactly MaxScriptLines lines still passes.
    if (Lines.size() == MaxScriptLines) throw EScriptTooLong();
    std::size_t Stop = Text.find_first_of("\r\n", Start);
    if (Stop == std::string_view::npos) {
      Lines.emplace_back(Text.substr(Start));
      break;
    }
    Lines.emplace_back(Text.substr(Start, Stop - Start));
    Start = Stop + 1;
    // Only CR followed by LF counts as one ending; LF followed by CR makes two, with an empty line
    // between.
    if (Text[Stop] == '\r' && Start < Text.size() && Text[Start] == '\n') ++Start;
  }
  return Lines;
}

int CharPosOutsideQuotes(char Ch, std::string_view Text) {
  bool InQuote = false;
  for (std::size_t I = 0; I < Text.size(); ++I) {
    if (Text[I] == '"') {
      // A doubled quote flips this twice, so the text after it is still inside the string.
      InQuote = !InQuote;
    } else if (!InQuote && Text[I] == Ch) {
      return static_cast<int>(I + 1);
    }
  }
  return 0;
}

std::string TrimSpaces(std::string_view Text) { return std::string(TrimmedOfSpaces(Text)); }

std::string_view TrimmedOfSpaces(std::string_view Text) {
  const std::size_t First = Text.find_first_not_of(' ');
  if (First == std::string_view::npos) return {};
  return Text.substr(First, Text.find_last_not_of(' ') - First + 1);
}

}  // namespace launcher::interpreter
