// A key or click acknowledges only once the window has been on screen for
// half a second.
#include "forms/acknowledge_guard.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using forms::AcknowledgeGuard;
using forms::EventTime;

// Checks that an acknowledging key or click is accepted only once the window has been shown for
// 500 time units. A table of shown/input pairs, including stamps from before the window appeared
// and times across the clock's wrap, is run through a fresh guard per case. Two more tests cover a
// guard that was never shown and one shown twice.
struct GuardCase {
    const char* name;
    EventTime shown;
    EventTime input;
    bool accepted;
};

void PrintTo(const GuardCase& c, std::ostream* out) {
    *out << c.name;
}

class Guard : public ::testing::TestWithParam<GuardCase> {};

TEST_P(Guard, AcceptsInputOnlyHalfASecondAfterTheWindowAppeared) {
    const GuardCase& c = GetParam();
    AcknowledgeGuard guard;
    guard.window_shown(c.shown);
    EXPECT_EQ(guard.accepts(c.input), c.accepted);
}

// Showing at last - 100 and counting across the wrap to 0 makes input 300 fall 401 units later,
// which is too early, and input 400 fall 501 units later, which is accepted.
constexpr EventTime last = std::numeric_limits<EventTime>::max();

const GuardCase cases[] = {
    {"AtTheMomentItAppears", 1000, 1000, false},
    {"JustBeforeHalfASecond", 1000, 1499, false},
    {"AtHalfASecond", 1000, 1500, true},
    {"LongAfter", 1000, 3'600'000, true},
    {"StampedBeforeItAppeared", 1000, 900, false},
    {"AcrossTheClocksWrapTooEarly", last - 100, 300, false},
    {"AcrossTheClocksWrapLateEnough", last - 100, 400, true},
};

INSTANTIATE_TEST_SUITE_P(Times, Guard, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AcknowledgeGuard, RefusesEverythingBeforeTheWindowAppears) {
    AcknowledgeGuard guard;
    EXPECT_FALSE(guard.shown());
    EXPECT_FALSE(guard.accepts(0));
    EXPECT_FALSE(guard.accepts(1'000'000));
}

// The second window_shown does not restart the count: 1600 is 600 after the first showing,
// although it is before 5000.
TEST(AcknowledgeGuard, CountsFromTheFirstAppearanceOnly) {
    AcknowledgeGuard guard;
    guard.window_shown(1000);
    guard.window_shown(5000); // shown again, e.g. after being minimised
    EXPECT_TRUE(guard.shown());
    EXPECT_TRUE(guard.accepts(1600));
}

} // namespace
