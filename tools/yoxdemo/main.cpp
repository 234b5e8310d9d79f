// yoxdemo: builds a small window tree in an engine context, routes a few messages
// through it and prints the tree with each window's rectangle. It shows what the
// engine core does until the player exists.
#include <cstdio>
#include <string>

#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "window/CYOXLayout.h"
#include "window/CYOXWindow.h"
#include "window/CYOXWindowMgr.h"

namespace {

CYOXWindow* AddWindow(CYOXWindow* parent, const char* name, const YOXRect& offsets) {
    CYOXWindow* w = CYOXWindow::Create();
    w->SetName(name);
    w->NormalAligned(offsets);
    parent->AddChild(w);
    return w;
}

void PrintTree(CYOXWindow* w, int depth) {
    const YOXRect r = w->GetRect();
    std::printf("%*s%s  left %d top %d right %d bottom %d  %dx%d%s\n", depth * 2, "",
                w->GetName().c_str(), r.left, r.top, r.right, r.bottom, r.Width(), r.Height(),
                w->IsVisible() ? "" : "  (hidden)");
    for (CYOXWindow* c = w->GetFirstChild(); c; c = c->GetNextSibling())
        PrintTree(c, depth + 1);
}

}  // namespace

int main() {
    CYOXContext* context = CYOXContext::Create();
    CYOXContextScope scope(context);

    // The root covers an 800 x 600 screen.
    CYOXWindow* root = CYOXWindow::Create();
    root->SetName("Root");
    root->NormalAligned(YOXRect(0, 800, 0, 600));
    context->GetWindowMgr().SetRoot(root);

    // A dialog centred on the screen with a title bar and two buttons anchored to its
    // bottom-right corner.
    CYOXWindow* dialog = AddWindow(root, "dialog", YOXRect(0, 400, 0, 240));
    dialog->MoveToCenter();
    AddWindow(dialog, "title", YOXRect(0, 400, 0, 32));
    CYOXWindow* ok = AddWindow(dialog, "ok", YOXRect(200, 290, 190, 226));
    CYOXWindow* cancel = AddWindow(dialog, "cancel", YOXRect(300, 390, 190, 226));
    for (CYOXWindow* button : {ok, cancel}) {
        button->SetAligned(SIDE_LEFT, ALIGNED_RIGHT);
        button->SetAligned(SIDE_RIGHT, ALIGNED_RIGHT);
        button->SetAligned(SIDE_TOP, ALIGNED_BOTTOM);
        button->SetAligned(SIDE_BOTTOM, ALIGNED_BOTTOM);
    }
    CYOXWindow* tooltip = AddWindow(root, "tooltip", YOXRect(10, 200, 560, 590));
    tooltip->Hide();

    std::printf("Window tree:\n");
    PrintTree(root, 1);

    // Growing the dialog keeps the buttons at its bottom-right corner.
    dialog->SetWidth(500);
    dialog->SetHeight(300);
    dialog->MoveToCenter();
    std::printf("\nAfter resizing the dialog to 500 x 300:\n");
    PrintTree(root, 1);

    // The dialog listens to its ok button's clicks under its own handler name; a message
    // hook on the dialog shows what reaches it.
    dialog->SetMessageHook(
        [](CYOXWindow* w, const char* name, const uint8_t* bytes, int size, CYOXWindow* sender) {
            CYOXMessage args;
            args.LoadBytes(bytes, size);
            int32_t ax = 0, ay = 0;
            args.SerialInt(ax);
            args.SerialInt(ay);
            std::printf("  %s received \"%s\" (%d, %d) from %s\n", w->GetName().c_str(), name, ax,
                        ay, sender ? sender->GetName().c_str() : "-");
        });
    dialog->BookMsg("OnLClickDown", "OnOkPressed", ok);
    CYOXMessage click;
    int32_t x = 10, y = 12;
    click.SerialInt(x);
    click.SerialInt(y);
    std::printf("\nSending \"OnLClickDown\" to %s:\n", ok->GetLongName().c_str());
    ok->ProcMessage("OnLClickDown", click, root);
    dialog->SetMessageHook(nullptr);

    // Deleting is deferred: the handle still resolves until the flush.
    const uint32_t handle = cancel->GetWindowHandle();
    cancel->Delete();
    std::printf("\nDeleted %s: handle 0x%08X resolves before the flush: %s\n", "cancel", handle,
                CYOXWindow::FromHandle(handle) ? "yes" : "no");
    context->FlushDeletedWindows();
    std::printf("after the flush: %s\n", CYOXWindow::FromHandle(handle) ? "yes" : "no");

    std::printf("\nFinal tree:\n");
    PrintTree(root, 1);
    CYOXContext::SetCurrent(nullptr);
    CYOXContext::Free(context);
    return 0;
}
