#pragma once
// Fixture for the engine's flat entry points: a fresh current context with a clock the
// test moves, a recording drawing context made current, and a log of named events.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/CYOXContext.h"
#include "support/recording_dc.h"

class CYOXWindow;

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A window that logs "<name>.<message>" for every message it receives.
    CYOXWindow* Logged(const char* name);
    std::vector<std::string> Take();

    CYOXContext* ctx = nullptr;
    uint64_t now = 0;
    RecordingDC dc;
    std::vector<std::string> events;

private:
    CYOXContext* m_pPrevious = nullptr;
    CYOXDC* m_pPreviousDC = nullptr;
};

using Log = std::vector<std::string>;
