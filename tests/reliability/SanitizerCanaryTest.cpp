// The sanitizer build of CI must turn a memory fault or undefined behaviour anywhere in the tests
// into a failed run. These children commit such faults on purpose and must die with the
// sanitizer's report; a sanitizer build that lost its sanitizers fails here instead of skipping.
#include <gtest/gtest.h>

#include <climits>

#if defined(__SANITIZE_ADDRESS__)
#define ZK_HAS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZK_HAS_ASAN 1
#endif
#endif

namespace {

// Through volatile, so that no compiler sees the fault and folds it away.
[[maybe_unused]] int readPastTheEnd(int n) {
    volatile int* p = new int[static_cast<unsigned>(n)];
    const int v = p[n];
    delete[] p;
    return v;
}

[[maybe_unused]] int readAfterFree() {
    volatile int* p = new int(7);
    delete p;
    return *p;
}

[[maybe_unused]] int addOne(int big) {
    volatile int v = big;
    return v + 1;
}

} // namespace

TEST(SanitizerCanary, AFaultInAChildEndsItWithTheSanitizersReport) {
#if !defined(ZK_SANITIZED)
    GTEST_SKIP() << "not a sanitizer build";
#else
#if !defined(ZK_HAS_ASAN)
    FAIL() << "built as a sanitizer build, but AddressSanitizer is not in it";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(readPastTheEnd(4), "AddressSanitizer: heap-buffer-overflow");
    EXPECT_DEATH(readAfterFree(), "AddressSanitizer: heap-use-after-free");
    EXPECT_DEATH(addOne(INT_MAX), "runtime error: signed integer overflow");
#endif
}
