/*
 * Lets script functions handle a window's messages. Each Link pairs a message name with a function
 * name and may carry script text that defines that function; Listen installs Dispatch as the
 * message hook, which calls the first link whose Msg matches, or else the function named by
 * callback. Script references are cached per link and for callback in m_refs, which belongs to one
 * host and is released when the host changes, a link is deleted, a name changes or the object is
 * destroyed. The editor's property table is rebuilt only when the links or their messages change.
 */
#include "render/CRenderObject_LuaLogic.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "common/CIArchive.h"
#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "property/CIEditHook.h"
#include "property/CYOXEditHook.h"
#include "property/YOXPropertyText.h"
#include "script/CYOXScriptHost.h"
#include "window/CYOXWindow.h"
#include "window/CYOXWindowMgr.h"
#include "window/YOXShareObject.h"

namespace {

// Share-object name used by the link commands Copy and Paste.
constexpr char kClipboard[] = "_LuaLogic";
constexpr char kOnLoad[] = "OnLoad";

}  // namespace

CRenderObject_LuaLogic::CRenderObject_LuaLogic() {
    CRenderObject_LuaLogic::UpdateAttributeTable();
    RegisterHandler(kOnLoad, Bind<&CRenderObject_LuaLogic::OnLoad>());
}

CRenderObject_LuaLogic::~CRenderObject_LuaLogic() {
    ReleaseAllRefs();
}

// ---- Links.

bool CRenderObject_LuaLogic::Link::Serial(CIArchive& ar) {
    // LuaScript is stored only from archive version 3; older data leaves it at its initial value.
    bool ok = ar.SerialString(Msg) && ar.SerialString(LuaFunc) && ar.SerialUIBoolean(ListenGlobal);
    if (ok && ar.GetArchiveVersion() >= 3) ok = ar.SerialString(LuaScript);
    return ok;
}

CRenderObject_LuaLogic::Link* CRenderObject_LuaLogic::GetLink(int index) const {
    if (index < 0 || index >= GetLinkCount()) return nullptr;
    return m_links[static_cast<size_t>(index)].get();
}

CRenderObject_LuaLogic::Link& CRenderObject_LuaLogic::AddLink() {
    // Links are held by pointer so their addresses stay fixed as the vector grows; the property
    // table and FindLink identify a link by its address.
    m_links.push_back(std::make_unique<Link>());
    return *m_links.back();
}

// -1 means the link is no longer in the list, e.g. after it was deleted.
int CRenderObject_LuaLogic::FindLink(const Link* link) const {
    for (size_t i = 0; i < m_links.size(); ++i)
        if (m_links[i].get() == link) return static_cast<int>(i);
    return -1;
}

// ---- Script references.

void CRenderObject_LuaLogic::UseHost(CYOXScriptHost& host) {
    // References only mean something in the host that made them, so switching host drops every
    // cached one before the new owner is set.
    if (!m_refs.IsOwner(host)) ReleaseAllRefs();
    m_refs.SetOwner(host);
}

void CRenderObject_LuaLogic::ReleaseRefs(Link& link) {
    m_refs.Release(link.nMsgRef);
    m_refs.Release(link.LuaFuncRef);
}

void CRenderObject_LuaLogic::ReleaseAllRefs() {
    for (auto& link : m_links)
        ReleaseRefs(*link);
    m_refs.Release(LuaFuncRef);
}

void CRenderObject_LuaLogic::ReplaceLinks(std::vector<std::unique_ptr<Link>> links) {
    for (auto& link : m_links)
        ReleaseRefs(*link);
    m_links = std::move(links);
}

// ---- Stored form.

void CRenderObject_LuaLogic::Serial(CIArchive& ar) {
    if (ar.IsStoring()) {
        int32_t count = GetLinkCount();
        ar.SerialInt(count);
        for (auto& link : m_links)
            link->Serial(ar);
    } else {
        int32_t count = 0;
        // If the count cannot be read, the current links and file names are kept.
        if (!ar.SerialInt(count)) return;
        // Links are read one by one: a damaged count stops at the end of the data, it
        // never reserves memory up front.
        std::vector<std::unique_ptr<Link>> links;
        for (int32_t i = 0; i < count; ++i) {
            auto link = std::make_unique<Link>();
            // The first link that fails to read ends the list; those read so far are kept, and a
            // count of zero or less gives no links.
            if (!link->Serial(ar)) break;
            links.push_back(std::move(link));
        }
        ReplaceLinks(std::move(links));
        // A loaded callback name may differ from the cached one.
        m_refs.Release(LuaFuncRef);
    }
    // The script file and callback name follow the links when storing and loading alike.
    ar.SerialString(strLuaFile);
    ar.SerialString(callback);
}

// ---- Property description and commands.

void CRenderObject_LuaLogic::UpdateAttributeTable() {
    // The table depends on each link's address (its items are addressed from this object)
    // and message (the name of its group).
    std::string key;
    // Each link adds its address and message, ended by a NUL, so the key changes when links are
    // added, removed, reordered or renamed.
    for (const auto& l : m_links) {
        char address[24];
        std::snprintf(address, sizeof address, "%p", static_cast<const void*>(l.get()));
        key += address;
        key += ':';
        key += l->Msg.view();
        key.push_back('\0');
    }
    // An unchanged key keeps the existing table; on a rebuild the previous one is held in
    // m_pOldTable until the next rebuild instead of being freed at once.
    if (m_pTable && key == m_strTableKey) return;
    m_pOldTable = std::move(m_pTable);
    m_pTable = std::make_unique<CYOXEditHook>();
    m_strTableKey = std::move(key);
    SetPropertySink(m_pTable.get());
    m_pTable->Build(this, [this](CIEditHook* sink) {
        DeclareProperties(sink);  // its only top-level item is the "LuaLogic" group
        sink->PushGroup();        // into that group
        DeclareLinks(sink, false);
        sink->PopGroup();
    });
}

void CRenderObject_LuaLogic::DeclareProperties(CIEditHook* sink) {
    if (!sink) return;
    // The object's group carries three commands; OnCommand receives this object as the edited
    // object for them.
    sink->BeginGroup(this, GetID(), PK_COMMANDS, "ListenMessage|AddLuaFunction|Paste|", &OnCommand,
                     this);
    sink->PushGroup();
    // Links live outside the object: their groups are detached, so the class's attribute
    // table (offsets from the object) never records them.
    DeclareLinks(sink, true);
    sink->EditString(&strLuaFile, "strLuaFile", PK_FILE, "*.lua", &OnFieldChanged, this);
    sink->EditString(&callback, "callback", PK_EDIT, "", &OnFieldChanged, this);
    sink->EditInt(&LuaFuncRef, "LuaFuncRef", PK_READONLY);
    sink->PopGroup();
}

void CRenderObject_LuaLogic::DeclareLinks(CIEditHook* sink, bool detached) {
    for (auto& l : m_links) {
        // Each link group is named by its Msg and addressed by the link itself, so OnCommand gets
        // the link back as its object.
        sink->BeginGroup(l.get(), l->Msg.c_str(), PK_COMMANDS, "Delete|Copy|", &OnCommand, this, 0,
                         detached ? 1 : 0);
        sink->PushGroup();
        sink->EditString(&l->Msg, "Msg", PK_EDIT);
        sink->EditBOOL(&l->ListenGlobal, "ListenGlobal", PK_CHOICE_INDEX, "false|true|");
        sink->EditString(&l->LuaFunc, "LuaFunc", PK_EDIT);
        sink->EditInt(&l->LuaFuncRef, "LuaFuncRef", PK_READONLY);
        sink->EditString(&l->LuaScript, "LuaScript", PK_EDIT);
        sink->EditInt(&l->ExecuteCnt, "ExecuteCnt", PK_READONLY);
        sink->PopGroup();
    }
}

void CRenderObject_LuaLogic::OnCommand(void* userData, const char* text, void* object,
                                       CYOXMessage*) {
    auto* self = static_cast<CRenderObject_LuaLogic*>(userData);
    if (!self || !text) return;
    self->DoCommand(text, object == self ? nullptr : static_cast<Link*>(object));
}

void CRenderObject_LuaLogic::OnFieldChanged(void* userData, const char* text, void*, CYOXMessage*) {
    auto* self = static_cast<CRenderObject_LuaLogic*>(userData);
    if (!self) return;
    // Only the last part of the property path is compared.
    const std::string_view name = yox::PropertyLeafName(text);
    if (name == "strLuaFile") {
        self->RunScriptFile(self->GetOwner());  // last: the script may remove this object
    } else if (name == "callback") {
        // The next unmatched message looks the new callback name up again.
        self->m_refs.Release(self->LuaFuncRef);
    }
}

bool CRenderObject_LuaLogic::DoCommand(std::string_view command, Link* link) {
    if (link) {
        const int index = FindLink(link);
        // A link no longer in the list, e.g. one from an older table after Delete, is refused.
        if (index < 0) return false;
        if (command == "Delete") {
            ReleaseRefs(*link);
            m_links.erase(m_links.begin() + index);
            return true;
        }
        if (command == "Copy") {
            YOXShareObject clip(kClipboard, true);
            CIArchive* ar = clip.GetArchive();
            // Copy succeeds only if the clipboard archive opens, the link is written and the clip
            // closes.
            return ar && link->Serial(*ar) && clip.Close();
        }
        return false;
    }
    if (command == "AddLuaFunction") {
        AddLink();
        return true;
    }
    if (command == "ListenMessage") {
        CYOXWindow* owner = GetOwner();
        if (!owner || !owner->IsAlive()) return false;
        Listen(owner);
        return true;
    }
    if (command == "Paste") {
        YOXShareObject clip(kClipboard, false);
        CIArchive* ar = clip.GetArchive();
        auto pasted = std::make_unique<Link>();
        if (!ar || !pasted->Serial(*ar)) return false;
        m_links.push_back(std::move(pasted));
        return true;
    }
    return false;
}

// ---- Messages.

void CRenderObject_LuaLogic::Listen(CYOXWindow* window) {
    SetMessageHook(&Dispatch);
    // Every link with ListenGlobal is booked with the window manager for this window, each time
    // Listen runs.
    m_bListening = true;
    CYOXWindowMgr& mgr = window->GetContext()->GetWindowMgr();
    for (auto& link : m_links)
        if (link->ListenGlobal) mgr.BookMessage(window, link->Msg.c_str());
}

void CRenderObject_LuaLogic::RunScriptFile(CYOXWindow* window) {
    // With no file name or no script host for the window, nothing runs.
    if (strLuaFile.empty()) return;
    CYOXScriptHost* host = yox::ScriptHostOf(window);
    if (!host) return;
    // The name is copied before the run, and the host's own context is current while the file
    // runs.
    const std::string file = strLuaFile.str();
    CYOXContextScope scope(&host->GetContext());
    host->DoFile(file, false);
}

void CRenderObject_LuaLogic::OnLoad(const char* name, CYOXWindow* window, CYOXMessage& msg,
                                    CYOXWindow* sender) {
    // Once the hook is installed it has seen this "OnLoad" already.
    const bool seen = m_bListening;
    Listen(window);
    RunScriptFile(window);
    // On the first OnLoad the links are dispatched here by hand, after the script file has run and
    // could define their functions.
    if (!seen) Dispatch(this, name, window, msg, sender);
}

void CRenderObject_LuaLogic::Dispatch(IRender* ro, const char* name, CYOXWindow* window,
                                      CYOXMessage& msg, CYOXWindow* sender) {
    auto* self = static_cast<CRenderObject_LuaLogic*>(ro);
    if (!name || !window) return;
    const std::string_view target = name;
    size_t index = 0;
    // The first link whose Msg equals the name wins; a later link with the same Msg is never
    // dispatched.
    while (index < self->m_links.size() && self->m_links[index]->Msg.view() != target)
        ++index;
    const bool found = index < self->m_links.size();
    // An unmatched message goes to callback only when the window is not deleted and the name is
    // not empty; a matched link runs even for a deleted window.
    if (!found && (window->IsDeleted() || self->callback.empty())) return;
    CYOXScriptHost* host = yox::ScriptHostOf(window);
    if (!host) return;
    self->UseHost(*host);
    if (found)
        self->DispatchLink(index, *host, name, window, msg, sender);
    else
        self->DispatchFallback(*host, name, window, msg, sender);
}

void CRenderObject_LuaLogic::DispatchLink(size_t index, CYOXScriptHost& host, const char* name,
                                          CYOXWindow* window, CYOXMessage& msg,
                                          CYOXWindow* sender) {
    Link* link = m_links[index].get();
    // The count rises before any script runs.
    ++link->ExecuteCnt;
    // The message name is referenced once per link and reused afterwards.
    if (link->nMsgRef == -1) link->nMsgRef = host.RefString(name);
    // The link's own text defines the function when the scripts have not.
    if (link->LuaFuncRef == -1 && !link->LuaScript.empty() && !link->LuaFunc.empty() &&
        !yox::IsGlobalFunction(host, link->LuaFunc.view())) {
        const std::string script = link->LuaScript.str();
        {
            // The inline text runs with the window's context current.
            CYOXContextScope scope(window->GetContext());
            host.RunBuffer(script.data(), script.size());
        }
        // The script may have changed this object's links.
        if (FindLink(link) < 0) return;
    }
    if (link->LuaFuncRef == -1) link->LuaFuncRef = host.RefString(link->LuaFunc.view());
    // Everything the call needs is copied: the function may delete the window, this
    // object or its links.
    const std::string function = link->LuaFunc.str();
    // The reference is passed as a local copy, so anything the call writes through it never
    // reaches the link.
    int functionRef = link->LuaFuncRef;
    const CYOXCallArg nameArg = CYOXCallArg::Ref(link->nMsgRef);
    yox::CallWithMessage(host, function.c_str(), &functionRef, window, nameArg, msg, sender);
}

void CRenderObject_LuaLogic::DispatchFallback(CYOXScriptHost& host, const char* name,
                                              CYOXWindow* window, CYOXMessage& msg,
                                              CYOXWindow* sender) {
    // The fallback reference is made once; a negative one means no call, and the message name goes
    // as a plain string.
    if (LuaFuncRef == -1) LuaFuncRef = host.RefString(callback.view());
    if (LuaFuncRef < 0) return;
    const std::string function = callback.str();
    int functionRef = LuaFuncRef;
    yox::CallWithMessage(host, function.c_str(), &functionRef, window, CYOXCallArg::String(name),
                         msg, sender);
}
