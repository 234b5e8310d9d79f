/*
 * Runs a separate engine instance for an overlay tool. Load creates a private context, points its
 * file system at the plugin folder, starts the engine from the configured start-up file and loads
 * the design named by "MainUI". Every call that touches engine objects first makes that context
 * current through CYOXContextScope, since the engine's free functions act on whichever context is
 * current. Rendering, ticking and input only run once a load succeeded and the tool is visible.
 * Pointer input is turned from canvas view coordinates into the tool's engine coordinates, and the
 * shared s_bToolHit records whether it landed on the tool's windows.
 */
#include "core/CToolState.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "common/YOXCore.h"
#include "core/EditCoords.h"
#include "graphics/CYOXDC.h"
#include "services/CFileSystem.h"
#include "services/CYOXStartupCfg.h"
#include "services/YOXCoreCfg.h"
#include "services/YOXDataDir.h"
#include "window/CYOXWindow.h"
#include "window/CYOXWindowMgr.h"
#include "window/YOXKeyCodes.h"

namespace fs = std::filesystem;

bool CToolState::s_bToolHit = false;

namespace {

// Appends a slash unless the text already ends in one; an empty text stays empty rather than
// becoming "/".
std::string Slashed(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

// Depth-first search returning the first window whose name matches: a parent is checked before its
// children, and children in index order.
CYOXWindow* FindIn(CYOXWindow* w, std::string_view name) {
    if (!w) return nullptr;
    if (std::string_view(w->GetName().c_str()) == name) return w;
    for (int i = 0; i < w->GetChildCount(); ++i)
        if (CYOXWindow* hit = FindIn(w->GetChildByIndex(i), name)) return hit;
    return nullptr;
}

// On a failed read v is left untouched and false tells the caller to drop the event.
bool ReadInt(CYOXMessage& msg, int& v) {
    int32_t t = 0;
    if (!msg.SerialInt(t)) return false;
    v = t;
    return true;
}

}  // namespace

std::string YOXFindPluginDir(const std::string& programDir, const std::string& workDir) {
    // The error_code overloads keep filesystem failures from throwing; a failure simply counts as
    // "not there".
    std::error_code ec;
    if (!programDir.empty()) {
        // Beside the program, else the installed share folder.
        const std::string found = yox::FindDataDir("plugin", programDir);
        if (fs::is_directory(found, ec)) return found;
    }
    // An empty working folder means the process's current folder.
    const fs::path work = fs::path(workDir.empty() ? "." : workDir);
    const fs::path plugin = work / "plugin";
    const fs::path misspelt = work / "plusin";
    // An existing "plugin" folder is never replaced by the renamed one.
    if (!fs::exists(plugin, ec) && fs::is_directory(misspelt, ec)) fs::rename(misspelt, plugin, ec);
    // The path is returned even when no folder exists, e.g. workDir "tools" gives "tools/plugin/".
    return Slashed(plugin.string());
}

CToolState::CToolState() : IEditState("CToolState") {}

CToolState::~CToolState() {
    if (m_pContext) {
        // The context is made current before it is freed.
        CYOXContextScope scope(m_pContext);
        CYOXContext::Free(m_pContext);
    }
}

CYOXWindow* CToolState::GetRoot() const {
    // Null before a successful Load, even when a failed attempt already created a context.
    if (!m_pContext || !m_bLoaded) return nullptr;
    CYOXContextScope scope(m_pContext);
    return m_pContext->GetWindowMgr().GetRoot();
}

CYOXWindow* CToolState::FindWindow(const char* name) const {
    return name ? FindIn(GetRoot(), name) : nullptr;
}

bool CToolState::ShowWindow(const char* name) {
    CYOXWindow* w = FindWindow(name);
    if (!w) return false;
    // FindWindow's scope ended when it returned, so the context is made current again for Show.
    CYOXContextScope scope(m_pContext);
    w->Show();
    return true;
}

bool CToolState::HideWindow(const char* name) {
    CYOXWindow* w = FindWindow(name);
    if (!w) return false;
    CYOXContextScope scope(m_pContext);
    w->Hide();
    return true;
}

void CToolState::MoveTo(int x, int y) {
    CYOXWindow* root = GetRoot();
    if (!root) return;
    CYOXContextScope scope(m_pContext);
    // x and y are engine coordinates of the tool, not view coordinates; nothing happens before
    // loading.
    YOXCore_SetWindowPos(root, x, y);
}

void CToolState::SetVisible(bool visible) {
    // The flag is kept even when nothing is loaded, so a later successful load starts with this
    // visibility.
    m_bVisible = visible;
    if (CYOXWindow* root = GetRoot()) {
        CYOXContextScope scope(m_pContext);
        root->Invalidate();
    }
}

void CToolState::OnReload() {
    // Once loaded, later reloads do nothing; after a failure m_bLoaded stays false, so the next
    // reload retries and reuses any context already created.
    if (m_bLoaded) return;
    m_bLoaded = Load();
}

bool CToolState::Load() {
    if (m_strConfig.empty()) return false;
    // An unset plugin folder is looked up only in the current working folder, since no program
    // folder is passed.
    const std::string dir =
        m_strPluginDir.empty() ? YOXFindPluginDir({}, fs::current_path().string()) : m_strPluginDir;
    if (!m_pContext) m_pContext = CYOXContext::Create();
    if (!m_pContext) return false;
    CYOXContextScope scope(m_pContext);
    CFileSystem& files = m_pContext->GetFileSystem();
    // The root must point at the plugin folder before YOXCore_Init reads the start-up
    // configuration.
    files.SetRoot(dir);
    if (!YOXCore_Init(0, 1, m_strConfig.c_str())) return false;
    CYOXStartupCfg& startup = m_pContext->GetStartupCfg();
    const std::string packet = startup.Get("Game", "Packet");
    const std::string mainUI = startup.Get("Game", "MainUI");
    if (mainUI.empty()) return false;
    // A packet name of three characters or fewer leaves the current package unchanged.
    if (packet.size() > 3) files.SetCurrentPackage(packet);
    CYOXWindow* root = YOXCore_LoadRoot(mainUI.c_str());
    if (!root) return false;
    // The file system root then moves to the design's own folder: plugin "p/" and MainUI
    // "picker/main.ui" give root "p/picker".
    const fs::path design = fs::path(dir) / mainUI;
    files.SetRoot(design.parent_path().string());
    root->SetDirty();
    YOXCoreCfg& cfg = m_pContext->GetCfg();
    cfg.SetInt("nScreenWidth", nullptr, root->GetWidth());
    cfg.SetInt("nScreenHeight", nullptr, root->GetHeight());
    const int width = YOXGetCurrentDC() ? YOXGetCurrentDC()->GetWidth() : 0;
    // Puts the root against the right edge: a 1280-wide context and a 300-wide root give x 980;
    // without a drawing context x is -300.
    YOXCore_SetWindowPos(root, width - root->GetWidth(), 0);
    return true;
}

void CToolState::OnRender() {
    if (!m_bVisible || !m_bLoaded) return;
    CYOXDC* dc = YOXGetCurrentDC();
    if (!dc) return;
    CYOXContextScope scope(m_pContext);
    YOXCoreCfg& cfg = m_pContext->GetCfg();
    // Auto scaling and both offsets are written again on every frame before drawing.
    cfg.SetBool("IsAutoScale", nullptr, true);
    cfg.SetInt("nAutoOffsetX", nullptr, m_nOffsetX);
    cfg.SetInt("nAutoOffsetY", nullptr, m_nOffsetY);
    CYOXWindowMgr& mgr = m_pContext->GetWindowMgr();
    if (CYOXWindow* root = mgr.GetRoot()) root->SetDirty();
    // Scales by m_fScale about the context's centre, matching the mapping used for input; the
    // transform is popped only when the push reports success.
    const int pushed =
        dc->PushTransform(dc->GetWidth() / 2, dc->GetHeight() / 2, m_fScale, m_fScale);
    mgr.Render(*dc);
    if (pushed) dc->PopTransform();
}

void CToolState::OnTick() {
    if (!m_bVisible || !m_bLoaded) return;
    CYOXContextScope scope(m_pContext);
    YOXCore_Tick();
}

void CToolState::OnMessage(const char* name, CYOXMessage& msg) {
    if (!m_bVisible || !m_bLoaded || !name) return;
    // Reset for each accepted event, so a later early return leaves it false.
    s_bToolHit = false;
    CYOXDC* dc = YOXGetCurrentDC();
    if (!dc) return;
    CYOXContextScope scope(m_pContext);
    const std::string_view n(name);
    if (n == "OnKeyDown" || n == "OnKeyUp") {
        uint32_t code = 0;
        if (!msg.SerialUInt32(code)) return;
        // Key downs are translated from virtual key codes, key ups are passed as received; a
        // result of zero or less is dropped.
        const int key = n == "OnKeyDown" ? YOXTranslateVirtualKey(int(code)) : int(code);
        if (key <= 0) return;
        if (n == "OnKeyDown")
            YOXCore_KeyDown(key);
        else
            YOXCore_KeyUp(key);
        return;
    }
    if (n == "OnChar") {
        uint32_t code = 0;
        if (msg.SerialUInt32(code)) YOXCore_Char(int(code));
        return;
    }
    // Every other event starts with the pointer position in view coordinates; a message too short
    // for both numbers is dropped.
    int vx = 0, vy = 0;
    if (!ReadInt(msg, vx) || !ReadInt(msg, vy)) return;
    EditView view;
    view.width = dc->GetWidth();
    view.height = dc->GetHeight();
    view.scale = m_fScale;
    // Only the vertical offset is applied; m_nOffsetX does not move pointer positions.
    view.offsetY = m_nOffsetY;
    // A 1000x800 context at scale 2 and offset 0 maps view (700, 500) to engine (600, 450).
    const YOXPoint p = EditViewToEngine(view, vx, vy);
    CYOXWindow* root = m_pContext->GetWindowMgr().GetRoot();
    // The hit test runs before dispatch, so it reflects the windows as they were when the pointer
    // arrived.
    if (root && root->HitTest(p.x, p.y, true)) s_bToolHit = true;
    if (n == "OnLClickDown") {
        YOXCore_LClickDown(p.x, p.y);
    } else if (n == "OnLClickUp") {
        YOXCore_LClickUp(p.x, p.y);
    } else if (n == "OnLDBClick") {
        YOXCore_LDBClick(p.x, p.y);
    } else if (n == "OnRClickDown") {
        YOXCore_RClickDown(p.x, p.y);
    } else if (n == "OnRClickUp") {
        YOXCore_RClickUp(p.x, p.y);
    } else if (n == "OnRDBClick") {
        YOXCore_RDBClick(p.x, p.y);
    } else if (n == "OnMouseMove") {
        YOXCore_MouseMove(p.x, p.y);
    } else if (n == "OnMouseWheel") {
        // The wheel delta follows the position; a missing delta drops the event, and unknown names
        // are ignored after the hit test.
        int delta = 0;
        if (ReadInt(msg, delta)) YOXCore_MouseWheel(p.x, p.y, delta);
    }
}
