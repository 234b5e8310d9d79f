/*
 * Keeps the editor's commands in one constant array. EditCommandTable hands it out whole,
 * FindEditCommand looks a row up by id, and EditToolBar lists the toolbar's buttons in order. Six
 * rows (Cut, Copy, Paste and the D3D, OPENGL and OpenGLES renderers) have no action and the rule
 * Never for enabling, so they appear but cannot be chosen.
 */
#include "core/EditCommands.h"

namespace {

using A = EditAction;
using R = EditRule;
using namespace edit_cmd;

// Field order per row: id, text, Chinese text, tip, Chinese tip, menu, shortcut, icon, action,
// action argument, enable rule and its argument, check rule and its argument. The merge and split
// rows pass a state class name both as the action argument and as the check argument, so the item
// is checked while that state is current. The ToggleCfgFlag rows name one flag for toggling and
// for the check mark. The four renderer rows share the check rule Renderer and differ only in the
// text argument, and only the software row has an action. Ids are unique across rows.
constexpr EditCommand kCommands[] = {
    {kOpen, "&Open...", "打开(&O)...", "Open a UI design", "打开UI文档", "File", "Ctrl+O",
     "document-open", A::HostOpen, nullptr, R::Always, nullptr, R::Never, nullptr},
    {kSave, "&Save", "保存(&S)", "Save", "保存", "File", "Ctrl+S", "document-save", A::HostSave,
     nullptr, R::HasDesign, nullptr, R::Never, nullptr},
    {kSaveAs, "Save &As...", "另存为(&A)...", "Save under another name", "另存为", "File",
     "Ctrl+Shift+S", "document-save-as", A::HostSaveAs, nullptr, R::HasDesign, nullptr, R::Never,
     nullptr},
    {kExportTree, "Export Structure Tree...", "导出结构树", "Export the window tree as text",
     "导出结构树", "File", "", "document-export", A::HostExportTree, nullptr, R::HasDesign, nullptr,
     R::Never, nullptr},
    {kExit, "E&xit", "退出(&X)", "Quit the editor", "退出", "File", "Ctrl+Q", "application-exit",
     A::HostExit, nullptr, R::Always, nullptr, R::Never, nullptr},
    {kUndo, "&Undo", "撤消(&U)", "Undo the last edit", "撤消", "Edit", "Ctrl+Z", "edit-undo",
     A::Undo, nullptr, R::CanUndo, nullptr, R::Never, nullptr},
    {kRedo, "&Redo", "重做(&R)", "Redo the edit undone last", "重做", "Edit", "Ctrl+Shift+Z",
     "edit-redo", A::Redo, nullptr, R::CanRedo, nullptr, R::Never, nullptr},
    {kCut, "Cu&t", "剪切(&T)", "Cut", "剪切", "Edit", "", "edit-cut", A::None, nullptr, R::Never,
     nullptr, R::Never, nullptr},
    {kCopy, "&Copy", "复制(&C)", "Copy", "复制", "Edit", "", "edit-copy", A::None, nullptr,
     R::Never, nullptr, R::Never, nullptr},
    {kPaste, "&Paste", "粘贴(&P)", "Paste", "粘贴", "Edit", "", "edit-paste", A::None, nullptr,
     R::Never, nullptr, R::Never, nullptr},
    {kUndoPos, "Undo Position Change", "撤销位置改变", "Undo the last position change",
     "撤销位置改变", "Edit", "", "edit-undo-position", A::UndoPos, nullptr, R::CanUndoPos, nullptr,
     R::Never, nullptr},
    {kLock, "Lock or Unlock Window", "锁定窗口或解锁窗口", "Lock or unlock the selected window",
     "锁定窗口或解锁窗口", "Edit", "", "window-lock", A::ToggleLock, nullptr, R::WndStateCurrent,
     nullptr, R::WndStateSingleLocked, nullptr},
    {kHide, "Hide or Show Window", "隐藏窗口或显示窗口", "Hide or show the selected window",
     "隐藏窗口或显示窗口", "Edit", "", "window-hide", A::ToggleHide, nullptr, R::WndStateCurrent,
     nullptr, R::WndStateSingleVisible, nullptr},
    {kMouse, "Receive or Block Mouse Events", "接收或屏蔽鼠标事件",
     "Let the selected window receive or block mouse events", "接收或屏蔽鼠标事件", "Edit", "",
     "input-mouse", A::ToggleMouse, nullptr, R::Always, nullptr, R::SingleMouseBlocked, nullptr},
    {kToolBar, "&Toolbar", "工具栏(&T)", "Show or hide the toolbar", "显示或隐藏工具栏", "View", "",
     "", A::HostToggleToolBar, nullptr, R::Always, nullptr, R::Never, nullptr},
    {kStatusBar, "&Status Bar", "状态栏(&S)", "Show or hide the status bar", "显示或隐藏状态栏",
     "View", "", "", A::HostToggleStatusBar, nullptr, R::Always, nullptr, R::Never, nullptr},
    {kResetScale, "Actual Size", "NULL", "Zoom back to 100 %", "NULL", "View", "Ctrl+0",
     "zoom-original", A::ResetScale, nullptr, R::Always, nullptr, R::ScaleNotOne, nullptr},
    {kRule, "Runtime Hit Test", "Rule", "Pick windows as the running design would", "Rule", "View",
     "", "", A::ToggleSelectRule, nullptr, R::WndStateCurrent, nullptr, R::WndStateCurrent, "rule"},
    {kReference, "Reference Image", "参考图", "Show or hide the reference image", "参考图", "View",
     "", "image-x-generic", A::ToggleReference, nullptr, R::Always, nullptr, R::ReferenceShown,
     nullptr},
    {kSoftware, "Software Rendering", "软件渲染", "Draw with the software context", "软件渲染",
     "View", "", "", A::SoftwareDC, nullptr, R::Always, nullptr, R::Renderer, "0"},
    {kD3D, "D3D", "D3D", "D3D", "D3D", "View", "", "", A::None, nullptr, R::Never, nullptr,
     R::Renderer, "3"},
    {kOpenGL, "OPENGL", "OPENGL", "OPENGL", "OPENGL", "View", "", "", A::None, nullptr, R::Never,
     nullptr, R::Renderer, "4"},
    {kOpenGLES, "OpenGLES", "OpenGLES", "OpenGLES", "OpenGLES", "View", "", "", A::None, nullptr,
     R::Never, nullptr, R::Renderer, "5"},
    {kEditState, "Edit Mode", "编辑状态", "Edit windows", "编辑状态", "Window", "", "edit-select",
     A::EditWndState, nullptr, R::Always, nullptr, R::WndStateCurrent, nullptr},
    {kTestState, "Test Mode", "测试状态", "Try the design", "测试状态", "Window", "",
     "media-playback-start", A::TestState, nullptr, R::HasDesign, nullptr, R::TestStateCurrent,
     nullptr},
    {kFontState, "Edit Fonts", "编辑字体", "Edit bitmap fonts", "编辑字体", "Window", "",
     "preferences-desktop-font", A::OtherState, nullptr, R::Always, nullptr, R::Never, nullptr},
    {kMergeState, "Merge Textures", "合并纹理", "Pack images into an image set", "合并纹理",
     "Window", "", "image-merge", A::OtherState, "CEditImageFilesState", R::Always, nullptr,
     R::StateCurrent, "CEditImageFilesState"},
    {kSplitState, "Split Textures", "分割纹理", "Slice an image", "分割纹理", "Window", "",
     "image-split", A::OtherState, "CEditSplitePicture", R::Always, nullptr, R::StateCurrent,
     "CEditSplitePicture"},
    {kPauseUpdate, "Pause Update", "暂停Update", "Stop sending OnUpdate to the windows",
     "暂停Update", "Tools", "", "media-playback-pause", A::ToggleCfgFlag, "IsNotUpdate", R::Always,
     nullptr, R::CfgFlag, "IsNotUpdate"},
    {kRemoteDebug, "Sync to Phone", "同步到手机", "Forward property changes to a device",
     "同步到手机", "Tools", "", "phone", A::ToggleCfgFlag, "IsRemoteDebug", R::Always, nullptr,
     R::CfgFlag, "IsRemoteDebug"},
    {kRunTest, "Run Test", "运行测试", "Run the design in the player", "运行测试", "Tools", "F5",
     "system-run", A::HostRunTest, nullptr, R::Always, nullptr, R::Never, nullptr},
    {kLuaEditor, "Open Lua Editor", "打开Lua编辑器", "Open the Lua editor", "打开Lua编辑器",
     "Tools", "", "text-x-script", A::HostLuaEditor, nullptr, R::Always, nullptr, R::Never,
     nullptr},
    {kPackageTool, "Package Tool", "打包工具", "Show or hide the package tool", "打包工具", "Tools",
     "", "package-x-generic", A::HostPackageTool, nullptr, R::Always, nullptr, R::Never, nullptr},
    {kFontTool, "Export Font...", "导出字体", "Generate a bitmap font", "导出字体", "Tools", "",
     "font-x-generic", A::HostFontTool, nullptr, R::Always, nullptr, R::Never, nullptr},
    {kCopyFileList, "Copy File List", "拷贝文件列表", "Copy the file list", "拷贝文件列表", "Tools",
     "", "edit-copy", A::HostCopyFileList, nullptr, R::Always, nullptr, R::Never, nullptr},
    {kNewProject, "New Project...", "新建工程", "Start a new project", "新建工程", "Tools", "",
     "folder-new", A::HostNewProject, nullptr, R::Always, nullptr, R::Never, nullptr},
    {kAbout, "&About OrvoTool", "关于OrvoTool(&A)", "About OrvoTool", "关于", "Help", "",
     "help-about", A::HostAbout, nullptr, R::Always, nullptr, R::Never, nullptr},
};

// A zero marks a separator; no command id is zero. The other 16 entries all name rows of
// kCommands, in five groups: open and save; edit and test mode; the font, merge and split states;
// lock, hide and mouse; run test, pause update and remote debug; then undo position, reference
// image and the Lua editor.
constexpr int kToolBarIds[] = {
    kOpen,        kSave, 0,        kEditState, kTestState, 0, kFontState, kMergeState,
    kSplitState,  0,     kLock,    kHide,      kMouse,     0, kRunTest,   kPauseUpdate,
    kRemoteDebug, 0,     kUndoPos, kReference, kLuaEditor};

}  // namespace

// The span views the static array, so it stays valid for the whole program without copying.
std::span<const EditCommand> EditCommandTable() {
    return kCommands;
}

// Linear scan over the rows; because ids are unique, the first match is the only one.
const EditCommand* FindEditCommand(int id) {
    for (const EditCommand& c : kCommands)
        if (c.id == id) return &c;
    // Null for an id that is not in the table, including the toolbar's separator 0.
    return nullptr;
}

std::span<const int> EditToolBar() {
    return kToolBarIds;
}
