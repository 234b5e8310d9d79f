#pragma once
// IEditState: one way of working on the canvas (window editing, testing, the resource
// tools). The view keeps one current state, ticks it every 20 ms, asks it to draw a frame
// and hands it every input event and popup command by name with its arguments packed into
// a CYOXMessage opened for reading.
//
// Input events and their message contents (int32 client coordinates):
//   "OnLDBClick" "OnLClickDown" "OnLClickUp" "OnMouseMove"
//   "OnRDBClick" "OnRClickDown" "OnRClickUp"            x, y
//   "OnMouseWheel"                                       x, y, delta
//   "OnChar"                                             character code (uint32)
//   "OnKeyDown"                                          virtual-key code (uint32)
//   "OnKeyUp"                                            engine key index (uint32)
//   "OnMenu"                                             command id (uint32)

#include <string>

class CEditUndoStack;
class CYOXMessage;
class IEditHost;

class IEditState {
public:
    explicit IEditState(std::string name) : m_strName(std::move(name)) {}
    virtual ~IEditState() = default;
    IEditState(const IEditState&) = delete;
    IEditState& operator=(const IEditState&) = delete;

    virtual void OnEnter() {}
    virtual void OnLeave() {}
    virtual void OnRender() {}
    virtual void OnTick() {}
    virtual void OnReload() {}
    virtual void OnMessage(const char* name, CYOXMessage& msg) = 0;
    // A state that edits its own document (not the design) keeps its own undo stack; Edit >
    // Undo and Redo work on it while the state is current.
    virtual CEditUndoStack* GetToolUndo() { return nullptr; }

    const std::string& GetName() const { return m_strName; }
    int GetOffsetX() const { return m_nOffsetX; }
    int GetOffsetY() const { return m_nOffsetY; }
    float GetScale() const { return m_fScale; }
    void SetOffsets(int x, int y) {
        m_nOffsetX = x;
        m_nOffsetY = y;
    }
    void SetScale(float scale) { m_fScale = scale; }
    void SetHost(IEditHost* host) { m_pHost = host; }
    IEditHost* GetHost() const { return m_pHost; }

protected:
    std::string m_strName;
    int m_nOffsetX = 0;
    int m_nOffsetY = 0;
    float m_fScale = 1.0f;
    IEditHost* m_pHost = nullptr;
};

// Switches the current state: the old one leaves before the new one enters.
void YOXSwitchEditState(IEditState*& current, IEditState* next);
