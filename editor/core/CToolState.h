#pragma once
// CToolState: a small engine UI of its own (own context, window manager and root) drawn
// over the canvas, such as the picker tool with its reference image. Its files live in
// the editor's "plugin" folder: a start-up configuration naming the tool's design in
// the section "Game" ("MainUI", and "Packet" when the design is packed).

#include <string>

#include "core/IEditState.h"

class CYOXContext;
class CYOXWindow;
class CYOXMessage;

class CToolState final : public IEditState {
public:
    CToolState();
    ~CToolState() override;

    void OnEnter() override {}
    void OnLeave() override {}
    // Only while visible: the tool's windows drawn over the canvas, one engine step, and
    // events passed to the tool's engine.
    void OnRender() override;
    void OnTick() override;
    // Loads the tool once; a failed load is tried again on the next reload.
    void OnReload() override;
    void OnMessage(const char* name, CYOXMessage& msg) override;

    void SetConfigFile(std::string name) { m_strConfig = std::move(name); }
    const std::string& GetConfigFile() const { return m_strConfig; }
    // The folder the tool's files are read from.
    void SetPluginDir(std::string dir) { m_strPluginDir = std::move(dir); }
    const std::string& GetPluginDir() const { return m_strPluginDir; }

    bool IsLoaded() const { return m_bLoaded; }
    bool IsVisible() const { return m_bVisible; }
    void SetVisible(bool visible);
    void ToggleVisible() { SetVisible(!m_bVisible); }
    CYOXContext* GetContext() const { return m_pContext; }
    CYOXWindow* GetRoot() const;

    // Named windows of the tool's design (null when absent or not loaded).
    CYOXWindow* FindWindow(const char* name) const;
    bool ShowWindow(const char* name);
    bool HideWindow(const char* name);
    // Places the tool's root window at (x, y) in the tool's engine coordinates.
    void MoveTo(int x, int y);

    // Whether the last event passed to any tool landed on one of its windows.
    static bool s_bToolHit;

private:
    bool Load();

    CYOXContext* m_pContext = nullptr;
    std::string m_strConfig;
    std::string m_strPluginDir;
    bool m_bVisible = false;
    bool m_bLoaded = false;
};

// The editor's "plugin" folder: the one beside the program when it exists, else the
// installed one ("../share/orvotool/plugin" from the program), else the one in the working
// folder (a folder named "plusin" there takes the name "plugin" when no
// "plugin" folder exists yet). Both arguments are folders; the result ends with "/".
std::string YOXFindPluginDir(const std::string& programDir, const std::string& workDir);
