/*
 * Keeps a dictionary of template windows keyed by class name, loads and saves it as a class file,
 * renders template thumbnails and places instances on the canvas. Every method that touches the
 * engine enters the core's context scope first, and Dic() creates the dictionary against that
 * context on first use. Classes are always clones: Add refuses existing names, and AddReplacing
 * removes the old class first. Instantiate clones a class into the current window inside one undo
 * group. InstallAsClass registers a captureless callback with the edit state, with this as user
 * data, and the destructor removes it only while this palette still owns it.
 */
#include "core/CEditClassPalette.h"

#include <algorithm>
#include <cstdio>

#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "common/YOXCore.h"
#include "common/YOXDCRegistry.h"
#include "core/CEditorCore.h"
#include "graphics/CYOXDC.h"
#include "window/CYOXLayout.h"
#include "window/CYOXWindow.h"
#include "window/CYOXWindowDic.h"
#include "window/CYOXWindowMgr.h"
#include "window/YOXLayoutSerial.h"

namespace {

// The limit applies to both sides of a thumbnail.
constexpr int kMaxThumbnail = 1024;

}  // namespace

CEditClassPalette::CEditClassPalette(CEditorCore& core) : m_core(core) {}

CEditClassPalette::~CEditClassPalette() {
    // A living context means a living core (the core frees its context last).
    if (!CYOXContext::IsAlive(m_core.GetContext())) {
        (void)m_pDic.release();  // its windows went with the context
        return;
    }
    CYOXContextScope scope(m_core.GetContext());
    m_pDic.reset();
    CEditWndState& state = m_core.GetWndState();
    // Only this palette's own handler is removed; a handler another palette installed is left in
    // place.
    if (state.GetAsClassUser() == this) state.SetAsClassHandler(nullptr, nullptr);
}

CYOXWindowDic& CEditClassPalette::Dic() const {
    // m_pDic is mutable so that const methods can create it too; this needs a live context.
    if (!m_pDic) m_pDic = std::make_unique<CYOXWindowDic>(*m_core.GetContext());
    return *m_pDic;
}

bool CEditClassPalette::Load(const std::string& file) {
    CYOXContextScope scope(m_core.GetContext());
    // m_strFile changes only on success.
    if (!Dic().Load(file.c_str())) return false;
    m_strFile = file;
    return true;
}

bool CEditClassPalette::Save(const std::string& file) {
    CYOXContextScope scope(m_core.GetContext());
    // An empty file name fails without writing anything.
    if (file.empty() || !Dic().Save(file.c_str())) return false;
    m_strFile = file;
    return true;
}

std::vector<std::string> CEditClassPalette::GetNames() const {
    CYOXContextScope scope(m_core.GetContext());
    std::vector<std::string> names;
    for (CYOXWindow* w : Dic().GetTemplates())
        names.push_back(w->GetClassName().str());
    return names;
}

CYOXWindow* CEditClassPalette::Find(const std::string& name) const {
    CYOXContextScope scope(m_core.GetContext());
    return Dic().Find(name.c_str());
}

bool CEditClassPalette::Add(CYOXWindow* window) {
    if (!window || window->GetClassName().empty()) return false;
    CYOXContextScope scope(m_core.GetContext());
    // An existing name leaves the palette unchanged, and nothing is cloned.
    if (Dic().Find(window->GetClassName().c_str())) return false;
    CYOXWindow* copy = window->Clone();
    if (!copy) return false;
    // A clone the dictionary did not take is deleted here.
    if (Dic().Add(copy) != copy) {
        copy->Delete();
        return false;
    }
    return true;
}

bool CEditClassPalette::AddReplacing(CYOXWindow* window) {
    if (!window || window->GetClassName().empty()) return false;
    {
        // The scope is closed before Add, which opens its own.
        CYOXContextScope scope(m_core.GetContext());
        if (Dic().Find(window->GetClassName().c_str()))
            Dic().Remove(window->GetClassName().c_str());
    }
    return Add(window);
}

bool CEditClassPalette::Remove(const std::string& name) {
    CYOXContextScope scope(m_core.GetContext());
    return Dic().Remove(name.c_str());
}

EditThumbnail CEditClassPalette::Thumbnail(const std::string& name) const {
    EditThumbnail out;
    CYOXContext* ctx = m_core.GetContext();
    CYOXContextScope scope(ctx);
    CYOXWindow* t = Dic().Find(name.c_str());
    if (!t) return out;
    // The template's layout comes back as it was.
    CYOXMessage saved;
    // The layout is written into saved now and read back at the end, after drawing moved the
    // template.
    YOXSerialLayout(saved, t->GetLayout());
    t->SetPos({0, 0});
    t->SetDirty();
    const YOXRect r = t->GetRect();
    // Sizes are clamped, e.g. an empty 0 x 0 window draws as 1 x 1 and a 3000-pixel width as 1024.
    const int w = std::clamp(r.right - r.left, 1, kMaxThumbnail);
    const int h = std::clamp(r.bottom - r.top, 1, kMaxThumbnail);
    std::unique_ptr<CYOXDC> dc = YOXCore_CreateDC("Win32DC");
    if (dc && dc->Init(w, h, nullptr)) {
        // The previous current DC is put back after drawing, so other drawing is not left on this
        // one.
        CYOXDC* previous = YOXGetCurrentDC();
        YOXSetCurrentDC(dc.get());
        dc->BeginScene();
        dc->Clear();
        ctx->GetWindowMgr().RenderWindow(*t, *dc, -1);
        dc->EndScene();
        if (const uint32_t* px = dc->GetPixelBuffer()) {
            out.width = dc->GetWidth();
            out.height = dc->GetHeight();
            // The pixel count comes from the DC's own width and height, multiplied as size_t.
            out.pixels.assign(px, px + size_t(out.width) * size_t(out.height));
        }
        YOXSetCurrentDC(previous);
    }
    saved.setMode(SM_READ);
    CYOXLayout layout;
    // The layout is restored only if it reads back; the template is marked dirty either way.
    if (YOXSerialLayout(saved, layout)) t->GetLayout() = layout;
    t->SetDirty();
    return out;
}

CYOXWindow* CEditClassPalette::Instantiate(const std::string& name, int viewX, int viewY) {
    CYOXContext* ctx = m_core.GetContext();
    CYOXContextScope scope(ctx);
    CEditWndState& state = m_core.GetWndState();
    CYOXWindow* current = state.GetCurrentWindow();
    // No current window, test mode or an unknown class returns null with nothing changed.
    if (!current || m_core.IsTesting() || !Dic().Find(name.c_str())) return nullptr;
    const YOXPoint p = state.ToEngine(viewX, viewY);
    const YOXRect r = current->GetRect();
    // A point outside the current window's rectangle returns null.
    if (!r.IsIncludePoint(p)) return nullptr;
    CYOXWindow* w = Dic().CloneClass(name.c_str());
    if (!w) return nullptr;
    if (w->GetName().empty()) {
        char text[32];
        // The default name uses the child count before insertion, e.g. three children give
        // "child3".
        std::snprintf(text, sizeof text, "child%d", current->GetChildCount());
        w->SetName(text);
    }
    CEditUndoStack& undo = m_core.GetUndo();
    undo.Begin("add " + name);
    // On failure the undo group is closed and the clone deleted.
    if (!undo.InsertChild(current, w)) {
        undo.End();
        w->Delete();
        return nullptr;
    }
    undo.Watch(w);
    // The position is relative to the window's rectangle, less its extern offset; e.g. p = (150,
    // 80) with r.left = 100, r.top = 50 and no offset gives (50, 30).
    const int ox = current->IsExternWnd() ? current->GetExtX() : 0;
    const int oy = current->IsExternWnd() ? current->GetExtY() : 0;
    w->SetPos({p.x - r.left - ox, p.y - r.top - oy});
    w->Invalidate();
    // Watch, SetPos and Invalidate all fall inside the same Begin/End group.
    undo.End();
    if (IEditHost* host = state.GetHost()) {
        host->DesignChanged();
        host->RequestFrame();
    }
    return w;
}

void CEditClassPalette::InstallAsClass(ConfirmFn confirm, void* user) {
    m_confirm = confirm;
    m_pConfirmUser = user;
    m_core.GetWndState().SetAsClassHandler(
        [](CYOXWindow* anchor, void* self) {
            auto* palette = static_cast<CEditClassPalette*>(self);
            if (!palette->AddReplacing(anchor)) return false;
            // confirm is called only after a successful replace.
            if (palette->m_confirm) palette->m_confirm(*palette, palette->m_pConfirmUser);
            return true;
        },
        this);
}
