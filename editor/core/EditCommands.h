#pragma once
// The editor's command table as data: each command's id, texts (English source, Chinese
// translation), tool tip, shortcut, icon name, what runs it and the rules that enable it
// and put a check mark on it. The desktop program builds its menus, toolbar and actions
// from this table and asks CEditorCore for the rules.

#include <span>

// What a command does. "Host" actions are dialogs and windows of the desktop program.
enum class EditAction {
    None,
    HostOpen,
    HostSave,
    HostSaveAs,
    HostExit,
    HostToggleToolBar,
    HostToggleStatusBar,
    HostExportTree,
    HostPackageTool,
    HostFontTool,
    HostCopyFileList,
    HostRunTest,
    HostNewProject,
    HostLuaEditor,
    HostAbout,
    Undo,
    Redo,
    EditWndState,
    OtherState,  // an editing state of a later tool (test, font, image)
    ResetScale,
    ToggleSelectRule,
    ToggleLock,
    ToggleHide,
    ToggleMouse,
    UndoPos,
    ToggleCfgFlag,  // arg: the configuration flag
    ToggleReference,
    SoftwareDC,
    TestState,
};

// When a command is enabled or checked.
enum class EditRule {
    Always,
    Never,
    WndStateCurrent,
    ScaleNotOne,
    WndStateSingleLocked,
    WndStateSingleVisible,
    SingleMouseBlocked,
    CanUndoPos,
    CfgFlag,   // arg: the configuration flag
    Renderer,  // arg: the renderer choice as text ("0", "3", "4", "5")
    CanUndo,
    CanRedo,
    HasDesign,
    ReferenceShown,
    TestStateCurrent,
};

struct EditCommand {
    int id;
    const char* text;    // English (source language)
    const char* zhText;  // Chinese
    const char* tip;
    const char* zhTip;
    const char* menu;  // "File", "Edit", "View", "Window", "Tools", "Help"
    const char* shortcut;
    const char* icon;  // icon theme name
    EditAction action;
    const char* arg;
    EditRule enable;
    const char* enableArg;
    EditRule check;
    const char* checkArg;
};

namespace edit_cmd {
enum : int {
    kOpen = 57601,
    kSave = 57603,
    kSaveAs = 57604,
    kExit = 57665,
    kUndo = 57643,
    kRedo = 57644,
    kCut = 57635,
    kCopy = 57634,
    kPaste = 57637,
    kToolBar = 59392,
    kStatusBar = 59393,
    kEditState = 32771,
    kTestState = 32772,
    kFontState = 32793,
    kMergeState = 32775,
    kSplitState = 32794,
    kResetScale = 32774,
    kRule = 32776,
    kLock = 32795,
    kHide = 32799,
    kMouse = 32806,
    kUndoPos = 32804,
    kPauseUpdate = 32800,
    kRemoteDebug = 32801,
    kReference = 32810,
    kLuaEditor = 32811,
    kSoftware = 32781,
    kD3D = 32782,
    kOpenGL = 32783,
    kOpenGLES = 32784,
    kPackageTool = 32777,
    kExportTree = 32778,
    kFontTool = 32785,
    kCopyFileList = 32797,
    kRunTest = 32798,
    kNewProject = 32803,
    kAbout = 57664,
};
}  // namespace edit_cmd

std::span<const EditCommand> EditCommandTable();
const EditCommand* FindEditCommand(int id);
// The toolbar: command ids, 0 for a separator.
std::span<const int> EditToolBar();
