/*
 * Makes child processes die in chosen ways and checks what the crash handler leaves behind. Each
 * fault runs inside EXPECT_EXIT, so the folder setting, the installed handler and the crash belong
 * to the child, while the parent reads the results from disk afterwards. The child sets the dump
 * folder, installs the handler and then faults, in that order.
 */
#include "core/diag/CrashHandler.h"
#include "core/diag/Log.h"
#include "core/text/Utf.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <regex>

namespace kt::diag {

enum class Fault { Segfault, Abort, StackOverflow, BusError };

// Outside the anonymous namespace so that its name shows in the back-trace.
__attribute__((noinline, no_sanitize("address", "undefined"))) int CrashTestRecurse(volatile int depth)
{
    // Each call keeps at least 512 bytes of stack that the compiler may not drop, so an 8 MiB
    // stack is used up in at most 16384 calls.
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    // The depth starts at 0 and grows, so this holds until the stack runs out. The addition after
    // the call keeps it from being a tail call, which could become a loop that uses no stack.
    if (depth >= 0)
        return CrashTestRecurse(depth + 1) + frame[0];
    return frame[0];
}

// Must stay a frame of its own, as the reports are searched for its name. The sanitizers are off
// so that the bad access raises the plain signal instead of a sanitizer's report.
__attribute__((noinline, no_sanitize("address", "undefined"))) void CrashTestFault(Fault fault)
{
    switch (fault) {
    case Fault::Segfault: {
        // A small address in the unmapped first page, and not zero, so the report can be checked
        // for this exact value.
        volatile int* address = reinterpret_cast<volatile int*>(static_cast<uintptr_t>(0x10));
        *address = 1;
        break;
    }
    case Fault::Abort: std::abort();
    case Fault::StackOverflow: CrashTestRecurse(0); break;
    case Fault::BusError: std::raise(SIGBUS); break;
    }
}

namespace {

namespace fs = std::filesystem;

using test::ReadDiskFile;

class CrashHandler : public ::testing::Test {
protected:
    std::vector<fs::path> Files() const
    {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(m_Folder.Path()))
            files.push_back(entry.path());
        return files;
    }

    test::CTempFolder m_Folder{"kt_crash"};
};

TEST_F(CrashHandler, FatalSignalLeavesACrashFileAndStillEndsTheProcess)
{
    // Where signalLine goes on past the line break, the address must follow the signal directly.
    // The other two rows leave the address unchecked.
    const struct {
        Fault fault;
        int signal;
        const char* signalLine;
        const char* faultingFunction; // the back-trace is the failing thread's
    } cases[] = {
        {Fault::Segfault, SIGSEGV, "(SIGSEGV)\naddress: 0x0000000000000010\n", "CrashTestFault"},
        {Fault::Abort, SIGABRT, "(SIGABRT)", "CrashTestFault"},
        {Fault::StackOverflow, SIGSEGV, "(SIGSEGV)", "CrashTestRecurse"}, // handled on the alternate stack
        {Fault::BusError, SIGBUS, "(SIGBUS)\naddress: 0x0000000000000000\n", "CrashTestFault"}, // sent, no fault address
    };
    // Used with regex_match, which takes the whole name, so an added suffix fails.
    const std::regex name(R"(crashdump-\d{4}-\d{2}-\d{2}-\d{2}-\d{2}\.dmp)");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signalLine);
        EXPECT_EXIT(
            {
                SetCrashDumpFolder(core::Utf8ToWide(m_Folder.Path().string()));
                InstallCrashHandler();
                CrashTestFault(c.fault);
            },
            ::testing::KilledBySignal(c.signal), "");

        const std::vector<fs::path> files = Files();
        ASSERT_EQ(files.size(), 1u);
        EXPECT_TRUE(std::regex_match(files[0].filename().string(), name)) << files[0];
        const std::string report = ReadDiskFile(files[0]);
        EXPECT_NE(report.find(c.signalLine), std::string::npos) << report.substr(0, 200);
        EXPECT_NE(report.find("backtrace:\n"), std::string::npos);
        EXPECT_NE(report.find(c.faultingFunction), std::string::npos) << report.substr(0, 1000);
        // Otherwise the count of one in the next case would not show that its own child wrote the
        // file.
        fs::remove(files[0]);
    }
}

TEST_F(CrashHandler, TheLogGetsOneLineNamingTheCrashFile)
{
    // A folder apart from m_Folder, so that Files() counts the crash file alone.
    test::CTempFolder logFolder{"kt_crash_log"};
    const fs::path log = logFolder / "log.ktlog";
    EXPECT_EXIT(
        {
            core::CLog::Instance().Open(core::Utf8ToWide(log.string()));
            core::CLog::Instance().Print("app", core::LogInfo, "app created");
            SetCrashDumpFolder(core::Utf8ToWide(m_Folder.Path().string()));
            InstallCrashHandler();
            CrashTestFault(Fault::Segfault);
        },
        ::testing::KilledBySignal(SIGSEGV), "crashed; crash file written: .*crashdump-");
    const std::vector<fs::path> files = Files();
    ASSERT_EQ(files.size(), 1u);
    // The child died without closing or flushing the log, so the line must have reached the disk
    // by itself.
    const std::string text = ReadDiskFile(log);
    // The path is escaped before it joins the pattern: "a.dmp" becomes "a\.dmp". The crash line
    // must come directly after the "app created" line.
    const std::regex line(R"(\]\[app\]\[1\]: app created\r\n\[\d\d:\d\d:\d\d:\d{3}\]\[core\]\[3\]: crashed; crash file written: )" +
                          std::regex_replace(files[0].string(), std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
                          "\r\n$");
    EXPECT_TRUE(std::regex_search(text, line)) << text;
}

TEST_F(CrashHandler, WithoutADataFolderNothingIsWritten)
{
    EXPECT_EXIT(
        {
            SetCrashDumpFolder(core::Utf8ToWide(m_Folder.Path().string()));
            SetCrashDumpFolder(u"");
            InstallCrashHandler();
            CrashTestFault(Fault::Segfault);
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    // A handler that kept the first of the two folder settings would leave a file here.
    EXPECT_TRUE(Files().empty());
}

} // namespace
} // namespace kt::diag
