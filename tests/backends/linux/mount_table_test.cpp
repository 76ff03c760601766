// The mount table: the kernel's mountinfo lines, with their escapes, optional fields and
// missing parts, and the live table of this process.

#include "backends/linux/mount_table.h"

#include <gtest/gtest.h>

namespace launcher::backends::linux_system::testing {
namespace {

// The number pair 8:17 is split into Major and Minor. The optional fields shared:1 and master:2
// vary in number, so the lone dash is what marks where type, source and super options begin.
TEST(MountTableTest, ReadsEveryFieldOfALine) {
  const auto Mounts = ParseMountInfo(
      "36 25 8:17 / /media/u/STICK rw,nosuid,nodev shared:1 master:2 - vfat /dev/sdb1 "
      "rw,uid=1000\n");
  ASSERT_EQ(Mounts.size(), 1u);
  const TMount& Mount = Mounts.front();
  EXPECT_EQ(Mount.MountId, 36);
  EXPECT_EQ(Mount.ParentId, 25);
  EXPECT_EQ(Mount.Major, 8u);
  EXPECT_EQ(Mount.Minor, 17u);
  EXPECT_EQ(Mount.Root, "/");
  EXPECT_EQ(Mount.MountPoint, "/media/u/STICK");
  EXPECT_EQ(Mount.Options, "rw,nosuid,nodev");
  EXPECT_EQ(Mount.FileSystemType, "vfat");
  EXPECT_EQ(Mount.Source, "/dev/sdb1");
  EXPECT_EQ(Mount.SuperOptions, "rw,uid=1000");
}

// In the C++ literal a doubled backslash is one character, so the parser sees \134, \040 and \011
// and must give back a backslash, a space and a tab.
TEST(MountTableTest, UndoesTheOctalEscapesOfPaths) {
  const auto Mounts = ParseMountInfo(
      "40 25 11:0 /sub\\134dir /media/u/MY\\040DISC\\011x rw - iso9660 /dev/sr0 ro\n");
  ASSERT_EQ(Mounts.size(), 1u);
  EXPECT_EQ(Mounts[0].Root, "/sub\\dir");
  EXPECT_EQ(Mounts[0].MountPoint, "/media/u/MY DISC\tx");
  // A backslash that starts no escape stays, and so does one of a value above a byte.
  const auto Odd = ParseMountInfo("41 25 0:5 / /a\\b\\777\\04 rw - tmpfs tmpfs rw\n");
  // The odd mount point has \b, which is no octal digit, \777, which is 511 and above 255, and
  // \04, which is one digit short.
  ASSERT_EQ(Odd.size(), 1u);
  EXPECT_EQ(Odd[0].MountPoint, "/a\\b\\777\\04");
}

// Each refused line breaks one rule, such as a missing dash, an id that is no number, a device
// without a colon or a missing source. The last two lines are accepted: super options may be
// absent and read as empty, and the final newline is optional.
TEST(MountTableTest, LeavesOutLinesThatAreNotWellFormed) {
  const auto Mounts = ParseMountInfo(
      "garbage\n"
      "\n"
      "1 2 8:1 / /no/separator rw shared:1 ext4 /dev/sda1 rw\n"
      "x 2 8:1 / /bad/id rw - ext4 /dev/sda1 rw\n"
      "3 2 81 / /bad/device rw - ext4 /dev/sda1 rw\n"
      "4 2 8:1 relative /bad/root rw - ext4 /dev/sda1 rw\n"
      "5 2 8:1 / /short rw - ext4\n"
      "6 2 8:2 / /no/super/options rw - ext4 /dev/sda2\n"
      "7 2 8:3 / /last/line/without/end rw - ext4 /dev/sda3 rw");
  ASSERT_EQ(Mounts.size(), 2u);
  EXPECT_EQ(Mounts[0].MountPoint, "/no/super/options");
  EXPECT_EQ(Mounts[0].SuperOptions, "");
  EXPECT_EQ(Mounts[1].MountPoint, "/last/line/without/end");
}

// The live content differs between machines, so only the root mount is expected. A table that
// cannot be opened gives an empty list and no exception.
TEST(MountTableTest, ReadsTheLiveTable) {
  const auto Mounts = ReadMountTable();
  ASSERT_FALSE(Mounts.empty());
  bool Root = false;
  for (const TMount& Mount : Mounts) Root = Root || Mount.MountPoint == "/";
  EXPECT_TRUE(Root);
  EXPECT_TRUE(ReadMountTable("/nonexistent/mountinfo").empty());
}

}  // namespace
}  // namespace launcher::backends::linux_system::testing
