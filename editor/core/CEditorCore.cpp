/*
 * Owns one engine context and drives it for the editor: it switches between the window-editing and
 * test states, forwards paint, tick and input to the current state as engine messages, and loads,
 * saves and exports designs. Nearly every entry point first makes the context current through a
 * scope, so engine calls made inside act on this editor's context. The engine starts on the first
 * OnSize with a valid size, creating a default root when no design exists. The undo stack is
 * cleared on load and marked clean on save, and undo and redo refuse to run during an open
 * recording or a test run. Commands are looked up by id and enabled or checked through Evaluate's
 * rules.
 */
#include "core/CEditorCore.h"

#include <filesystem>
#include <fstream>

#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "common/YOXCore.h"
#include "common/YOXDCRegistry.h"
#include "core/IEditHost.h"
#include "core/IEditorProfile.h"
#include "graphics/CYOXDC.h"
#include "graphics/CYOXDCHost.h"
#include "services/CFileSystem.h"
#include "services/CYOXSystemBridge.h"
#include "services/YOXCoreCfg.h"
#include "window/CYOXWindow.h"
#include "window/CYOXWindowMgr.h"
#include "window/YOXKeyCodes.h"
#include "window/YOXTreeExport.h"

namespace fs = std::filesystem;

namespace {

// Position given to the root of the empty design created at start-up.
constexpr int kRootX = 350, kRootY = 250;

// The error text is optional; a null target drops it.
void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

}  // namespace

CEditorCore::CEditorCore(IEditHost& host, IEditorProfile& profile)
    : m_host(host), m_profile(profile), m_wndState(m_undo) {
    m_wndState.SetHost(&m_host);
    m_testState.SetHost(&m_host);
    // The window state is current from the start without a switch, which is why SetCurrentState
    // later returns early for it.
    m_pCurrent = &m_wndState;
    m_pContext = CYOXContext::Create();
    // The previous current context is kept so the destructor can restore it.
    m_pPrevious = CYOXContext::SetCurrent(m_pContext);
    YOXRegisterEngineDCs();
    // Resources are found from the program's folder until a design names its own; the
    // overlay tools' files are looked up beside the program first.
    CFileSystem& files = m_pContext->GetFileSystem();
    files.SetRoot(files.GetAppDir());
    // The window state is given the overlay tools' folder, looked up from the program's folder and
    // the working folder.
    m_wndState.SetPluginDir(YOXFindPluginDir(files.GetAppDir(), files.GetWorkDir()));
}

CEditorCore::~CEditorCore() {
    // Our context is made current so that clearing the undo stack and freeing act on it.
    CYOXContext::SetCurrent(m_pContext);
    m_undo.Clear();
    // The global current DC is cleared when it is one of ours, before those DCs are destroyed, so
    // it never points at a freed DC.
    if (YOXGetCurrentDC() == m_pDC.get() || YOXGetCurrentDC() == m_pSoftwareDC.get())
        YOXSetCurrentDC(nullptr);
    CYOXContext::Free(m_pContext);
    m_pDC.reset();
    m_pSoftwareDC.reset();
    CYOXContext::SetCurrent(m_pPrevious);
}

void CEditorCore::SetCurrentState(IEditState* state) {
    if (state == m_pCurrent) return;
    CYOXContextScope scope(m_pContext);
    const bool leavingTest = m_pCurrent == &m_testState;
    // The current window is found again by its place in the tree after the test state
    // put the design back.
    const CEditUndoStack::Path current = CEditUndoStack::PathOf(m_wndState.GetCurrentWindow());
    const bool hadCurrent = m_wndState.GetCurrentWindow() != nullptr;
    YOXSwitchEditState(m_pCurrent, state);
    if (leavingTest) {
        m_wndState.OnReload();
        if (hadCurrent) m_wndState.SetCurrentWindow(CEditUndoStack::Resolve(current));
        m_host.DesignChanged();
        m_host.RequestFrame();
    }
}

void CEditorCore::AdoptDC(std::unique_ptr<CYOXDC> dc) {
    m_pDC = std::move(dc);
    if (m_pDC) {
        m_pDC->SetCfg(&m_pContext->GetCfg());
        // While the software renderer is chosen, the adopted DC is kept but not made current, so
        // UseSoftwareDC's choice stands.
        if (m_nRenderer != kRendererSoftware) YOXSetCurrentDC(m_pDC.get());
    }
}

CYOXDC* CEditorCore::GetDC() const {
    // This is the engine's current DC, which may be the software one rather than the adopted DC.
    return YOXGetCurrentDC();
}

bool CEditorCore::OnSize(int width, int height) {
    CYOXContextScope scope(m_pContext);
    // A zero or negative size is ignored; the result then says whether the engine has started.
    if (width <= 0 || height <= 0) return m_bStarted;
    m_nWidth = width;
    m_nHeight = height;
    // The engine starts once. When a root already exists (a design opened earlier), no default
    // root is created.
    if (!m_bStarted) {
        m_bStarted = true;
        if (!m_pContext->GetWindowMgr().GetRoot()) {
            m_nRenderer = kRendererOpenGLES;
            m_pContext->GetFileSystem();
            YOXCore_Init(0, 1, nullptr);
            YOXCoreCfg& cfg = m_pContext->GetCfg();
            // The engine config is told it runs inside the edit tool before the root is created.
            cfg.SetBool("IsEditTool", nullptr, true);
            CYOXWindow* root = YOXCore_CreateWindow();
            if (root) {
                YOXCore_SetWindowName(root, "Root");
                YOXCore_SetWindowPos(root, kRootX, kRootY);
                YOXCore_SetRoot(root);
            }
            YOXCore_ApplyLanguage();
            // SetCurrentState returns at once here, because the constructor already made the
            // window state current, so the explicit OnReload is what tells it about the new root.
            SetCurrentState(&m_wndState);
            m_wndState.OnReload();
        }
    }
    // Whichever DC is current gets the new size.
    if (CYOXDC* dc = YOXGetCurrentDC()) dc->Resize(width, height);
    m_host.RequestFrame();
    return true;
}

bool CEditorCore::UseSoftwareDC() {
    CYOXContextScope scope(m_pContext);
    // The software DC is created once and reused. It starts at the known size, or at 64 x 64
    // before any size arrived. On failure it is freed and the renderer is left unchanged.
    if (!m_pSoftwareDC) {
        m_pSoftwareDC = YOXCore_CreateDC("Win32DC");
        if (!m_pSoftwareDC) return false;
        m_pSoftwareDC->SetCfg(&m_pContext->GetCfg());
        if (!m_pSoftwareDC->Init(m_nWidth > 0 ? m_nWidth : 64, m_nHeight > 0 ? m_nHeight : 64,
                                 nullptr)) {
            m_pSoftwareDC.reset();
            return false;
        }
    }
    YOXSetCurrentDC(m_pSoftwareDC.get());
    if (m_nWidth > 0) m_pSoftwareDC->Resize(m_nWidth, m_nHeight);
    m_nRenderer = kRendererSoftware;
    // The root is marked dirty so the whole design is drawn again on the new DC.
    if (CYOXWindow* root = YOXCore_GetRoot()) root->SetDirty();
    m_host.RequestFrame();
    return true;
}

void CEditorCore::Tick() {
    // Ticks are skipped while the core is busy.
    if (m_bBusy || !m_pCurrent) return;
    CYOXContextScope scope(m_pContext);
    m_pCurrent->OnTick();
}

bool CEditorCore::Paint() {
    // A paint is refused during a file dialog or while one is already running; m_bPainting is set
    // only around OnRender.
    if (m_bFileDialog || m_bPainting || !m_pCurrent) return false;
    CYOXContextScope scope(m_pContext);
    CYOXDC* dc = YOXGetCurrentDC();
    if (!dc) return false;
    // A dirty DC, for example after a resize, marks the root dirty so the whole tree is redrawn.
    if (CYOXWindow* root = YOXCore_GetRoot(); root && dc->IsDirty()) root->SetDirty();
    dc->BeginScene();
    // A DC that is not OpenGL is cleared to grey before the state renders.
    if (!dc->IsOpenGL())
        dc->FillRect(YOXRect(0, dc->GetWidth(), 0, dc->GetHeight()),
                     YOXMakeColor(0x80, 0x80, 0x80));
    m_bPainting = true;
    m_pCurrent->OnRender();
    dc->EndScene();
    m_bPainting = false;
    dc->Flip();
    return true;
}

// ---- Input.

void CEditorCore::SendPoint(const char* name, int x, int y) {
    if (!m_pCurrent) return;
    CYOXContextScope scope(m_pContext);
    CYOXMessage msg;
    int32_t a = x, b = y;
    msg.SerialInt(a);
    msg.SerialInt(b);
    msg.setMode(SM_READ);
    m_pCurrent->OnMessage(name, msg);
}

// The message holds x, y and then the wheel delta, each as int32.
void CEditorCore::SendWheel(int x, int y, int delta) {
    if (!m_pCurrent) return;
    CYOXContextScope scope(m_pContext);
    CYOXMessage msg;
    int32_t a = x, b = y, d = delta;
    msg.SerialInt(a);
    msg.SerialInt(b);
    msg.SerialInt(d);
    msg.setMode(SM_READ);
    m_pCurrent->OnMessage("OnMouseWheel", msg);
}

namespace {

void SendCode(IEditState* state, const char* name, uint32_t code) {
    CYOXMessage msg;
    msg.SerialUInt32(code);
    msg.setMode(SM_READ);
    state->OnMessage(name, msg);
}

}  // namespace

void CEditorCore::SendKeyDown(uint32_t vk) {
    if (!m_pCurrent) return;
    CYOXContextScope scope(m_pContext);
    const int key = YOXTranslateVirtualKey(static_cast<int>(vk));
    // The engine's key table is indexed by the translated key minus one and marked 255 while the
    // key is down; the state itself receives the raw virtual key.
    if (key > 0) m_pContext->GetSystemBridge().keyState[size_t(key - 1)] = 255;
    SendCode(m_pCurrent, "OnKeyDown", vk);
}

void CEditorCore::SendKeyUp(uint32_t vk) {
    if (!m_pCurrent) return;
    CYOXContextScope scope(m_pContext);
    const int key = YOXTranslateVirtualKey(static_cast<int>(vk));
    if (key > 0) m_pContext->GetSystemBridge().keyState[size_t(key - 1)] = 0;
    // Unlike key down, the state receives the translated key, or 0 when the key has no
    // translation.
    SendCode(m_pCurrent, "OnKeyUp", key > 0 ? uint32_t(key) : 0u);
}

void CEditorCore::SendChar(uint32_t code) {
    if (!m_pCurrent) return;
    CYOXContextScope scope(m_pContext);
    SendCode(m_pCurrent, "OnChar", code);
}

void CEditorCore::SendMenu(uint32_t id) {
    // Menu ids outside 2124 to 2154 are dropped.
    if (!m_pCurrent || id < 2124 || id > 2154) return;
    CYOXContextScope scope(m_pContext);
    SendCode(m_pCurrent, "OnMenu", id);
}

// ---- Documents.

bool CEditorCore::OpenDesign(const std::string& path, int width, int height, bool landscape,
                             std::string* error) {
    CYOXContextScope scope(m_pContext);
    // A test run is ended first, so the design it changed is put back before loading.
    if (IsTesting()) SetCurrentState(&m_wndState);
    YOXCoreCfg& cfg = m_pContext->GetCfg();
    std::error_code ec;
    const std::string full = fs::absolute(path, ec).lexically_normal().string();
    // An unreadable path or one that is not a regular file fails before any config changes.
    if (ec || !fs::is_regular_file(full, ec)) {
        SetError(error, "cannot read " + path);
        return false;
    }
    // The old screen size comes back when the design cannot be loaded.
    const int oldW = cfg.GetInt("nScreenWidth"), oldH = cfg.GetInt("nScreenHeight");
    // Landscape swaps the two values; for example, width 320 and height 568 in landscape give a
    // screen height of 320 and a width of 568.
    cfg.SetInt("nScreenHeight", nullptr, landscape ? width : height);
    cfg.SetInt("nScreenWidth", nullptr, landscape ? height : width);
    CYOXWindowMgr& mgr = m_pContext->GetWindowMgr();
    // An open recording is abandoned before the load replaces the windows it refers to.
    if (m_undo.IsRecording()) m_undo.Abandon();
    if (!mgr.Load(full.c_str())) {
        cfg.SetInt("nScreenWidth", nullptr, oldW);
        cfg.SetInt("nScreenHeight", nullptr, oldH);
        SetError(error, "not a UI design: " + path);
        return false;
    }
    if (CYOXWindow* root = mgr.GetRoot()) root->OnLoad();
    m_strFile = full;
    // Resources are looked up in the design's own folder from now on.
    m_pContext->GetFileSystem().SetRoot(fs::path(full).parent_path().string());
    m_undo.Clear();
    m_bChangedOutside = false;
    if (m_pCurrent) m_pCurrent->OnReload();
    if (m_pCurrent != &m_wndState) m_wndState.OnReload();
    // A screen height of 0 (none given) is taken from the loaded root, together with its width.
    if (cfg.GetInt("nScreenHeight") == 0) {
        if (CYOXWindow* root = mgr.GetRoot()) {
            cfg.SetInt("nScreenHeight", nullptr, root->GetHeight());
            cfg.SetInt("nScreenWidth", nullptr, root->GetWidth());
        }
    }
    YOXCore_AutoScale();
    // The profile keeps the requested size, not the root's.
    m_profile.SetString("CurrentFile", full);
    m_profile.SetInt("Width", width);
    m_profile.SetInt("Height", height);
    m_profile.SetInt("IsLandscape", landscape ? 1 : 0);
    m_profile.AddRecentFile(full);
    m_host.ShowCurrentWindow(mgr.GetRoot());
    m_host.DesignChanged();
    m_host.RequestFrame();
    return true;
}

void CEditorCore::CancelScreenSize() {
    CYOXContextScope scope(m_pContext);
    YOXCoreCfg& cfg = m_pContext->GetCfg();
    // Turns auto-scaling on and sets a screen of 320 x 568.
    cfg.SetBool("IsAutoScale", nullptr, true);
    cfg.SetInt("nScreenHeight", nullptr, 568);
    cfg.SetInt("nScreenWidth", nullptr, 320);
}

bool CEditorCore::SaveDesign(const std::string& path, std::string* error) {
    CYOXContextScope scope(m_pContext);
    if (path.empty()) {
        SetError(error, "no file name");
        return false;
    }
    // What a test run changed is never saved: the design comes back first.
    if (IsTesting()) SetCurrentState(&m_wndState);
    // An open recording is closed, so it becomes a step before SetClean marks the stack as saved.
    if (m_undo.IsRecording()) m_undo.End();
    std::error_code ec;
    const std::string full = fs::absolute(path, ec).lexically_normal().string();
    CYOXWindowMgr& mgr = m_pContext->GetWindowMgr();
    // Without a root there is nothing to save, and this reports the same error as a failed write.
    if (!mgr.GetRoot() || !mgr.Save(full.c_str())) {
        SetError(error, "cannot write " + path);
        return false;
    }
    m_strFile = full;
    m_profile.SetString("CurrentFile", full);
    WriteProfileSize();
    m_profile.AddRecentFile(full);
    m_undo.SetClean();
    m_bChangedOutside = false;
    m_host.DesignChanged();
    return true;
}

void CEditorCore::WriteProfileSize() {
    CYOXWindow* root = m_pContext->GetWindowMgr().GetRoot();
    if (!root) return;
    // The profile size comes from the root; landscape means height < width, so 568 x 320 stores 1.
    const int w = root->GetWidth(), h = root->GetHeight();
    m_profile.SetInt("Width", w);
    m_profile.SetInt("Height", h);
    m_profile.SetInt("IsLandscape", h < w ? 1 : 0);
}

bool CEditorCore::ExportTree(const std::string& path, std::string* error) {
    CYOXContextScope scope(m_pContext);
    return YOXWriteTreeExport(m_pContext->GetWindowMgr().GetRoot(), path, error);
}

bool CEditorCore::WriteRecoveryCopy(const std::string& path) const {
    CYOXContextScope scope(m_pContext);
    CYOXWindow* root = m_pContext->GetWindowMgr().GetRoot();
    if (!root) return false;
    CYOXMessage msg;
    if (!root->SerialRecord(msg)) return false;
    // The serialized root is written to a side file and then renamed over path, so a failed write
    // leaves any earlier copy at path as it was.
    const std::string temp = path + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(msg.GetBuffer()), msg.GetSize());
        // The stream closes at the end of this block, before the rename; a failed flush leaves the
        // side file behind.
        if (!out.flush()) return false;
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    return !ec;
}

std::string CEditorCore::GetTitle() const {
    // The design's full path, or the engine's name when none is open, with " *" added while
    // modified.
    std::string title = m_strFile.empty() ? std::string("YOXEngine") : m_strFile;
    if (IsModified()) title += " *";
    return title;
}

bool CEditorCore::Undo() {
    CYOXContextScope scope(m_pContext);
    // Undo is refused during an open recording or a test run.
    if (m_undo.IsRecording() || IsTesting()) return false;
    if (!m_undo.Undo()) return false;
    m_wndState.SetCurrentWindow(m_wndState.GetCurrentWindow());
    m_host.DesignChanged();
    m_host.RequestFrame();
    return true;
}

bool CEditorCore::Redo() {
    CYOXContextScope scope(m_pContext);
    if (m_undo.IsRecording() || IsTesting()) return false;
    if (!m_undo.Redo()) return false;
    m_wndState.SetCurrentWindow(m_wndState.GetCurrentWindow());
    m_host.DesignChanged();
    m_host.RequestFrame();
    return true;
}

// ---- Commands.

bool CEditorCore::Evaluate(EditRule rule, const char* arg) const {
    CYOXContextScope scope(m_pContext);
    const bool wnd = m_pCurrent == &m_wndState;
    switch (rule) {
        case EditRule::Always:
            return true;
        case EditRule::Never:
            return false;
        case EditRule::WndStateCurrent:
            // The argument "rule" narrows the check to the window state using select rule 1.
            if (arg && std::string_view(arg) == "rule")
                return wnd && m_wndState.GetSelectRule() == 1;
            return wnd;
        case EditRule::ScaleNotOne:
            return m_pCurrent && m_pCurrent->GetScale() != 1.0f;
        case EditRule::WndStateSingleLocked:
            return wnd && m_wndState.IsSingleLocked();
        case EditRule::WndStateSingleVisible:
            return wnd && m_wndState.IsSingleVisible();
        case EditRule::SingleMouseBlocked:
            // Unlike the other window-state rules, this one does not require the window state to
            // be current.
            return m_wndState.IsSingleMouseBlocked();
        case EditRule::CanUndoPos:
            return YOXCore_CanUndoPos();
        case EditRule::CfgFlag:
            return arg && m_pContext->GetCfg().GetBool(arg, nullptr);
        case EditRule::Renderer:
            // The argument is parsed as a number and compared with the renderer in use.
            return arg && std::atoi(arg) == m_nRenderer;
        case EditRule::CanUndo:
            return m_undo.CanUndo() && !m_undo.IsRecording() && !IsTesting();
        case EditRule::CanRedo:
            return m_undo.CanRedo() && !m_undo.IsRecording() && !IsTesting();
        case EditRule::TestStateCurrent:
            return IsTesting();
        case EditRule::HasDesign:
            return m_pContext->GetWindowMgr().GetRoot() != nullptr;
        case EditRule::ReferenceShown:
            return m_wndState.IsReferenceShown();
    }
    // Reached only for rule values the switch does not list.
    return false;
}

bool CEditorCore::IsCommandEnabled(int id) const {
    const EditCommand* c = FindEditCommand(id);
    return c && Evaluate(c->enable, c->enableArg);
}

bool CEditorCore::IsCommandChecked(int id) const {
    const EditCommand* c = FindEditCommand(id);
    // A check rule of Never marks a command that has no check mark, and the evaluation is skipped.
    return c && c->check != EditRule::Never && Evaluate(c->check, c->checkArg);
}

bool CEditorCore::RunCommand(int id) {
    const EditCommand* c = FindEditCommand(id);
    // Disabled or unknown commands never run, so each action below can rely on its enable rule.
    if (!c || !IsCommandEnabled(id)) return false;
    CYOXContextScope scope(m_pContext);
    bool done = true;
    switch (c->action) {
        case EditAction::Undo:
            done = Undo();
            break;
        case EditAction::Redo:
            done = Redo();
            break;
        case EditAction::EditWndState:
            SetCurrentState(&m_wndState);
            break;
        case EditAction::TestState:
            SetCurrentState(&m_testState);
            break;
        case EditAction::ResetScale:
            if (m_pCurrent) m_pCurrent->SetScale(1.0f);
            if (CYOXWindow* root = YOXCore_GetRoot()) root->Invalidate();
            break;
        case EditAction::ToggleSelectRule:
            m_wndState.ToggleSelectRule();
            break;
        case EditAction::ToggleLock:
            if (m_pCurrent == &m_wndState) m_wndState.ToggleLock();
            break;
        case EditAction::ToggleHide:
            if (m_pCurrent == &m_wndState) m_wndState.ToggleHide();
            break;
        case EditAction::ToggleMouse:
            m_wndState.ToggleMouse();
            break;
        case EditAction::UndoPos:
            YOXCore_UndoPos();
            // The engine's position undo is outside the undo stack, so it is recorded as a change
            // made outside it.
            m_bChangedOutside = true;
            m_host.DesignChanged();
            if (CYOXWindow* root = YOXCore_GetRoot()) root->Invalidate();
            break;
        case EditAction::ToggleCfgFlag: {
            YOXCoreCfg& cfg = m_pContext->GetCfg();
            cfg.SetBool(c->arg, nullptr, !cfg.GetBool(c->arg, nullptr));
            break;
        }
        case EditAction::SoftwareDC:
            done = UseSoftwareDC();
            break;
        case EditAction::ToggleReference:
            m_wndState.ToggleReference();
            // The result reports whether the picker's reference image is loaded.
            done = m_wndState.GetPicker().IsLoaded();
            break;
        default:
            return false;
    }
    // Every handled action ends with a frame request, whatever done says.
    m_host.RequestFrame();
    return done;
}

std::string YOXRecoveryPath(const std::string& design) {
    // The recovery copy sits beside the design, with ".recovered" appended to its name.
    return design + ".recovered";
}

std::string CEditorCore::GetRecoveryOffer() const {
    // A copy is offered only when the profile names a last file and its recovery file exists;
    // otherwise the result is empty.
    const std::string last = m_profile.GetString("CurrentFile");
    if (last.empty()) return {};
    const std::string copy = YOXRecoveryPath(last);
    std::error_code ec;
    return fs::is_regular_file(copy, ec) ? copy : std::string();
}
