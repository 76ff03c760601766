#include "wine_user.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "file_lock.h"

namespace launcher::end_to_end {
namespace {

namespace fs = std::filesystem;

constexpr const char* UserAddProgram = "/usr/sbin/useradd";
constexpr std::chrono::seconds UserAddTimeout{30};
// useradd checks that the name is free before it locks the user database: two at once would
// both add the user, the later overwriting the ids that the earlier gave and its test already
// uses. Test programs started together look the user up and add it one at a time, under a lock
// of their own on the folder of the user database (useradd replaces the files, not the folder).
constexpr const char* UserDatabaseFolder = "/etc";

struct TAccount {
  std::string Name;
  TUserIdentity Identity;
};

// An entry of the user database as the tests need it.
TAccount AccountOf(const passwd& Entry) { return {Entry.pw_name, {Entry.pw_uid, Entry.pw_gid}}; }

// The account named Name; nothing when there is none.
std::optional<TAccount> AccountNamed(const char* Name) {
  passwd Entry{};
  passwd* Found = nullptr;
  std::vector<char> Buffer(16384);
  if (const int Error = ::getpwnam_r(Name, &Entry, Buffer.data(), Buffer.size(), &Found))
    throw std::system_error(Error, std::generic_category(), "the user database");
  if (Found == nullptr) return std::nullopt;
  return AccountOf(Entry);
}

// The account of the user Uid; nothing when there is none.
std::optional<TAccount> AccountOfUser(uid_t Uid) {
  passwd Entry{};
  passwd* Found = nullptr;
  std::vector<char> Buffer(16384);
  if (const int Error = ::getpwuid_r(Uid, &Entry, Buffer.data(), Buffer.size(), &Found))
    throw std::system_error(Error, std::generic_category(), "the user database");
  if (Found == nullptr) return std::nullopt;
  return AccountOf(Entry);
}

void AddSystemUser(const char* Name) {
  if (!fs::exists(UserAddProgram))
    throw std::runtime_error(std::string(UserAddProgram) +
                             " is missing: install the package passwd");
  TChildSpec Spec;
  Spec.Program = UserAddProgram;
  Spec.Arguments = {"--system",     "--user-group", "--no-create-home",  "--home-dir",
                    "/nonexistent", "--shell",      "/usr/sbin/nologin", Name};
  Spec.Environment = {"PATH=/usr/sbin:/usr/bin:/sbin:/bin"};
  TChildProcess UserAdd(Spec);
  UserAdd.WaitForExit(UserAddTimeout);
}

TAccount StandardUserAccount() {
  const TFileLock Lock(UserDatabaseFolder);
  if (const std::optional<TAccount> Account = AccountNamed(StandardUserName)) return *Account;
  AddSystemUser(StandardUserName);
  if (const std::optional<TAccount> Account = AccountNamed(StandardUserName)) return *Account;
  throw std::runtime_error(std::string("the system user ") + StandardUserName +
                           " could not be made with useradd");
}

}  // namespace

TWineUser WineUserOf(TWindowsAccount Account) {
  if (Account == TWindowsAccount::Administrator) return {};
  if (::geteuid() == 0) {
    const TAccount Standard = StandardUserAccount();
    return {Standard.Name, Standard.Identity};
  }
  const std::optional<TAccount> Self = AccountOfUser(::geteuid());
  if (!Self) throw std::runtime_error("the harness's user is not in the user database");
  return {Self->Name, std::nullopt};
}

void HandOver(const fs::path& Path, const TWineUser& User) {
  if (!User.Identity) return;
  if (::lchown(Path.c_str(), User.Identity->Uid, User.Identity->Gid) != 0)
    throw std::system_error(errno, std::generic_category(), "chown " + Path.string());
}

}  // namespace launcher::end_to_end
