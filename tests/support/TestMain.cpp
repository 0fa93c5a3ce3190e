// The test programs' main: the test framework's, guarded for the batches CTest plays
// (cmake/KtTestBatches.cmake), where one process plays many cases.
// - A case that ends the process (std::exit(0), say) would hide the cases after it and
//   leave the batch passing: the process fails instead, naming that case and those that
//   never ran.
// - A sanitizer's report that names no case (a leak found as the process ends) is followed
//   by the cases the process played; a report while a case runs, by that case.
// With --kt_case_record=FILE each case's verdict is written to FILE as the case ends (and a
// line when a sanitizer stops the process), for the run that reports the case on its own
// (tests/support/case_run.sh).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// The sanitizers' hook, called when one stops the process; absent from a build without them.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {

constexpr const char kRecordFlag[] = "--kt_case_record=";

// Read at exit and as a sanitizer stops the process, after static objects may be gone:
// never destroyed.
struct SPlayed {
    pid_t process = 0;
    int record = -1;
    bool finished = false;          // the test framework's run returned
    std::string running;            // the case being played, empty between cases
    std::vector<std::string> ended; // in the order they ended
};

SPlayed& Played()
{
    static SPlayed* const played = new SPlayed;
    return *played;
}

// Not a death test's process, nor another a case forked: those end as their case wants.
bool InThePlayingProcess()
{
    return ::getpid() == Played().process && !testing::internal::InDeathTestChild();
}

std::string FullName(const testing::TestInfo& info)
{
    return std::string(info.test_suite_name()) + "." + info.name();
}

void Record(const std::string& line)
{
    if (Played().record < 0) {
        return;
    }
    const std::string text = line + "\n";
    // One write a line, appended: a line is whole even when the process stops after it.
    if (::write(Played().record, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        std::fprintf(stderr, "the cases' record could not be written: %s\n", std::strerror(errno));
    }
}

class CPlayedCases : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo& info) override { Played().running = FullName(info); }

    void OnTestEnd(const testing::TestInfo& info) override
    {
        if (!InThePlayingProcess()) {
            return;
        }
        const testing::TestResult& result = *info.result();
        const char* verdict = result.Skipped() ? "skipped" : result.Failed() ? "failed" : "passed";
        Record(std::string(verdict) + " " + FullName(info));
        Played().ended.push_back(FullName(info));
        Played().running.clear();
    }
};

std::string Joined(const std::vector<std::string>& names)
{
    std::string joined;
    for (const std::string& name : names) {
        joined += (joined.empty() ? "" : ":") + name;
    }
    return joined;
}

// The cases the run was to play that never ended.
std::vector<std::string> NeverEnded()
{
    std::vector<std::string> left;
    const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    for (int suite = 0; suite < unit.total_test_suite_count(); ++suite) {
        const testing::TestSuite& cases = *unit.GetTestSuite(suite);
        for (int each = 0; each < cases.total_test_count(); ++each) {
            const testing::TestInfo& info = *cases.GetTestInfo(each);
            const std::string name = FullName(info);
            bool ended = false;
            for (const std::string& done : Played().ended) {
                ended = ended || done == name;
            }
            if (info.should_run() && !ended && name != Played().running) {
                left.push_back(name);
            }
        }
    }
    return left;
}

// At exit (or quick exit) before the test framework's run returned: the process fails.
void EndedBeforeTheRunEnded()
{
    if (Played().finished || !InThePlayingProcess()) {
        return;
    }
    const SPlayed& played = Played();
    std::string message = !played.running.empty() ? played.running + " ended the test program before its run ended"
                          : played.ended.empty()  ? "the test program ended before its first case"
                                                  : "the test program ended after " + played.ended.back() +
                                                        ", before its run ended";
    const std::vector<std::string> left = NeverEnded();
    if (!left.empty()) {
        message += "; never played: --gtest_filter=" + Joined(left);
    }
    std::fflush(stdout);
    std::fprintf(stderr, "\n%s\n", message.c_str());
    std::fflush(stderr);
    std::_Exit(1);
}

// A sanitizer stops the process: which cases its report comes from.
void NameTheCases()
{
    if (!InThePlayingProcess()) {
        return;
    }
    const SPlayed& played = Played();
    Record("stopped by a sanitizer");
    if (!played.running.empty()) {
        std::fprintf(stderr, "\nThe report above came while %s ran.\n", played.running.c_str());
    } else if (!played.ended.empty()) {
        std::fprintf(stderr, "\nThe report above came after the test program played %s; each alone: --gtest_filter=%s\n",
                     played.ended.size() == 1 ? "one case" : "these cases", Joined(played.ended).c_str());
    }
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    Played().process = ::getpid();
    // A death test's process started anew leaves its batch's record alone.
    for (int each = 1; each < argc && !testing::internal::InDeathTestChild(); ++each) {
        if (std::strncmp(argv[each], kRecordFlag, sizeof kRecordFlag - 1) != 0) {
            continue;
        }
        const char* path = argv[each] + sizeof kRecordFlag - 1;
        Played().record = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (Played().record < 0) {
            std::fprintf(stderr, "the cases' record %s cannot be written: %s\n", path, std::strerror(errno));
            return 1;
        }
    }
    testing::UnitTest::GetInstance()->listeners().Append(new CPlayedCases);
    std::atexit(EndedBeforeTheRunEnded);
    std::at_quick_exit(EndedBeforeTheRunEnded);
    if (__sanitizer_set_death_callback != nullptr) {
        __sanitizer_set_death_callback(NameTheCases);
    }
    const int status = RUN_ALL_TESTS();
    Played().finished = true;
    return status;
}
