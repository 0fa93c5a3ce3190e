// Cases for tests/support/batch_guard_test.sh: a batch of them meets, when the environment
// asks for it, a case that ends the process, a case that leaks and a case that fails.
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

int* volatile g_Kept = nullptr;

// The block's one pointer dropped in a frame of its own, so that none stays on the stack.
__attribute__((noinline)) void Leak()
{
    g_Kept = new int[4];
    g_Kept = nullptr;
}

} // namespace

TEST(Batch, Before) {}

TEST(Batch, EndsTheProcess)
{
    if (std::getenv("KT_CASE_EXITS") != nullptr) {
        std::exit(0);
    }
}

TEST(Batch, Leaks)
{
    if (std::getenv("KT_CASE_LEAKS") != nullptr) {
        Leak();
    }
}

TEST(Batch, Fails)
{
    if (std::getenv("KT_CASE_FAILS") != nullptr) {
        ADD_FAILURE() << "asked to fail";
    }
}

TEST(Batch, After) {}
