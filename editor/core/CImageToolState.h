#pragma once
// CImageToolState: what the two image tools (texture merging and splitting) share: the
// view (offsets and scale, wheel zoom and scroll), pointer positions mapped to engine
// points, the arrow keys, the dialogs host and the tool's own undo stack.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/YOXPoint.h"
#include "core/CEditUndoStack.h"
#include "core/IEditState.h"
#include "core/IImageToolHost.h"

class CYOXMessage;

class CImageToolState : public IEditState {
public:
    using IEditState::IEditState;

    CEditUndoStack* GetToolUndo() override { return &m_undo; }
    void SetToolHost(IImageToolHost* host) { m_pTools = host; }
    IImageToolHost& Tools() { return m_pTools ? *m_pTools : m_noTools; }

    // "OnTick": an empty invalid rectangle and a redraw request to the drawing context.
    void OnTick() override;

    // The popup menu as it would be shown now, and running one of its commands (with its
    // dialogs). False for a command the menu does not offer or one that was cancelled.
    virtual std::vector<EditMenuItem> MenuItems() const = 0;
    virtual bool RunMenu(uint32_t id) = 0;

protected:
    unsigned Mods() const;
    bool CtrlHeld() const;
    // A view point in engine coordinates (the vertical offset and scale applied).
    YOXPoint ToEngine(int x, int y) const;
    // Wheel: with Ctrl the scale steps by 0.01 within [0.5, 2.0]; else the vertical offset
    // grows by delta within [-1024, 1024].
    void Wheel(int delta);
    // The step of an arrow key's virtual-key code; false for other keys.
    static bool ArrowStep(uint32_t vk, int& dx, int& dy);
    static bool ReadPoint(CYOXMessage& msg, int& x, int& y);
    // Applies the tool's configuration of the drawing ("IsAutoScale", offsets).
    void ApplyViewCfg() const;
    void RequestFrame() const;
    // The events both tools treat alike: "OnRClickDown" (the popup menu), "OnMouseWheel"
    // and "OnMenu". False for other events.
    bool HandleCommonEvent(std::string_view name, CYOXMessage& msg);
    // The text of command id in the menu now, or null when it is not offered.
    const std::string* MenuText(const std::vector<EditMenuItem>& menu, uint32_t id) const;
    // One undo step whose action is apply (true: redo, false: undo).
    void RecordStep(const char* name, std::function<void(bool forward)> apply);

    CEditUndoStack m_undo;

private:
    IImageToolHost* m_pTools = nullptr;
    IImageToolHost m_noTools;
};
