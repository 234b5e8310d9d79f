/*
 * Gives each test its own engine context and temporary folder. SetUp creates the folder, makes a
 * new context current while keeping the previous one, points the file-system root and the
 * shared-object directory at the folder, collects invalidated rectangles and registers the test
 * render classes. TearDown undoes this in reverse order and deletes the folder. Tests create
 * windows with NewWindow, capture their messages into seen through Observe, and get stored bytes
 * with RecordOf.
 */
#pragma once
// Fixture for tests that need an engine context: a fresh context made current, its
// resource root and the clipboard folder in a temporary folder, invalidations and the
// messages of observed windows recorded.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "render/test_render_class.h"
#include "services/CFileSystem.h"
#include "window/CYOXWindow.h"
#include "window/CYOXWindowMgr.h"
#include "window/YOXShareObject.h"

struct SeenMessage {
    std::string window;
    std::string name;
    std::vector<uint8_t> bytes;
    CYOXWindow* sender;
};

class ContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/yox_uifile_XXXXXX";
        // mkdtemp replaces the X characters in place, so pattern then holds the created folder. A
        // failure aborts SetUp before any context exists.
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = std::string(pattern) + "/";
        ctx = CYOXContext::Create();
        // The previous context is kept so that TearDown can make it current again before freeing
        // ctx.
        m_pPrevious = CYOXContext::SetCurrent(ctx);
        ctx->GetFileSystem().SetRoot(dir);
        YOXShareObject::SetDirectory(dir);
        ctx->SetInvalidateCallback([this](const YOXRect& r) { invalidated.push_back(r); });
        RegisterTestRender();
    }
    void TearDown() override {
        // The shared directory is cleared and the old context restored before ctx is freed, and
        // only then is the folder removed.
        YOXShareObject::SetDirectory("");
        CYOXContext::SetCurrent(m_pPrevious);
        CYOXContext::Free(ctx);
        std::filesystem::remove_all(dir);
    }

    CYOXWindow* NewWindow(const char* name) {
        CYOXWindow* w = CYOXWindow::Create();
        w->SetName(name);
        return w;
    }
    // Records every message w receives (through the host's observer).
    void Observe(CYOXWindow* w) {
        w->SetMessageHook([this](CYOXWindow* win, const char* name, const uint8_t* bytes, int size,
                                 CYOXWindow* sender) {
            // The size bytes are copied into the record together with the window's name, the
            // message name and the sender.
            seen.push_back(
                {win->GetName().str(), name, std::vector<uint8_t>(bytes, bytes + size), sender});
        });
    }
    std::vector<std::string> SeenNames() const {
        std::vector<std::string> names;
        for (const SeenMessage& m : seen)
            names.push_back(m.window + ":" + m.name);
        return names;
    }
    std::string ReadFile(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void WriteFile(const std::string& path, const std::string& bytes) const {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    // The stored record of w (as the archive writes it).
    static std::vector<uint8_t> RecordOf(CYOXWindow& w) {
        CYOXMessage msg;
        // The result of SerialRecord is not checked, so a failed save yields whatever bytes were
        // written.
        w.SerialRecord(msg);
        return std::vector<uint8_t>(msg.GetBuffer(), msg.GetBuffer() + msg.GetSize());
    }

    CYOXContext* ctx = nullptr;
    std::string dir;
    std::vector<YOXRect> invalidated;
    std::vector<SeenMessage> seen;

private:
    CYOXContext* m_pPrevious = nullptr;
};
