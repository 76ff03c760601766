// The drive letters of the Linux desktop: which mounts get one, in which order, of which kind,
// and the Windows form of host paths through the table.

#include "backends/linux/linux_drives.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "linux_test_folder.h"
#include "platform/named_mutex.h"

namespace launcher::backends::linux_system::testing {
namespace {

namespace fs = std::filesystem;

struct TExpectedDrive {
  char Letter;
  fs::path HostRoot;
  platform::TDriveKind Kind;
};

void ExpectDrives(const posix::TDriveTable& Table, const std::vector<TExpectedDrive>& Expected) {
  const auto Drives = Table.Drives();
  ASSERT_EQ(Drives.size(), Expected.size());
  for (std::size_t I = 0; I < Drives.size(); ++I) {
    SCOPED_TRACE(std::string(1, Expected[I].Letter));
    EXPECT_EQ(Drives[I].Letter, Expected[I].Letter);
    EXPECT_EQ(Drives[I].HostRoot, Expected[I].HostRoot);
    EXPECT_EQ(Drives[I].Kind, Expected[I].Kind);
  }
}

// A sysfs with block devices, laid out as the kernel lays it out: /sys/dev/block/MAJ:MIN and
// /sys/class/block/NAME are links to the device's folder, a partition's folder sits in its
// disk's, and only a disk has the flag "removable".
class TLinuxDrivesTest : public ::testing::Test {
 protected:
  void Disk(const std::string& Name, const std::string& Device, bool Removable) {
    FSys.Write("sys/devices/usb/block/" + Name + "/removable", Removable ? "1\n" : "0\n");
    Link(Name, Device, "sys/devices/usb/block/" + Name);
  }
  void Partition(const std::string& Disk, const std::string& Name, const std::string& Device) {
    fs::create_directories(FSys / ("sys/devices/usb/block/" + Disk + "/" + Name));
    Link(Name, Device, "sys/devices/usb/block/" + Disk + "/" + Name);
  }
  fs::path Sysfs() const { return FSys / "sys"; }

  TTestFolder FSys;

 private:
  void Link(const std::string& Name, const std::string& Device, const fs::path& Folder) {
    fs::create_directories(FSys / "sys/dev/block");
    fs::create_directories(FSys / "sys/class/block");
    fs::create_symlink("../../" / Folder.lexically_relative("sys"),
                       FSys / "sys/dev/block" / Device);
    fs::create_symlink("../../" / Folder.lexically_relative("sys"),
                       FSys / "sys/class/block" / Name);
  }
};

// A desktop machine with discs, sticks, other disks, network shares and all that is not a drive.
constexpr const char* DesktopMounts =
    "21 1 259:2 / / rw shared:1 - ext4 /dev/nvme0n1p2 rw\n"
    "22 21 0:21 / /proc rw - proc proc rw\n"
    "23 21 0:22 / /sys rw - sysfs sysfs rw\n"
    "24 21 0:5 / /dev rw - devtmpfs udev rw\n"
    "25 21 0:25 / /run rw - tmpfs tmpfs rw\n"
    "26 21 259:1 / /boot/efi rw - vfat /dev/nvme0n1p1 rw\n"
    "27 21 7:0 / /snap/core/123 ro - squashfs /dev/loop0 ro\n"
    "28 21 0:40 /@home /home rw - btrfs /dev/nvme1n1 rw,ssd,subvolid=257,subvol=/@home\n"
    "29 25 11:0 / /run/media/u/MY\\040DISC ro - iso9660 /dev/sr0 ro\n"
    "30 25 8:17 / /run/media/u/STICK rw - vfat /dev/sdb1 rw\n"
    "31 25 8:33 / /run/media/u/BACKUP rw - ext4 /dev/sdc1 rw\n"
    "32 21 0:50 / /mnt/nfs rw - nfs4 server:/export rw\n"
    "33 21 0:51 / /mnt/ssh rw - fuse.sshfs u@host:/ rw\n"
    "34 21 259:2 /var/lib/docker/hosts /etc/hosts rw - ext4 /dev/nvme0n1p2 rw\n"
    "35 21 8:17 / /mnt/again rw - vfat /dev/sdb1 rw\n"
    "36 23 0:30 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n"
    "37 21 0:60 / /tmp rw - tmpfs tmpfs rw\n"
    "38 21 8:49 / /mnt/old rw - ext4 /dev/sdd1 rw\n"
    "39 38 0:61 / /mnt/old rw - tmpfs tmpfs rw\n"
    "40 38 8:50 / /mnt/old/inner rw - ext4 /dev/sdd2 rw\n"
    "41 25 11:1 / /run/media/u/DVD ro - udf /dev/sr1 ro\n"
    "42 25 0:70 / /run/media/u/BTRSTICK rw - btrfs /dev/sde1 rw,subvolid=5,subvol=/\n"
    "43 21 253:0 / /data rw - ext4 /dev/mapper/vg-data rw\n"
    "44 25 8:80 / /run/media/u/WHOLE rw - vfat /dev/sdf rw\n"
    "45 21 0:80 / /mnt/anon rw - ext4 /dev/sdg1 rw\n"
    // Disc images: loop-mounted by udisks, shown by the FUSE mounters of images; a folder of
    // one bound elsewhere, and an archive's FUSE mount, are no drives.
    "46 25 7:1 / /run/media/u/IMAGE ro - iso9660 /dev/loop1 ro\n"
    "47 21 0:90 / /mnt/fuseiso ro,nosuid,nodev - fuse.fuseiso fuseiso ro,user_id=0,group_id=0\n"
    "48 21 0:91 / /mnt/iso9660 ro - fuse.fuseiso9660 fuseiso9660 ro,user_id=0,group_id=0\n"
    "49 21 0:90 /setup /mnt/setup ro - fuse.fuseiso fuseiso ro,user_id=0,group_id=0\n"
    "50 21 0:92 / /mnt/archive ro - fuse.archivemount archivemount ro,user_id=0,group_id=0\n";

TEST_F(TLinuxDrivesTest, GivesRealMountsLettersInMountOrder) {
  Disk("sdb", "8:16", true);
  Partition("sdb", "sdb1", "8:17");
  Disk("sdc", "8:32", false);  // a USB hard disk calls itself fixed
  Partition("sdc", "sdc1", "8:33");
  Disk("sde", "8:64", true);
  Partition("sde", "sde1", "8:65");  // btrfs reports a device of its own: found by the name
  Disk("sdf", "8:80", true);         // a stick without partitions

  const auto Table = BuildDriveTable(ParseMountInfo(DesktopMounts), "/tmp/run/Launcher", Sysfs());
  ExpectDrives(Table, {
                          {'C', "/", platform::TDriveKind::Fixed},
                          {'D', "/boot/efi", platform::TDriveKind::Fixed},
                          {'E', "/home", platform::TDriveKind::Fixed},
                          {'F', "/run/media/u/MY DISC", platform::TDriveKind::CdRom},
                          {'G', "/run/media/u/STICK", platform::TDriveKind::Removable},
                          {'H', "/run/media/u/BACKUP", platform::TDriveKind::Fixed},
                          {'I', "/mnt/nfs", platform::TDriveKind::Remote},
                          {'J', "/mnt/ssh", platform::TDriveKind::Remote},
                          // the executable's mount, whatever it is
                          {'K', "/tmp", platform::TDriveKind::RamDisk},
                          {'L', "/run/media/u/DVD", platform::TDriveKind::CdRom},
                          {'M', "/run/media/u/BTRSTICK", platform::TDriveKind::Removable},
                          {'N', "/data", platform::TDriveKind::Fixed},
                          {'O', "/run/media/u/WHOLE", platform::TDriveKind::Removable},
                          {'P', "/mnt/anon", platform::TDriveKind::Fixed},
                          {'Q', "/run/media/u/IMAGE", platform::TDriveKind::CdRom},
                          {'R', "/mnt/fuseiso", platform::TDriveKind::CdRom},
                          {'S', "/mnt/iso9660", platform::TDriveKind::CdRom},
                      });
}

TEST_F(TLinuxDrivesTest, TheExecutablesMountHasALetterEvenAsASecondView) {
  const auto Mounts = ParseMountInfo(DesktopMounts);
  // Below "/": nothing more than C:, and /tmp is no drive.
  for (const auto& Drive : BuildDriveTable(Mounts, "/usr/bin/Launcher", Sysfs()).Drives()) {
    EXPECT_NE(Drive.HostRoot, "/tmp");
  }
  // The stick seen again at /mnt/again: that view gets a letter when the launcher is there.
  const auto Table = BuildDriveTable(Mounts, "/mnt/again/Launcher", Sysfs());
  ASSERT_NE(Table.Find('J'), nullptr);
  EXPECT_EQ(Table.Find('J')->HostRoot, "/mnt/ssh");
  ASSERT_NE(Table.Find('K'), nullptr);
  EXPECT_EQ(Table.Find('K')->HostRoot, "/mnt/again");
  EXPECT_EQ(Table.Find('L')->HostRoot, "/run/media/u/DVD");
}

TEST_F(TLinuxDrivesTest, OutOfLettersTheExecutablesDriveKeepsOne) {
  std::string Text = "1 0 8:0 / / rw - ext4 /dev/sda rw\n";
  for (int I = 0; I < 30; ++I) {
    Text += std::to_string(I + 2) + " 1 9:" + std::to_string(I) + " / /mnt/d" + std::to_string(I) +
            " rw - ext4 /dev/md" + std::to_string(I) + " rw\n";
  }
  const auto Table = BuildDriveTable(ParseMountInfo(Text), "/mnt/d29/Launcher", Sysfs());
  EXPECT_EQ(Table.Drives().size(), 26u);
  EXPECT_EQ(Table.Find('D')->HostRoot, "/mnt/d0");
  EXPECT_EQ(Table.Find('Z')->HostRoot, "/mnt/d22");
  EXPECT_EQ(Table.Find('A')->HostRoot, "/mnt/d23");
  EXPECT_EQ(Table.Find('B')->HostRoot, "/mnt/d29");
}

TEST_F(TLinuxDrivesTest, AnEmptyTableIsDriveCAlone) {
  const auto Table = BuildDriveTable({}, "/opt/disc/Launcher", Sysfs());
  ExpectDrives(Table, {{'C', "/", platform::TDriveKind::Fixed}});
}

TEST_F(TLinuxDrivesTest, ADiscFolderIsACdRomDriveOfTheFirstFreeLetterFromD) {
  posix::TDriveTable OnlyC;
  OnlyC.Add('C', "/", platform::TDriveKind::Fixed);
  posix::TDriveTable WithAGap = OnlyC;  // D: is free again behind E: and F:
  WithAGap.Add('E', "/mnt/e", platform::TDriveKind::Fixed);
  WithAGap.Add('F', "/mnt/f", platform::TDriveKind::Fixed);
  posix::TDriveTable ToZ = OnlyC;  // the letters before D: come last
  for (char Letter = 'D'; Letter <= 'Z'; ++Letter)
    ToZ.Add(Letter, "/mnt/" + std::string(1, Letter), platform::TDriveKind::Fixed);
  posix::TDriveTable BButNotA = ToZ;
  BButNotA.Add('B', "/mnt/b", platform::TDriveKind::Removable);

  const struct {
    const char* What;
    posix::TDriveTable Drives;
    char Letter;
  } Cases[] = {
      {"only C:", OnlyC, 'D'},
      {"D: free behind E:", WithAGap, 'D'},
      {"the desktop's mounts", BuildDriveTable(ParseMountInfo(DesktopMounts), "/tmp/L", Sysfs()),
       'T'},
      {"C: to Z: taken", ToZ, 'A'},
      {"C: to Z: and B: taken", BButNotA, 'A'},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.What);
    posix::TDriveTable Drives = Case.Drives;
    EXPECT_EQ(AddDiscFolderDrive(Drives, "/home/u/disc"), Case.Letter);
    const posix::TDrive* Drive = Drives.Find(Case.Letter);
    ASSERT_NE(Drive, nullptr);
    EXPECT_EQ(Drive->HostRoot, "/home/u/disc");
    EXPECT_EQ(Drive->Kind, platform::TDriveKind::CdRom);
    EXPECT_EQ(Drives.Drives().size(), Case.Drives.Drives().size() + 1) << "no drive replaced";
  }

  posix::TDriveTable Full = BButNotA;
  Full.Add('A', "/mnt/a", platform::TDriveKind::Removable);
  EXPECT_THROW(AddDiscFolderDrive(Full, "/home/u/disc"), platform::ESystemError);
}

// A disc folder's script, named relative to the folder, as the launcher is given it.
TEST(WindowsPathOnDriveTest, NamesAPathBelowTheDrivesRoot) {
  const struct {
    const char* Relative;
    std::optional<std::string> Windows;
  } Cases[] = {
      {"launcher.kdm", "T:\\launcher.kdm"},
      {"sub/menu.kdm", "T:\\sub\\menu.kdm"},
      {"./sub//menu.kdm", "T:\\sub\\menu.kdm"},
      {"sub/../menu.kdm", "T:\\menu.kdm"},
      {"Men\xC3\xBC/a b.kdm", "T:\\Men\xFC\\a b.kdm"},
      {"\xE6\x97\xA5.kdm", std::nullopt},  // no Windows-1252 form
      {"a\\b.kdm", std::nullopt},
      {"a:b.kdm", std::nullopt},
      {"../menu.kdm", std::nullopt},  // off the drive
      {"sub/../../menu.kdm", std::nullopt},
      {"/disc/menu.kdm", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Relative);
    EXPECT_EQ(WindowsPathOnDrive('T', Case.Relative), Case.Windows);
  }
}

TEST(HostToWindowsPathTest, NamesAPathOnTheDriveThatHoldsItMostClosely) {
  posix::TDriveTable Table;
  Table.Add('C', "/", platform::TDriveKind::Fixed);
  Table.Add('D', "/media/disc", platform::TDriveKind::CdRom);
  Table.Add('E', "/media/disc/inner", platform::TDriveKind::Removable);
  Table.Add('F', "", platform::TDriveKind::CdRom);  // no medium: holds nothing

  const struct {
    const char* Host;
    std::optional<std::string> Windows;
  } Cases[] = {
      {"/media/disc/menu.kdm", "D:\\menu.kdm"},
      {"/media/disc", "D:\\"},
      {"/media/disc/", "D:\\"},
      {"/media/disc/inner/x/y.exe", "E:\\x\\y.exe"},
      {"/media/discs/x", "C:\\media\\discs\\x"},  // name by name, not letter by letter
      {"/media/disc/../x", "C:\\media\\x"},
      {"/", "C:\\"},
      {"//home///u/", "C:\\home\\u"},
      {"/home/u/Caf\xC3\xA9 \xE2\x82\xAC", "C:\\home\\u\\Caf\xE9 \x80"},
      {"/home/u/\xE6\x97\xA5", std::nullopt},  // no Windows-1252 form
      {"/home/u/\xFF", std::nullopt},          // not UTF-8
      {"/home/a\\b", std::nullopt},            // a backslash would split the name
      {"/home/a:b", std::nullopt},
      {"relative/path", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Host);
    EXPECT_EQ(HostToWindowsPath(Table, Case.Host), Case.Windows);
  }

  posix::TDriveTable OnlyDisc;
  OnlyDisc.Add('D', "/media/disc", platform::TDriveKind::CdRom);
  EXPECT_EQ(HostToWindowsPath(OnlyDisc, "/home/u"), std::nullopt);
}

}  // namespace
}  // namespace launcher::backends::linux_system::testing
