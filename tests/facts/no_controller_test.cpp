/*
 * Sets and clears the two environment variables that noControllerHint reports, then checks that
 * its text quotes their current state and still ends in usable advice.
 */
#include "zds4_facts/no_controller.h"

#include <gtest/gtest.h>

#include <string>

#include "environment.h"

namespace {

// The hint names what was looked at, as the environment has it, and always what to try.
TEST(NoControllerHint, NamesThePlacesLookedAtAndWhatToTry) {
    struct Case {
        const char *ports, *simulator; // nullptr: not set
        const char *lookedAt;
    };
    // The second row shows that a simulator value of "0" counts as set and is quoted, not treated
    // as absent.
    const Case cases[] = {
        {nullptr, nullptr, "ZDS4_PORTS (not set) and ZDS4_SIMULATOR (not set)"},
        {"/dev/ttyUSB9", "0", "ZDS4_PORTS (\"/dev/ttyUSB9\") and ZDS4_SIMULATOR (\"0\")"},
    };
    for (const Case &c : cases) {
        // Both variables are set or cleared for each case, so neither the previous case nor the
        // environment the test was started in can show through.
        c.ports ? zds4::test::setEnv("ZDS4_PORTS", c.ports) : zds4::test::unsetEnv("ZDS4_PORTS");
        c.simulator ? zds4::test::setEnv("ZDS4_SIMULATOR", c.simulator) : zds4::test::unsetEnv("ZDS4_SIMULATOR");
        const std::string hint = zds4::facts::noControllerHint();
        EXPECT_EQ(hint.rfind("no controller found: looked at ", 0), 0u) << hint;
        EXPECT_NE(hint.find(c.lookedAt), std::string::npos) << hint;
        EXPECT_NE(hint.find("; try ZDS4_SIMULATOR=1 for a simulated controller, ZDS4_PORTS=/dev/ttyUSB0"), std::string::npos)
            << hint;
        EXPECT_NE(hint.find("the dialout group"), std::string::npos) << hint;
        EXPECT_EQ(hint.find('{'), std::string::npos) << "a field left unfilled: " << hint;
    }
    // The environment belongs to the whole process, so the values of the last case must not reach
    // tests that run later.
    zds4::test::unsetEnv("ZDS4_PORTS");
    zds4::test::unsetEnv("ZDS4_SIMULATOR");
}

} // namespace
