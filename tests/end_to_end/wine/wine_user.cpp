#include "wine_user.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

namespace launcher::end_to_end {
namespace {

namespace fs = std::filesystem;

constexpr const char* UserAddProgram = "/usr/sbin/useradd";
constexpr std::chrono::seconds UserAddTimeout{30};
// Test programs started together may each find the user missing: useradd then fails for all
// but one (the name is taken, or the user database is locked) and the others look again.
constexpr int UserAddAttempts = 5;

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
  for (int Attempt = 0; Attempt < UserAddAttempts; ++Attempt) {
    if (const std::optional<TAccount> Account = AccountNamed(StandardUserName)) return *Account;
    if (Attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    AddSystemUser(StandardUserName);
  }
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
