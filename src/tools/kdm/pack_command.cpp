#include "tools/kdm/pack_command.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <stdexcept>
#include <system_error>

#include "support/compound_file.h"
#include "support/cp1252.h"
#include "support/text_helpers.h"
#include "tools/kdm/host_files.h"
#include "tools/kdm/new_host_file.h"

namespace launcher::tools {

namespace {

namespace fs = std::filesystem;

// A file that cannot be read or written: exit status 1.
class EPackFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A command line that cannot make a usable container: exit status 2.
class EPackRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TPackItem {
  std::string HostPath;
  std::string Utf8Name;
  std::string Name;  // Windows-1252, as stored
  std::int64_t Size = 0;
};

// The entry name and the file of one FILE or NAME=FILE argument.
TPackItem ParseItem(const std::string& Argument) {
  TPackItem Item;
  const auto Equals = Argument.find('=');
  if (Equals == std::string::npos) {
    Item.HostPath = Argument;
    Item.Utf8Name = fs::path(Argument).filename().string();
  } else {
    Item.Utf8Name = Argument.substr(0, Equals);
    Item.HostPath = Argument.substr(Equals + 1);
  }
  if (Item.Utf8Name.empty()) {
    throw EPackRefused(Quoted(Argument) + " gives no entry name; name it as NAME=FILE");
  }
  Item.Name = support::Utf8ToCp1252(Item.Utf8Name);
  if (support::Cp1252ToUtf8(Item.Name) != Item.Utf8Name) {
    throw EPackRefused("The entry name " + Quoted(Item.Utf8Name) +
                       " cannot be written in Windows-1252");
  }
  return Item;
}

std::int64_t HostFileSize(const std::string& Path) {
  std::error_code Error;
  if (!fs::is_regular_file(Path, Error)) throw EPackFailed("Cannot open file " + Quoted(Path));
  const std::uintmax_t Size = fs::file_size(Path, Error);
  if (Error) throw EPackFailed("Cannot open file " + Quoted(Path));
  // A larger file cannot fit anyway; this keeps the sum of sizes from overflowing.
  return static_cast<std::int64_t>(
      std::min<std::uintmax_t>(Size, support::MaxCompoundFileSize + 1));
}

// A new file beside the output, removed unless it is renamed over the output. Made with the
// permissions of a newly created file (0666 less the umask).
class TTemporaryFile {
 public:
  explicit TTemporaryFile(const fs::path& Output) : FOutput(Output) {
    const fs::path Folder = Output.parent_path();
    std::random_device Random;
    for (int Try = 0; Try < 100 && FFd < 0; ++Try) {
      FPath = Folder / ("." + Output.filename().string() + ".kdm-" + std::to_string(Random()));
      FFd = CreateNewHostFile(FPath);
      if (FFd < 0 && errno != EEXIST) break;
    }
    if (FFd < 0) throw EPackFailed("Cannot write file " + Quoted(Output.string()));
  }
  TTemporaryFile(const TTemporaryFile&) = delete;
  TTemporaryFile& operator=(const TTemporaryFile&) = delete;
  ~TTemporaryFile() {
    if (FFd >= 0) CloseHostFile(FFd);
    if (!FCommitted) {
      std::error_code Ignored;
      fs::remove(FPath, Ignored);
    }
  }

  const fs::path& Path() const { return FPath; }

  // Makes the written bytes durable and puts the file in the output's place.
  void Commit() {
    const std::string Message = "Cannot write file " + Quoted(FOutput.string());
    if (!SyncHostFile(FFd)) throw EPackFailed(Message);
    const int Fd = FFd;
    FFd = -1;
    if (!CloseHostFile(Fd)) throw EPackFailed(Message);
    std::error_code Error;
    fs::rename(FPath, FOutput, Error);
    if (Error) throw EPackFailed(Message);
    FCommitted = true;
  }

 private:
  fs::path FOutput;
  fs::path FPath;
  int FFd = -1;
  bool FCommitted = false;
};

// Copies exactly Item.Size bytes of the item's file to Out.
void CopyData(const TPackItem& Item, std::ostream& Out) {
  std::ifstream In(Item.HostPath, std::ios::binary);
  if (!In) throw EPackFailed("Cannot open file " + Quoted(Item.HostPath));
  std::array<char, 64 * 1024> Buffer{};
  std::int64_t Left = Item.Size;
  while (Left > 0) {
    const auto Chunk = static_cast<std::streamsize>(
        std::min<std::int64_t>(Left, static_cast<std::int64_t>(Buffer.size())));
    In.read(Buffer.data(), Chunk);
    if (In.gcount() != Chunk) throw EPackFailed("Cannot read file " + Quoted(Item.HostPath));
    Out.write(Buffer.data(), Chunk);
    Left -= Chunk;
  }
  // The size in the header was taken before: a file that grew since would be cut.
  if (In.peek() != std::ifstream::traits_type::eof()) {
    throw EPackFailed("File " + Quoted(Item.HostPath) + " changed while it was packed");
  }
}

}  // namespace

TPackCommand::TPackCommand(CLI::App& Parent) {
  FCommand = Parent.add_subcommand("pack", "Write a compound file that holds the files given");
  FCommand->add_option("OUT", FOutput, "The compound file to write")->required();
  FCommand
      ->add_option("FILE", FFiles,
                   "A file to add, named by its file name, or NAME=FILE to give the entry "
                   "another name (backslashes in NAME stand for folders)")
      ->required();
}

int TPackCommand::Execute(std::ostream& Out, std::ostream& Err) const {
  try {
    std::vector<TPackItem> Items;
    std::map<std::string, std::string> Seen;  // upper-case name -> the name as first given
    for (const std::string& Argument : FFiles) {
      TPackItem Item = ParseItem(Argument);
      const auto [Found, Added] = Seen.emplace(support::UpperCaseAscii(Item.Name), Item.Utf8Name);
      if (!Added) {
        throw EPackRefused("The entry name " + Quoted(Item.Utf8Name) +
                           " is given twice (first as " + Quoted(Found->second) +
                           "); the later entry could never be found");
      }
      Items.push_back(std::move(Item));
    }

    // Writing the container over one of its own files would lose that file.
    for (const TPackItem& Item : Items) {
      std::error_code Ignored;
      if (fs::equivalent(fs::path(FOutput), fs::path(Item.HostPath), Ignored)) {
        throw EPackRefused(Quoted(FOutput) + " is one of the files to pack; name another OUT");
      }
    }

    std::int64_t Total = 0;
    for (TPackItem& Item : Items) {
      Item.Size = HostFileSize(Item.HostPath);
      Total += support::CompoundEntryBytes(Item.Name.size(), Item.Size);
      if (Total > support::MaxCompoundFileSize) {
        throw EPackRefused("With " + Quoted(Item.HostPath) +
                           " the container would pass the 2147483647 bytes that a compound "
                           "file can hold");
      }
    }

    TTemporaryFile Temporary{fs::path(FOutput)};
    {
      std::ofstream Stream(Temporary.Path(), std::ios::binary | std::ios::trunc);
      for (const TPackItem& Item : Items) {
        support::WriteCompoundEntryHeader(Stream, Item.Name, static_cast<std::int32_t>(Item.Size));
        CopyData(Item, Stream);
      }
      Stream.close();
      if (!Stream) throw EPackFailed("Cannot write file " + Quoted(FOutput));
    }
    Temporary.Commit();
    Out << FOutput << ": " << Items.size() << (Items.size() == 1 ? " entry, " : " entries, ")
        << Total << " bytes\n";
  } catch (const EPackRefused& Fault) {
    Err << "kdm pack: " << Fault.what() << '\n';
    return 2;
  } catch (const std::exception& Fault) {
    Err << "kdm pack: " << Fault.what() << '\n';
    return 1;
  }
  return 0;
}

}  // namespace launcher::tools
