#pragma once
// The engine's message names. Arguments are listed in stored order; a dash means none.
// The sender is the window itself unless stated.

namespace YOXMsg {

// ---- Window messages.
inline constexpr char OnLoad[] = "OnLoad";                // -; once per window
inline constexpr char OnUnload[] = "OnUnload";            // -; on request, to a subtree
inline constexpr char OnUpdate[] = "OnUpdate";            // uint32 elapsed ms; active windows
inline constexpr char OnDelete[] = "OnDelete";            // -; the window being deleted
inline constexpr char OnAddChild[] = "OnAddChild";        // Ptr "CYOXWindow" child; to the parent
inline constexpr char OnDeleteChild[] = "OnDeleteChild";  // Ptr "CYOXWindow" child; sender: child
inline constexpr char OnShow[] = "OnShow";                // -
inline constexpr char OnHide[] = "OnHide";                // -
inline constexpr char OnStateExit[] = "OnStateExit";      // uint8 current state, int32 new state
inline constexpr char OnStateEnter[] = "OnStateEnter";    // int32 new state, uint8 new state
inline constexpr char OnSelected[] = "OnSelected";        // -
inline constexpr char OnUnselected[] = "OnUnselected";    // -
inline constexpr char OnChildSelected[] = "OnChildSelected";  // -; to the parent; sender: child
inline constexpr char OnMove[] = "OnMove";    // int32 x, int32 y: new hot position on screen
inline constexpr char OnSized[] = "OnSized";  // bool height-changed, int32 width, int32 height
inline constexpr char OnParentSize[] = "OnParentSize";  // as OnSized; descendants, unconditional
inline constexpr char OnChildSize[] = "OnChildSize";    // as OnSized; ancestors, unconditional
inline constexpr char OnExtSized[] = "OnExtSized";      // int32 ext W, int32 ext H
inline constexpr char OnExtX[] = "OnExtX";              // int32 value
inline constexpr char OnExtY[] = "OnExtY";              // int32 value
inline constexpr char OnZoom[] = "OnZoom";              // float factor; unconditional
inline constexpr char OnLanguage[] = "OnLanguage";      // -; whole tree, unconditional
// cstring name (mark 0), cstring value (mark 1)
inline constexpr char OnVariableChange[] = "OnVariableChange";

// ---- Input and focus messages.
inline constexpr char OnLClickDown[] = "OnLClickDown";    // int32 x, int32 y
inline constexpr char OnLClickUp[] = "OnLClickUp";        // int32 x, int32 y
inline constexpr char OnLDBClick[] = "OnLDBClick";        // int32 x, int32 y
inline constexpr char OnRClickDown[] = "OnRClickDown";    // int32 x, int32 y
inline constexpr char OnRClickUp[] = "OnRClickUp";        // int32 x, int32 y
inline constexpr char OnRDClick[] = "OnRDClick";          // int32 x, int32 y
inline constexpr char OnMouseMove[] = "OnMouseMove";      // int32 x, int32 y
inline constexpr char OnMouseEnter[] = "OnMouseEnter";    // int32 x, int32 y
inline constexpr char OnMouseLeave[] = "OnMouseLeave";    // int32 x, int32 y
inline constexpr char OnMouseWheel[] = "OnMouseWheel";    // int32 x, int32 y, int32 delta
inline constexpr char OnDrag[] = "OnDrag";                // int32 x, int32 y; the drag source
inline constexpr char OnDragging[] = "OnDragging";        // int32 x, int32 y
inline constexpr char OnDragged[] = "OnDragged";          // int32 x, int32 y
inline constexpr char OnDrop[] = "OnDrop";                // int32 x, int32 y; sender: drag source
inline constexpr char OnCursorMove[] = "OnCursorMove";    // int32 x, int32 y; sender: window under
inline constexpr char OnLongClick[] = "OnLongClick";      // uint32 long-click time in ms
inline constexpr char OnClickOther[] = "OnClickOther";    // -; the modal window
inline constexpr char OnKeyDown[] = "OnKeyDown";          // uint32 key code
inline constexpr char OnKeyUp[] = "OnKeyUp";              // uint32 key code
inline constexpr char OnChar[] = "OnChar";                // uint32 UTF-16 code unit
inline constexpr char OnCapture[] = "OnCapture";          // -
inline constexpr char OnLostCapture[] = "OnLostCapture";  // -
inline constexpr char OnFocus[] = "OnFocus";              // -
inline constexpr char OnLostFocus[] = "OnLostFocus";      // -
inline constexpr char OnIME[] = "OnIME";                  // bool
inline constexpr char OnSysIME[] = "OnSysIME";            // bool; the root window

// ---- Broadcasts through the window manager's bookings. Input announcements carry three
// int32: (x, y, 0) for pointer events, (x, y, delta) for the wheel, (key, 0, 0) for keys;
// sender: the root window.
inline constexpr char OnSysLClickDown[] = "OnSysLClickDown";
inline constexpr char OnSysLClickUp[] = "OnSysLClickUp";
inline constexpr char OnSysLDBClick[] = "OnSysLDBClick";
inline constexpr char OnSysRClickDown[] = "OnSysRClickDown";
inline constexpr char OnSysRClickUp[] = "OnSysRClickUp";
inline constexpr char OnSysRDBClick[] = "OnSysRDBClick";
inline constexpr char OnSysMouseMove[] = "OnSysMouseMove";
inline constexpr char OnSysMouseWheel[] = "OnSysMouseWheel";
inline constexpr char OnSysKeyDown[] = "OnSysKeyDown";
inline constexpr char OnSysKeyUp[] = "OnSysKeyUp";
inline constexpr char OnYOXPause[] = "OnYOXPause";    // -
inline constexpr char OnYOXResume[] = "OnYOXResume";  // -
inline constexpr char OnAutoZoom[] = "OnAutoZoom";    // float scale
// int32, int32, cstring value (up to 255 characters)
inline constexpr char OnSetAttribute[] = "OnSetAttribute";
inline constexpr char OnSynYOXWindow[] = "OnSynYOXWindow";  // the editor's own payload
inline constexpr char OnSynPackage[] = "OnSynPackage";      // the editor's own payload

// ---- System notifications (to the host's notification hooks).
inline constexpr char OnWindowDelete[] = "OnWindowDelete";  // data: the handle in decimal

// Type name of the window pointer carried by "OnAddChild" and "OnDeleteChild".
inline constexpr char kWindowPtrType[] = "CYOXWindow";

}  // namespace YOXMsg
