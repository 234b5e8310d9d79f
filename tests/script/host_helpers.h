#pragma once
// Helpers of the script-host tests: a context with its host, a resource folder of its
// own, the message boxes shown during the test, and small script classes.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/CYOXContext.h"
#include "script/CYOXScriptHost.h"
#include "script/YOXMessageBox.h"

namespace hosttest {

struct Box {
    std::string title;
    std::string text;
    std::thread::id thread;
};

// Records every message box while alive.
class BoxRecorder {
public:
    BoxRecorder();
    ~BoxRecorder();
    std::vector<Box> Boxes() const;
    size_t Count() const;

private:
    mutable std::mutex m_mutex;
    std::vector<Box> m_boxes;
    yox::MessageBoxSink m_previous;
};

// An engine context with its script host and a fresh resource root.
class HostFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes root/name with text (folders created).
    void WriteFile(const std::string& name, const std::string& text);
    // Runs Lua source in the host; fails the test when it raises an error.
    void Run(const std::string& source);
    // tostring() of a Lua expression in the host's state.
    std::string Eval(const std::string& expression);

    CYOXContext* context = nullptr;  // current during the test
    CYOXContext* previous = nullptr;
    std::unique_ptr<CYOXScriptHost> host;
    std::filesystem::path root;
    std::unique_ptr<BoxRecorder> boxes;
};

// A plain engine object for the tests, script class "TestObject" with the method
// Value() and the field-less constructor-free form (objects come from C++ only).
struct TestObject {
    int value = 0;
};
void RegisterTestObjectClass(lua_State* L);
// A minimal "CYOXMessage" class with getData(), unless the state already has one.
void RegisterTestMessageClass(lua_State* L);

}  // namespace hosttest
