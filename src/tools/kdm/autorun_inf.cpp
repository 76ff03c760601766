/*
 * Composes the text of an autorun.inf from what lies at the root of a disc folder. The file names
 * are read once and sorted, the launcher is chosen from them, and the icon is then matched to the
 * launcher, so the choice of the launcher has to come first. Each name and the label pass through
 * LineText before they enter the text, and what cannot be settled is thrown as EAutorunRefused.
 */
#include "tools/kdm/autorun_inf.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "support/cp1252.h"
#include "support/text_helpers.h"
#include "tools/kdm/host_files.h"

namespace launcher::tools {

namespace {

namespace fs = std::filesystem;

// The names of the root's files, in byte order.
std::vector<std::string> RootFileNames(const fs::path& Folder) {
  std::error_code Error;
  if (!fs::is_directory(Folder, Error)) {
    throw EAutorunRefused("The disc folder " + Quoted(Folder.string()) + " does not exist");
  }
  std::vector<std::string> Names;
  for (fs::directory_iterator It(Folder, Error), End; !Error && It != End; It.increment(Error)) {
    if (It->is_regular_file(Error)) Names.push_back(It->path().filename().string());
  }
  if (Error) throw EAutorunRefused("Cannot read the disc folder " + Quoted(Folder.string()));
  // A directory is listed in no fixed order; sorting makes the choice of the icon and the list in
  // the error message repeatable.
  std::sort(Names.begin(), Names.end());
  return Names;
}

std::string Upper(const std::string& Name) { return support::UpperCaseAscii(Name); }

// UpperSuffix must be in upper case already, as only Name is converted. The name has to be longer
// than the suffix, so a file called just ".exe" does not count.
bool EndsWith(const std::string& Name, const std::string& UpperSuffix) {
  return Name.size() > UpperSuffix.size() &&
         Upper(Name).compare(Name.size() - UpperSuffix.size(), UpperSuffix.size(), UpperSuffix) ==
             0;
}

// "Launcher.exe" gives "LAUNCHER"; a name without a dot is kept whole, since rfind then returns
// npos.
std::string Stem(const std::string& Name) { return Upper(Name.substr(0, Name.rfind('.'))); }

// Text of an autorun.inf line, in Windows-1252.
std::string LineText(const std::string& Text, const std::string& What) {
  // A line break would end the line early and let the rest be read as a line of its own.
  if (Text.find_first_of("\r\n") != std::string::npos) {
    throw EAutorunRefused(What + " " + Quoted(Text) + " holds a line break");
  }
  std::string Converted = support::Utf8ToCp1252(Text);
  // Converting back and comparing shows any character that was lost or replaced on the way to
  // Windows-1252.
  if (support::Cp1252ToUtf8(Converted) != Text) {
    throw EAutorunRefused(What + " " + Quoted(Text) +
                          " cannot be written in Windows-1252, which Windows reads autorun.inf in");
  }
  return Converted;
}

std::string ChooseLauncher(const std::vector<std::string>& Names, const fs::path& Folder) {
  std::vector<std::string> Programs;
  std::copy_if(Names.begin(), Names.end(), std::back_inserter(Programs),
               [](const std::string& Name) { return EndsWith(Name, ".EXE"); });
  if (Programs.empty()) {
    throw EAutorunRefused("The disc folder " + Quoted(Folder.string()) +
                          " has no .exe at its root for autorun.inf to start; put " +
                          PreferredLauncher + " there");
  }
  // A single program is taken whatever its name; the preferred name matters only among several.
  if (Programs.size() == 1) return Programs.front();
  for (const std::string& Program : Programs) {
    if (Upper(Program) == Upper(PreferredLauncher)) return Program;
  }
  std::string List;
  for (const std::string& Program : Programs) List += (List.empty() ? "" : ", ") + Quoted(Program);
  throw EAutorunRefused("The root of the disc folder has several programs (" + List +
                        ") and none is " + PreferredLauncher +
                        ": which one autorun.inf starts is not clear; name the launcher " +
                        PreferredLauncher);
}

}  // namespace

// A folder that cannot be read gives nothing here; ComposeAutorunInf refuses it with a message.
std::optional<fs::path> ExistingAutorunInf(const fs::path& Folder) {
  std::error_code Error;
  for (fs::directory_iterator It(Folder, Error), End; !Error && It != End; It.increment(Error)) {
    if (Upper(It->path().filename().string()) == "AUTORUN.INF") return It->path();
  }
  return std::nullopt;
}

std::string ComposeAutorunInf(const fs::path& Folder, const std::string& Label) {
  const std::vector<std::string> Names = RootFileNames(Folder);
  const std::string Launcher = ChooseLauncher(Names, Folder);
  std::optional<std::string> Icon;
  for (const std::string& Name : Names) {
    if (!EndsWith(Name, ".ICO")) continue;
    // The first icon is held until one with the launcher's stem replaces it. With A.ico,
    // Launcher.ico and Launcher.exe, A.ico is taken first, then Launcher.ico, and the search ends.
    if (!Icon || Stem(Name) == Stem(Launcher)) Icon = Name;
    if (Stem(Name) == Stem(Launcher)) break;
  }

  // `open` is a command line: a name with a space is quoted.
  const std::string Open = LineText(Launcher, "The program name");
  const bool Quote = Open.find(' ') != std::string::npos;
  std::string Text = "[autorun]\r\n";
  Text += "open=" + (Quote ? "\"" + Open + "\"" : Open) + "\r\n";
  if (Icon) Text += "icon=" + LineText(*Icon, "The icon name") + "\r\n";
  const std::string Shown = LineText(Label, "The label");
  Text += "label=" + Shown + "\r\n";
  Text += "action=Open the menu of " + Shown + "\r\n";
  return Text;
}

}  // namespace launcher::tools
