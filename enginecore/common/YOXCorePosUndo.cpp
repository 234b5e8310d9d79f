// Position undo entry points (the editor's Ctrl+Z for window moves).
#include "common/YOXCore.h"
#include "window/CYOXPosUndoList.h"

void YOXCore_RecordPos(CYOXWindow* window) {
    if (window) CYOXPosUndoList::Get().Record(*window);
}

void YOXCore_UndoPos() {
    CYOXPosUndoList::Get().Undo();
}

bool YOXCore_CanUndoPos() {
    return CYOXPosUndoList::Get().CanUndo();
}
