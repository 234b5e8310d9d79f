/*
 * Binds window messages to Lua functions. ParseXML reads an event table from the XML resource and
 * makes one link per event, holding the message name, the function name and the global flag; it
 * registers Dispatch for each name and books global ones with the window manager. ExecuteLua runs
 * the Lua file in the script host's context and renews the function references. On "OnLoad" both
 * run, Lua first, and then the load message itself is dispatched. References are held through
 * m_refs, which is tied to one host at a time, and a change of host releases every reference
 * first.
 */
#include "render/CRenderObject_XMLLuaLogic.h"

#include <string>

#include "common/CIArchive.h"
#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "property/CIEditHook.h"
#include "property/CYOXEditHook.h"
#include "property/YOXPropertyText.h"
#include "render/YOXEventTable.h"
#include "script/CYOXScriptHost.h"
#include "services/CFileSystem.h"
#include "services/YOXTextFile.h"
#include "window/CYOXWindow.h"
#include "window/CYOXWindowMgr.h"

namespace {

constexpr char kOnLoad[] = "OnLoad";

}  // namespace

CRenderObject_XMLLuaLogic::CRenderObject_XMLLuaLogic() {
    SetPropertySink(ClassSink<CRenderObject_XMLLuaLogic>());
    RegisterHandler(kOnLoad, Bind<&CRenderObject_XMLLuaLogic::OnLoad>());
}

CRenderObject_XMLLuaLogic::~CRenderObject_XMLLuaLogic() {
    // References are released while the links still exist; m_links is destroyed only after this
    // body.
    ReleaseAllRefs();
}

const CRenderObject_XMLLuaLogic::Link* CRenderObject_XMLLuaLogic::GetLink(int index) const {
    // Out-of-range indices, negative ones included, give null.
    if (index < 0 || index >= GetLinkCount()) return nullptr;
    return m_links[static_cast<size_t>(index)].get();
}

void CRenderObject_XMLLuaLogic::Serial(CIArchive& ar) {
    // Only the two file names are stored; the links are rebuilt by ParseXML when the window loads.
    ar.SerialString(strLuaFile);
    ar.SerialString(strXMLFile);
}

// ---- Script references.

CYOXScriptHost* CRenderObject_XMLLuaLogic::Host() {
    CYOXWindow* owner = GetOwner();
    // A dead owner counts as none, so ScriptHostOf is given a null window.
    return yox::ScriptHostOf(owner && owner->IsAlive() ? owner : nullptr);
}

void CRenderObject_XMLLuaLogic::UseHost(CYOXScriptHost& host) {
    // References belong to the host that made them, so on a different host every held reference is
    // released before the owner changes.
    if (!m_refs.IsOwner(host)) ReleaseAllRefs();
    m_refs.SetOwner(host);
}

void CRenderObject_XMLLuaLogic::ReleaseAllRefs() {
    for (auto& link : m_links) {
        m_refs.Release(link->nMsgRef);
        m_refs.Release(link->LuaFuncRef);
    }
}

// ---- Property description and commands.

void CRenderObject_XMLLuaLogic::DeclareProperties(CIEditHook* sink) {
    if (!sink) return;
    sink->BeginGroup(this, GetID(), PK_COMMANDS, "ParseXML|ExecuteLua|", &OnCommand, this);
    sink->PushGroup();
    // Links live outside the object: detached, so the class's attribute table skips them.
    for (auto& l : m_links) {
        sink->BeginGroup(l.get(), l->Msg.c_str(), PK_COMMANDS, "", nullptr, nullptr, 0, 1);
        sink->PushGroup();
        sink->EditString(&l->Msg, "Msg", PK_EDIT);
        sink->EditBOOL(&l->ListenGlobal, "ListenGlobal", PK_CHOICE_INDEX, "false|true|");
        sink->EditString(&l->LuaFunc, "LuaFunc", PK_EDIT);
        sink->EditInt(&l->LuaFuncRef, "LuaFuncRef", PK_READONLY);
        sink->PopGroup();
    }
    // Picking a file runs its step at once: a new XML file rebuilds the links, and a new Lua file
    // runs the script.
    sink->EditString(&strXMLFile, "strXMLFile", PK_FILE, "*.xml", &OnFieldChanged, this);
    sink->EditString(&strLuaFile, "strLuaFile", PK_FILE, "*.lua", &OnFieldChanged, this);
    sink->PopGroup();
}

void CRenderObject_XMLLuaLogic::OnCommand(void* userData, const char* text, void*, CYOXMessage*) {
    if (auto* self = static_cast<CRenderObject_XMLLuaLogic*>(userData); self && text)
        self->DoCommand(text);
}

void CRenderObject_XMLLuaLogic::OnFieldChanged(void* userData, const char* text, void*,
                                               CYOXMessage*) {
    auto* self = static_cast<CRenderObject_XMLLuaLogic*>(userData);
    if (!self) return;
    // The leaf name of the changed property decides which step runs; other names do nothing.
    const std::string_view name = yox::PropertyLeafName(text);
    if (name == "strXMLFile")
        self->ParseXML();
    else if (name == "strLuaFile")
        self->ExecuteLua();
}

bool CRenderObject_XMLLuaLogic::DoCommand(std::string_view command) {
    if (command == "ParseXML") {
        ParseXML();
        return true;
    }
    if (command == "ExecuteLua") {
        ExecuteLua();
        return true;
    }
    // Unknown commands are reported as not handled.
    return false;
}

// ---- Algorithms.

void CRenderObject_XMLLuaLogic::ExecuteLua() {
    if (strLuaFile.empty()) return;
    CYOXScriptHost* host = Host();
    if (!host) return;
    UseHost(*host);
    {
        const std::string file = strLuaFile.str();
        // The host's context is current only for the duration of the script run.
        CYOXContextScope scope(&host->GetContext());
        host->DoFile(file, false);
    }
    // The script ran: walk the list as it is now.
    for (size_t i = 0; i < m_links.size(); ++i) {
        Link& link = *m_links[i];
        // Links still without a reference (-1) are left for Dispatch to resolve; the others get a
        // fresh reference to their function name now that the script has run.
        if (link.LuaFuncRef == -1) continue;
        m_refs.Release(link.LuaFuncRef);
        link.LuaFuncRef = host->RefString(link.LuaFunc.view());
    }
}

bool CRenderObject_XMLLuaLogic::ParseXML() {
    for (auto& link : m_links) {
        m_refs.Release(link->nMsgRef);
        m_refs.Release(link->LuaFuncRef);
    }
    m_links.clear();
    CYOXWindow* owner = GetOwner();
    if (owner && !owner->IsAlive()) owner = nullptr;
    // Without a live owner the current context is used, and no global message is booked.
    CYOXContext* context = owner ? owner->GetContext() : CYOXContext::GetCurrent();
    if (!context || strXMLFile.empty()) return false;
    std::string text;
    // Any failure from here returns false with the link list already empty.
    if (!yox::ReadResourceText(context->GetFileSystem(), strXMLFile.view(), text)) return false;
    std::vector<YOXXmlEvent> events;
    if (!YOXParseEventTable(text, events)) return false;
    CYOXScriptHost* host = context->GetScriptHost();
    if (host) UseHost(*host);
    for (YOXXmlEvent& e : events) {
        auto link = std::make_unique<Link>();
        link->Msg = e.name;
        link->LuaFunc = e.call;
        link->ListenGlobal = e.global;
        if (host) link->LuaFuncRef = host->RefString(e.call);
        RegisterHandler(e.name.c_str(), &Dispatch);
        // Only events whose global flag is exactly 1, and only with a live owner, are booked with
        // the window manager for that owner.
        if (e.global == 1 && owner) context->GetWindowMgr().BookMessage(owner, e.name.c_str());
        m_links.push_back(std::move(link));
    }
    return true;
}

void CRenderObject_XMLLuaLogic::OnLoad(const char* name, CYOXWindow* window, CYOXMessage& msg,
                                       CYOXWindow* sender) {
    // Lua runs before the XML is parsed, so it renews references of the links from any earlier
    // parse; ParseXML then replaces them with fresh ones before the load message is dispatched.
    ExecuteLua();
    ParseXML();
    Dispatch(this, name, window, msg, sender);
}

void CRenderObject_XMLLuaLogic::Dispatch(IRender* ro, const char* name, CYOXWindow* window,
                                         CYOXMessage& msg, CYOXWindow* sender) {
    auto* self = static_cast<CRenderObject_XMLLuaLogic*>(ro);
    if (!name || !window) return;
    const std::string_view target = name;
    Link* link = nullptr;
    // The first link whose message matches wins, so later links with the same message are never
    // called.
    for (auto& l : self->m_links)
        if (l->Msg.view() == target) {
            link = l.get();
            break;
        }
    if (!link) return;
    CYOXScriptHost* host = yox::ScriptHostOf(window);
    if (!host) return;
    self->UseHost(*host);
    // References are made on first dispatch for links created without a host.
    if (link->nMsgRef == -1) link->nMsgRef = host->RefString(name);
    if (link->LuaFuncRef == -1) link->LuaFuncRef = host->RefString(link->LuaFunc.view());
    // Copied: the function may delete the window, this object or its links.
    const std::string function = link->LuaFunc.str();
    // functionRef is passed by address, so the call may change this local copy but not the link's
    // reference.
    int functionRef = link->LuaFuncRef;
    const CYOXCallArg nameArg = CYOXCallArg::Ref(link->nMsgRef);
    yox::CallWithMessage(*host, function.c_str(), &functionRef, window, nameArg, msg, sender);
}
