/*
 * Prints the entries of a compound file with their sizes. THostInputFile adapts a standard stream
 * to the input interface that support::ListCompoundEntries reads through. A malformed container
 * comes back as a fault text beside the entries, which are printed first; the total follows only
 * when there is no fault, so a partial sum is never shown. Failures to open, seek or read arrive
 * as exceptions and end in the same status 1.
 */
#include "tools/kdm/list_command.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "platform/file_system.h"
#include "support/compound_file.h"
#include "support/cp1252.h"
#include "tools/kdm/host_files.h"

namespace launcher::tools {

namespace {

namespace fs = std::filesystem;

// A host file as the walk reads it. Failures throw platform::EFileError naming the file.
class THostInputFile final : public platform::TInputFile {
 public:
  // The size is taken once, here, and Seek checks against it from then on.
  explicit THostInputFile(const std::string& Path) : FPath(Path) {
    std::error_code Error;
    if (!fs::is_regular_file(Path, Error)) throw Fault("Cannot open file ");
    FSize = static_cast<std::int64_t>(fs::file_size(Path, Error));
    if (Error) throw Fault("Cannot open file ");
    FStream.open(Path, std::ios::binary);
    if (!FStream) throw Fault("Cannot open file ");
  }

  std::int64_t Size() const override { return FSize; }
  std::int64_t Position() const override { return FPosition; }

  void Seek(std::int64_t Position) override {
    // Position may equal FSize: standing at the very end is allowed.
    if (Position < 0 || Position > FSize) throw Fault("Cannot seek in file ");
    // seekg does nothing on a stream in a failed state, so the state is cleared first.
    FStream.clear();
    FStream.seekg(static_cast<std::streamoff>(Position));
    if (!FStream) throw Fault("Cannot seek in file ");
    FPosition = Position;
  }

  // Gives fewer bytes than Count near the end and 0 at it, so the caller must check the result.
  std::size_t Read(void* Buffer, std::size_t Count) override {
    FStream.read(static_cast<char*>(Buffer), static_cast<std::streamsize>(Count));
    // Running into the end sets only the eof and fail bits; bad means a real input error.
    if (FStream.bad()) throw Fault("Cannot read file ");
    const auto Got = static_cast<std::size_t>(FStream.gcount());
    FPosition += static_cast<std::int64_t>(Got);
    FStream.clear();  // the end of the file is no failure here
    return Got;
  }

 private:
  // Returns the exception rather than throwing it, so that the throw stays visible at each call.
  platform::EFileError Fault(const std::string& What) const {
    return platform::EFileError(What + Quoted(FPath));
  }

  std::string FPath;
  std::ifstream FStream;
  std::int64_t FSize = 0;
  std::int64_t FPosition = 0;
};

// A stored name as UTF-8 for a terminal: control characters (C0, DEL and the C1 controls that
// Windows-1252 leaves undefined) are shown as \xNN, so a name cannot break a line or send
// the terminal a command.
std::string PrintableName(const std::string& Name) {
  std::string Shown;
  for (const char Character : Name) {
    // Made unsigned so that bytes from 0x80 up compare correctly below and print as two hex
    // digits, such as \x81.
    const auto Byte = static_cast<unsigned char>(Character);
    if (Byte < 0x20 || Byte == 0x7F || Byte == 0x81 || Byte == 0x8D || Byte == 0x8F ||
        Byte == 0x90 || Byte == 0x9D) {
      char Escape[8];
      std::snprintf(Escape, sizeof Escape, "\\x%02X", Byte);
      Shown += Escape;
    } else {
      // One character at a time is enough, since each Windows-1252 byte stands for one character
      // on its own.
      Shown += support::Cp1252ToUtf8(std::string_view(&Character, 1));
    }
  }
  return Shown;
}

// Sizes are aligned right in eight columns; a longer number widens its line and is not cut.
void PrintLine(std::ostream& Out, std::int64_t Size, const std::string& Text) {
  Out << std::setw(8) << Size << "  " << Text << '\n';
}

}  // namespace

TListCommand::TListCommand(CLI::App& Parent) {
  FCommand = Parent.add_subcommand("list", "List the entries of a compound file");
  FCommand->add_option("CONTAINER", FContainer, "The compound file")->required();
}

int TListCommand::Execute(std::ostream& Out, std::ostream& Err) const {
  try {
    THostInputFile Container(FContainer);
    std::string Fault;
    const std::vector<support::TCompoundEntryInfo> Entries =
        support::ListCompoundEntries(Container, Fault);
    std::int64_t Total = 0;
    for (const support::TCompoundEntryInfo& Entry : Entries) {
      PrintLine(Out, Entry.DataSize, PrintableName(Entry.Name));
      Total += Entry.DataSize;
    }
    if (!Fault.empty()) {
      Err << "kdm list: " << FContainer << ": " << Fault << '\n';
      return 1;
    }
    PrintLine(
        Out, Total,
        "total, " + std::to_string(Entries.size()) + (Entries.size() == 1 ? " entry" : " entries"));
  } catch (const std::exception& Fault) {
    Err << "kdm list: " << Fault.what() << '\n';
    return 1;
  }
  return 0;
}

}  // namespace launcher::tools
