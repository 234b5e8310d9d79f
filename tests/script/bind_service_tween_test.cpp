// The easing module "tween": every kind in, out and in-out at the start, middle and end.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "script/bind_service_helpers.h"

namespace {

using svctest::ServiceFixture;

using ScriptTween = ServiceFixture;

TEST_F(ScriptTween, KindConstants) {
    // The ten single-digit kinds are joined in this order so that a single comparison checks each
    // value 0 to 9; BACK is 10 and is checked on its own.
    EXPECT_EQ(Value("tween.LINEAR .. tween.SINE .. tween.QUINT .. tween.QUART .. tween.QUAD .. "
                    "tween.EXPO .. tween.ELASTIC .. tween.CUBIC .. tween.CIRC .. tween.BOUNCE"),
              "0123456789");
    EXPECT_EQ(Value("tween.BACK"), "10");
}

// b = 10, c = 100, d = 10: every equation starts at b and ends at b + c; the middle values
// are Penner's equations at t = d/2.
TEST_F(ScriptTween, StartMiddleAndEndOfEveryKind) {
    // Holds the expected value at the halfway point for each of the three functions of one kind.
    struct Case {
        const char* kind;
        double in, out, inOut;  // at t = 5
    };
    // Worked example for QUAD easeIn: 100 * (5/10)^2 + 10 = 35, which is 10 + 25. Every easeInOut
    // passes through b + c/2 = 60 at the middle. ELASTIC and BACK easeIn dip below b, and their
    // easeOut rises above b + c.
    const Case cases[] = {
        {"LINEAR", 60, 60, 60},
        {"SINE", 10 + 29.2893219, 10 + 70.7106781, 60},
        {"QUINT", 10 + 3.125, 10 + 96.875, 60},
        {"QUART", 10 + 6.25, 10 + 93.75, 60},
        {"QUAD", 10 + 25, 10 + 75, 60},
        {"EXPO", 10 + 3.125, 10 + 96.875, 60},
        {"ELASTIC", 10 - 1.5625, 10 + 101.5625, 60},
        {"CUBIC", 10 + 12.5, 10 + 87.5, 60},
        {"CIRC", 10 + 13.3974596, 10 + 86.6025404, 60},
        {"BOUNCE", 10 + 23.4375, 10 + 76.5625, 60},
        {"BACK", 10 - 8.7697500, 10 + 108.7697500, 60},
    };
    for (const Case& c : cases) {
        for (const char* fn : {"easeIn", "easeOut", "easeInOut"}) {
            SCOPED_TRACE(std::string(c.kind) + " " + fn);
            // Builds tween.<fn>(tween.<KIND>, t, 10, 100, 10) and parses the printed result; atof
            // returns 0 for text it cannot read, which then fails the checks below.
            auto at = [&](double t) {
                const std::string expr = std::string("tween.") + fn + "(tween." + c.kind + ", " +
                                         std::to_string(t) + ", 10, 100, 10)";
                return std::atof(Value(expr).c_str());
            };
            const std::string name = fn;
            const double middle = name == "easeIn" ? c.in : name == "easeOut" ? c.out : c.inOut;
            // The start must land on b, the end on b + c = 110, and the middle within 1e-3 of the
            // table value.
            EXPECT_NEAR(at(0), 10, 1e-4);
            EXPECT_NEAR(at(5), middle, 1e-3);
            EXPECT_NEAR(at(10), 110, 1e-3);
        }
    }
}

TEST_F(ScriptTween, LinearHalfWayAndUnknownKinds) {
    // With b = 0 the linear halfway value prints as "50", so an integral result prints without a
    // fraction.
    EXPECT_EQ(Value("tween.easeIn(tween.LINEAR, 5, 0, 100, 10)"), "50");
    // 11, -1 and 1000000 lie outside the kinds 0 to 10; each function must raise an error whose
    // text includes "unknown easing kind".
    for (const char* code :
         {"return tween.easeIn(11, 1, 0, 1, 2)", "return tween.easeOut(-1, 1, 0, 1, 2)",
          "return tween.easeInOut(1000000, 1, 0, 1, 2)"}) {
        const auto run = Try(code);
        EXPECT_FALSE(run.ok) << code;
        EXPECT_NE(run.error.find("unknown easing kind"), std::string::npos) << run.error;
    }
    // Only four arguments are passed, so d is missing and the call must fail.
    EXPECT_FALSE(Try("return tween.easeIn(0, 1, 0, 1)").ok);  // d missing
}

}  // namespace
