#pragma once
// The engine's flat entry points, as hosts (the editor, the player) drive the engine. Every
// call works on the current engine context (CYOXContext::GetCurrent); with no current
// context the calls do nothing and return 0 / null.

#include <cstdint>
#include <memory>

#include "common/YOXDCRegistry.h"

class CYOXDC;
class CYOXWindow;

// ---- Start-up.
// Start-up: start-up file (startupFile, or "default.cfg" when missing or shorter than 6
// characters), render-object classes and drawing-context factories, the drawing context
// (rendererKind 0: "OpenGLESDC" unless one is current, 1: "Win32DC", 2: "D3D9X", which
// nothing provides), "nFixedDelta" = 33, then the main UI unless skipMainUI. Returns 1.
int YOXCore_Init(int rendererKind, int skipMainUI, const char* startupFile);
// The drawing context chosen at start-up: 0 "Win32DC", 1 "OpenGLESDC", 2 "D3D9X".
int YOXCore_GetRendererCode();
// Loads "DebugUI" (from the package "NULL") when set, else "MainUI" from the package
// "Packet" unless skipMainUI; the loaded window becomes the root, placed at (0, 0).
void YOXCore_StartMainUI(int skipMainUI);

// ---- Running.
// One tick: returns 0 when a frame was processed, 1 when none was due (or paused).
int YOXCore_Tick();
void YOXCore_Render();
void YOXCore_Pause();
void YOXCore_Resume();
// Switches to the host's language (nothing in the editor, or when it is already current).
void YOXCore_ApplyLanguage();
// Automatic scaling of the design to the host's DPI (only with "IsAutoScale").
void YOXCore_AutoScale();
int YOXCore_GetFixedDelta();
void YOXCore_SetFixedDelta(int ms);
// Milliseconds since the context's clock started.
uint32_t YOXCore_GetTime();

// ---- Windows.
CYOXWindow* YOXCore_GetRoot();
void YOXCore_SetRoot(CYOXWindow* window);
// Loads a UI file as the root; the root afterwards (null when the file could not be read).
CYOXWindow* YOXCore_LoadRoot(const char* file);
CYOXWindow* YOXCore_CreateWindow();
void YOXCore_SetWindowName(CYOXWindow* window, const char* name);
const char* YOXCore_GetWindowName(CYOXWindow* window);
void YOXCore_SetWindowPos(CYOXWindow* window, int x, int y);
int YOXCore_GetWindowWidth(CYOXWindow* window);
int YOXCore_GetWindowHeight(CYOXWindow* window);
// A screen rectangle in the order hosts use: left, top, right, bottom.
struct YOXCoreRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const YOXCoreRect&) const = default;
};
YOXCoreRect YOXCore_GetWindowRect(CYOXWindow* window);

// ---- Input (the window manager's entry points).
int YOXCore_LClickDown(int x, int y);
int YOXCore_LClickUp(int x, int y);
int YOXCore_LDBClick(int x, int y);
int YOXCore_RClickDown(int x, int y);
int YOXCore_RClickUp(int x, int y);
int YOXCore_RDBClick(int x, int y);
int YOXCore_MouseMove(int x, int y);
int YOXCore_MouseWheel(int x, int y, int delta);
int YOXCore_KeyDown(int key);
int YOXCore_KeyUp(int key);
int YOXCore_Char(int code);

// ---- Drawing contexts.
std::unique_ptr<CYOXDC> YOXCore_CreateDC(const char* name);
bool YOXCore_RegisterDC(const char* name, YOXDCFactory factory);
// Returns the previous current drawing context.
CYOXDC* YOXCore_SetCurrentDC(CYOXDC* dc);
CYOXDC* YOXCore_GetCurrentDC();

// ---- Position undo (the editor's Ctrl+Z for moves).
// Remembers the window's layout record.
void YOXCore_RecordPos(CYOXWindow* window);
// Restores the newest remembered layout and forgets it.
void YOXCore_UndoPos();
bool YOXCore_CanUndoPos();
