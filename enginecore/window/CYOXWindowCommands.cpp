// CYOXWindow: the commands of the property pane's groups (window, layout, render list).
#include <string>
#include <string_view>

#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "property/CYOXEditHook.h"
#include "render/CYOXRenderRegistry.h"
#include "render/IRender.h"
#include "services/CFileSystem.h"
#include "window/CYOXWindow.h"
#include "window/YOXDesignFile.h"
#include "window/YOXLayoutSerial.h"
#include "window/YOXShareObject.h"
#include "window/YOXWindowTable.h"

namespace {

// The output file shared by the "OutputAttribute" commands of the window group and the render list
// group; each run writes it again.
constexpr char kOutputFile[] = "OutputAttribute.txt";

// Copies the list's characters into a message, without a terminator, and writes them to
// kOutputFile through the design file writer.
void WritePathList(CFileSystem& fs, const std::string& list) {
    CYOXMessage bytes;
    bytes.WriteRaw(list.data(), static_cast<int>(list.size()));
    yox::WriteDesignFile(fs, kOutputFile, bytes, false);
}

// A render object read from the "Render" clipboard object: type name, then its record.
std::unique_ptr<IRender> ReadClipboardRender(CIArchive& ar) {
    CYOXString type;
    if (!ar.SerialString(type)) return nullptr;
    // The stored type name picks the class through the registry. An unknown name, or a record that
    // fails to read, gives null, so callers change nothing.
    std::unique_ptr<IRender> ro = CYOXRenderRegistry::Get().CreateForLoad(type.view());
    if (!ro || !ro->SerialObject(ar)) return nullptr;
    return ro;
}

}  // namespace

// Only non-null slots are counted, so the result is a position among the present objects, not a
// slot of m_renders. With slots {A, null, B}, B gives 1. An absent ro gives -1.
int CYOXWindow::GetRenderIndex(const IRender* ro) const {
    int index = 0;
    for (const auto& r : m_renders) {
        if (!r) continue;
        if (r.get() == ro) return index;
        ++index;
    }
    return -1;
}

// Handles "Copy", "Paste" and "OutputAttribute"; any other command is ignored.
void CYOXWindow::DoWindowCommand(const char* command) {
    if (!command || m_bDeleted) return;
    const std::string_view cmd = command;
    CFileSystem& fs = m_pContext->GetFileSystem();
    if (cmd == "Copy") {
        YOXShareObject share(fs, "Window", true);
        if (CIArchive* ar = share.GetArchive()) SerialRecord(*ar);
    } else if (cmd == "Paste") {
        YOXShareObject share(fs, "Window", false);
        CIArchive* ar = share.GetArchive();
        if (!ar) return;
        CYOXWindow* temp = m_pContext->CreateWindow();
        if (!temp) return;
        // A damaged clipboard object changes nothing.
        if (temp->SerialRecord(*ar)) {
            BusyScope busy(*this);
            // The position is taken before the content is replaced and restored only if the
            // replace succeeded and the window is still alive afterwards.
            const YOXPoint pos = GetPos();
            if (ReplaceContent(*temp) && IsAlive()) SetPos(pos);
        }
        // The temporary window is deleted whether or not its read succeeded.
        temp->Delete();
    } else if (cmd == "OutputAttribute") {
        WritePathList(fs, YOXWindowAttributeTable(*this).GetPathList());
    }
}

void CYOXWindow::DoLayoutCommand(const char* command) {
    if (!command || m_bDeleted) return;
    const std::string_view cmd = command;
    CFileSystem& fs = m_pContext->GetFileSystem();
    if (cmd == "Copy") {
        YOXShareObject share(fs, "Layout", true);
        if (CIArchive* ar = share.GetArchive()) {
            // Copy and Paste both set kArchiveVersion, so the layout is written and read in the
            // same format.
            ar->SetArchiveVersion(kArchiveVersion);
            YOXSerialLayout(*ar, m_layout);
        }
    } else if (cmd == "Paste") {
        YOXShareObject share(fs, "Layout", false);
        CIArchive* ar = share.GetArchive();
        if (!ar) return;
        ar->SetArchiveVersion(kArchiveVersion);
        // The layout is read into a copy and assigned only on success, so a partial read leaves
        // m_layout untouched.
        CYOXLayout layout = m_layout;
        if (!YOXSerialLayout(*ar, layout)) return;
        m_layout = layout;
        SetDirty();
    } else {
        // Any other command string is passed on as a layout action.
        DoLayoutAction(cmd);
    }
}

void CYOXWindow::DoRenderListCommand(const char* command, IRender* entry) {
    if (!command || m_bDeleted) return;
    const std::string_view cmd = command;
    CFileSystem& fs = m_pContext->GetFileSystem();
    // entry counts only if FindRender finds it in this window. An unknown entry is treated as
    // null, and the command then acts on the list as a whole.
    const int at = entry ? FindRender(entry) : -1;
    if (at < 0) entry = nullptr;

    if (!entry) {
        if (cmd == "Paste") {
            YOXShareObject share(fs, "Render", false);
            CIArchive* ar = share.GetArchive();
            if (!ar) return;
            if (std::unique_ptr<IRender> ro = ReadClipboardRender(*ar)) AddRender(std::move(ro));
            // Invalidate runs even when the clipboard record could not be read.
            Invalidate();
            return;
        }
        // A class name: a new object of that class.
        if (std::unique_ptr<IRender> ro = IRender::CreateRender(command)) {
            ro->SetOwner(this);
            ro->GetAttributeTable();
            AddRender(std::move(ro));
        }
        return;
    }

    // last is the final slot of m_renders, null slots included, and at comes from FindRender.
    // LayerTop and LayerBottom move only when the entry is not already at that end.
    const int last = static_cast<int>(m_renders.size()) - 1;
    if (cmd == "DeleteRender") {
        DelRender(entry);
    } else if (cmd == "LayerUp") {
        RenderLayerUp(entry);
    } else if (cmd == "LayerDown") {
        RenderLayerDown(entry);
    } else if (cmd == "LayerTop") {
        if (at != last) MoveRender(at, last);
    } else if (cmd == "LayerBottom") {
        if (at != 0) MoveRender(at, 0);
    } else if (cmd == "Copy") {
        YOXShareObject share(fs, "Render", true);
        CIArchive* ar = share.GetArchive();
        if (!ar) return;
        // The type name is written before the record, the order ReadClipboardRender reads them
        // back.
        CYOXString type = entry->GetID();
        ar->SerialString(type);
        entry->SerialObject(*ar);
    } else if (cmd == "ReplaceByPaste") {
        YOXShareObject share(fs, "Render", false);
        CIArchive* ar = share.GetArchive();
        if (!ar) return;
        std::unique_ptr<IRender> ro = ReadClipboardRender(*ar);
        if (!ro) return;
        ro->SetOwner(this);
        // The new object takes the same slot, so the entry's layer position is kept.
        std::unique_ptr<IRender> old = std::move(m_renders[static_cast<size_t>(at)]);
        m_renders[static_cast<size_t>(at)] = std::move(ro);
        // When the window is not busy, old is destroyed as it leaves this block.
        if (m_nBusy > 0) {
            // The old object may be running: destroy it once the window is idle.
            m_renderGraveyard.push_back(std::move(old));
            // m_bIdleWork is set together with the graveyard entry.
            m_bIdleWork = true;
        }
    } else if (cmd == "OutputAttribute") {
        if (CYOXEditHook* table = entry->GetAttributeTable())
            WritePathList(fs, table->GetPathList());
    }
    // Every entry command ends here, except the early returns when the clipboard cannot be opened
    // or read.
    Invalidate();
}
