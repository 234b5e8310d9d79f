#pragma once
// CEditorCore: everything the editor's view does that is not toolkit: the engine context
// and its start on the first size event, the editing states and the current one, the tick
// with its busy and painting flags, input packed into messages, the command table's
// actions and update rules, open / save / structure export, the undo stack and the
// modified state. The desktop program owns one and forwards its events.

#include <cstdint>
#include <memory>
#include <string>

#include "core/CEditTestState.h"
#include "core/CEditUndoStack.h"
#include "core/CEditWndState.h"
#include "core/EditCommands.h"

class CYOXContext;
class CYOXDC;
class CYOXWindow;
class IEditHost;
class IEditorProfile;

// Renderer choices of the view.
enum : int { kRendererSoftware = 0, kRendererD3D = 3, kRendererOpenGL = 4, kRendererOpenGLES = 5 };

// The recovery copy's name for a design path ("NAME.ui.recovered").
std::string YOXRecoveryPath(const std::string& design);

class CEditorCore {
public:
    CEditorCore(IEditHost& host, IEditorProfile& profile);
    ~CEditorCore();
    CEditorCore(const CEditorCore&) = delete;
    CEditorCore& operator=(const CEditorCore&) = delete;

    CYOXContext* GetContext() const { return m_pContext; }
    CEditUndoStack& GetUndo() { return m_undo; }
    CEditWndState& GetWndState() { return m_wndState; }
    CEditTestState& GetTestState() { return m_testState; }
    // The design runs (test state): edits of the design are refused meanwhile, since
    // leaving the state puts the design back as it was.
    bool IsTesting() const { return m_pCurrent == &m_testState; }
    IEditState* GetCurrentState() const { return m_pCurrent; }
    void SetCurrentState(IEditState* state);

    // ---- Engine start and drawing.
    // The first size event: starts the engine (once) with dc as its drawing context (the
    // core takes it), creates the root "Root" at (350, 250). Later calls resize dc.
    // Returns false when the engine could not start.
    bool OnSize(int width, int height);
    bool IsStarted() const { return m_bStarted; }
    // Hands the core the drawing context the host made (before the first OnSize).
    void AdoptDC(std::unique_ptr<CYOXDC> dc);
    CYOXDC* GetDC() const;
    // Switches to the software drawing context (command 32781); the host shows its pixels.
    bool UseSoftwareDC();
    int GetRenderer() const { return m_nRenderer; }

    // The 20 ms timer: ticks the current state unless busy.
    void Tick();
    void SetBusy(bool busy) { m_bBusy = busy; }
    bool IsBusy() const { return m_bBusy; }
    void SetFileDialog(bool open) { m_bFileDialog = open; }
    // Draws one frame (the host's paint); false when none was drawn.
    bool Paint();
    bool IsPainting() const { return m_bPainting; }

    // ---- Input, packed into messages for the current state.
    void SendPoint(const char* name, int x, int y);
    void SendWheel(int x, int y, int delta);
    // vk: the native virtual-key code. Updates the engine's key states first.
    void SendKeyDown(uint32_t vk);
    void SendKeyUp(uint32_t vk);
    void SendChar(uint32_t code);
    void SendMenu(uint32_t id);

    // ---- Documents.
    // Loads a design with the screen size (w x h, swapped when landscape). On failure the
    // previous design stays and false is returned with a reason.
    bool OpenDesign(const std::string& path, int width, int height, bool landscape,
                    std::string* error = nullptr);
    // The screen-size dialog was cancelled: the 320 x 568 auto-scaled screen, nothing loaded.
    void CancelScreenSize();
    // Saves the design to path (the old file kept as "path_bk", written atomically) and
    // remembers the path. False with a reason.
    bool SaveDesign(const std::string& path, std::string* error = nullptr);
    bool ExportTree(const std::string& path, std::string* error = nullptr);
    const std::string& GetCurrentFile() const { return m_strFile; }
    // Changed since it was opened or saved: by the undo stack's steps, or by the engine's
    // own position undo, which works outside the stack.
    bool IsModified() const { return m_undo.IsModified() || m_bChangedOutside; }
    // The window title: the file (or "YOXEngine"), with "*" while modified.
    std::string GetTitle() const;

    // ---- Undo and redo of design edits.
    bool Undo();
    bool Redo();

    // ---- Commands.
    bool IsCommandEnabled(int id) const;
    bool IsCommandChecked(int id) const;
    // Runs a command that the core carries out itself; false for commands the host does
    // (dialogs) or that are disabled.
    bool RunCommand(int id);

    // The design as a recovery copy (after a fault): writes the root's record to path.
    bool WriteRecoveryCopy(const std::string& path) const;
    // At start-up: the recovery copy of the design open last, when a fault left one; "".
    std::string GetRecoveryOffer() const;

private:
    bool Evaluate(EditRule rule, const char* arg) const;
    void WriteProfileSize();

    IEditHost& m_host;
    IEditorProfile& m_profile;
    CYOXContext* m_pContext = nullptr;
    CYOXContext* m_pPrevious = nullptr;
    CEditUndoStack m_undo;
    CEditWndState m_wndState;
    CEditTestState m_testState;
    IEditState* m_pCurrent = nullptr;
    std::unique_ptr<CYOXDC> m_pDC;
    std::unique_ptr<CYOXDC> m_pSoftwareDC;
    bool m_bStarted = false;
    bool m_bBusy = false;
    bool m_bPainting = false;
    bool m_bFileDialog = false;
    bool m_bChangedOutside = false;
    int m_nRenderer = kRendererOpenGLES;
    int m_nWidth = 0, m_nHeight = 0;
    std::string m_strFile;
};
