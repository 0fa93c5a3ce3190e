/*
 * Maps files of several kinds with MapFileViewWithReason and compares the outcome, the reason text
 * and the view. One table drives a single loop: a mapped file must give its exact bytes and is
 * unmapped, while a missing or unreadable one must leave the view's pointer null. Missing comes
 * with no reason; unreadable comes with one.
 */
#include "platform/fs/FileMapping.h"
#include "tests/platform/PlatformTestUtil.h"
#include "tests/support/TempFiles.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kt::platform {
namespace {

using testing::TempFolder;
namespace fs = std::filesystem;
using test::ReadDiskFile;
using test::WriteDiskFile;

// Only a name that leads nowhere is missing: a file that is there and cannot be used is
// unreadable, with why.
TEST(FileMappingTest, WhatIsThereButCannotBeReadIsNotMissing)
{
    TempFolder folder;
    WriteDiskFile(folder / "whole", "bytes");
    WriteDiskFile(folder / "empty", "");
    WriteDiskFile(folder / "locked", "secret");
    fs::create_directory(folder / "folder");
    fs::create_symlink(folder / "whole", folder / "link");
    fs::create_symlink(folder / "gone", folder / "dangling");
    ::chmod((folder / "locked").c_str(), 0);
    // Root reads a file of mode 000 all the same: the open fails as for another user.
    if (::geteuid() == 0)
        MakeUnreadableForTests(folder / "locked");
    struct Case {
        std::string name;
        MapOutcome outcome;
        std::string problem;
    };
    // A link counts as what it leads to, so a dangling one is missing; so is a name below a folder
    // that does not exist.
    const std::vector<Case> cases = {
        {"whole", MapOutcome::Mapped, ""},
        {"link", MapOutcome::Mapped, ""},
        {"nothing", MapOutcome::Missing, ""},
        {"dangling", MapOutcome::Missing, ""},
        {"nothing/below", MapOutcome::Missing, ""},
        {"empty", MapOutcome::Unreadable, "it is empty"},
        {"folder", MapOutcome::Unreadable, "it is a folder"},
        {"locked", MapOutcome::Unreadable, "Permission denied"},
    };
    for (const Case& c : cases) {
        FileView view;
        std::string problem;
        EXPECT_EQ(MapFileViewWithReason(folder / c.name, view, problem), c.outcome) << c.name;
        EXPECT_EQ(problem, c.problem) << c.name;
        if (c.outcome == MapOutcome::Mapped) {
            EXPECT_NE(view.bytes, nullptr) << c.name;
            // Built with the size, since mapped bytes bring no terminator to stop at.
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(view.bytes), view.size), "bytes");
            UnmapFileView(view);
        } else {
            EXPECT_EQ(view.bytes, nullptr) << c.name;
        }
    }
    // The checks in the loop are not fatal, so this is reached even after a failure and later
    // tests do not inherit the refusal.
    ClearUnreadableForTests();
}

} // namespace
} // namespace kt::platform
