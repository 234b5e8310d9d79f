#pragma once
// CRenderObject_LuaLogic ("LuaLogic"): hands the messages of its window to global Lua
// functions. Each link names a message and the function that answers it; a fallback
// function ("callback") answers every message without a link. Each call receives
// (window, message name, message, sender).
//
// On "OnLoad" the object installs its dispatch as its message hook (from then on it sees
// every message), books the links marked ListenGlobal on the window manager and runs its
// script file. Links added later are dispatched at once; their bookings wait for the next
// "ListenMessage".

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/CYOXString.h"
#include "render/IRender.h"
#include "render/YOXRenderScript.h"

class CRenderObject_LuaLogic final : public IRender {
public:
    struct Link {
        int32_t ListenGlobal = 0;  // also book Msg on the window manager
        int32_t nMsgRef = -1;      // registry reference of Msg
        CYOXString Msg;
        CYOXString LuaFunc;
        CYOXString LuaScript;     // run before the first call while LuaFunc is not defined
        int32_t LuaFuncRef = -1;  // registry reference of the name LuaFunc
        int32_t ExecuteCnt = 0;   // calls so far (not stored)

        // Stored form: Msg, LuaFunc, ListenGlobal ("uiboolean"), LuaScript (archive
        // version 3 and later). False when a load could not read the link whole.
        bool Serial(CIArchive& ar);
    };

    CRenderObject_LuaLogic();
    ~CRenderObject_LuaLogic() override;

    const char* GetID() const override { return "LuaLogic"; }
    // Stored form: the links (int32 count, then each link), strLuaFile, callback.
    void Serial(CIArchive& ar) override;
    void DeclareProperties(CIEditHook* sink) override;
    void Render(CYOXDC*, const YOXRect&) override {}

protected:
    // Each LuaLogic has an attribute table of its own. It starts with the class's items, at
    // the same indices as in every other LuaLogic (the links' groups are detached there),
    // followed by one group per link ("LuaLogic:<Msg>:ExecuteCnt" and the others) addressed
    // from this object. The table is made again whenever the links change.
    void UpdateAttributeTable() override;

public:
    // Commands of the property pane: "ListenMessage", "AddLuaFunction", "Paste" (a link
    // from the "_LuaLogic" clipboard), and for one of its links "Delete" and "Copy".
    // False for an unknown command, a link that is not this object's, or a failed paste.
    bool DoCommand(std::string_view command, Link* link = nullptr);

    int GetLinkCount() const { return static_cast<int>(m_links.size()); }
    Link* GetLink(int index) const;
    Link& AddLink();
    // True once the dispatch sees every message.
    bool IsListening() const { return m_bListening; }

    CYOXString strLuaFile;    // script file run (once per size) on "OnLoad"
    CYOXString callback;      // fallback function; empty: none
    int32_t LuaFuncRef = -1;  // registry reference of the name callback

private:
    void OnLoad(const char* name, CYOXWindow* window, CYOXMessage& msg, CYOXWindow* sender);
    static void Dispatch(IRender* self, const char* name, CYOXWindow* window, CYOXMessage& msg,
                         CYOXWindow* sender);
    void DispatchLink(size_t index, CYOXScriptHost& host, const char* name, CYOXWindow* window,
                      CYOXMessage& msg, CYOXWindow* sender);
    void DispatchFallback(CYOXScriptHost& host, const char* name, CYOXWindow* window,
                          CYOXMessage& msg, CYOXWindow* sender);
    // Installs the hook and books the ListenGlobal links of window.
    void Listen(CYOXWindow* window);
    void RunScriptFile(CYOXWindow* window);
    void UseHost(CYOXScriptHost& host);
    void ReleaseRefs(Link& link);
    void ReleaseAllRefs();
    // The links' groups; detached when they are described as objects of their own.
    void DeclareLinks(CIEditHook* sink, bool detached);
    void ReplaceLinks(std::vector<std::unique_ptr<Link>> links);
    int FindLink(const Link* link) const;

    static void OnCommand(void* userData, const char* text, void* object, CYOXMessage* msg);
    static void OnFieldChanged(void* userData, const char* text, void* object, CYOXMessage* msg);

    std::vector<std::unique_ptr<Link>> m_links;
    yox::CYOXScriptRefOwner m_refs;
    bool m_bListening = false;
    std::unique_ptr<CYOXEditHook> m_pTable;
    std::unique_ptr<CYOXEditHook> m_pOldTable;  // a change callback may still be running in it
    std::string m_strTableKey;                  // the links m_pTable was made for
};
