#pragma once
// CEditTestState: the design runs inside the editor. Mouse and keyboard go to the engine
// as in a running application, so the design's scripts react. What runs in this state is
// not part of the design: entering it keeps the design's stored record, and leaving it
// puts that record back as the root, so a later save never writes run-time changes.

#include <cstdint>
#include <vector>

#include "core/EditCoords.h"
#include "core/IEditState.h"

class CEditTestState final : public IEditState {
public:
    CEditTestState();

    void OnEnter() override;
    void OnLeave() override;
    void OnRender() override;
    void OnTick() override;
    void OnReload() override {}
    void OnMessage(const char* name, CYOXMessage& msg) override;

    EditView GetView() const;
    // Whether the design was kept on entering (and will be put back on leaving).
    bool HasSnapshot() const { return !m_snapshot.empty(); }

private:
    void OnMouseWheel(int x, int y, int delta);

    std::vector<uint8_t> m_snapshot;
};
