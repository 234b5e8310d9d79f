#pragma once
// CRenderObject_XMLLuaLogic ("XMLLuaLogic"): hands the messages of its window to global Lua
// functions listed in an XML event table (see YOXEventTable.h). Each call receives
// (window, message name, message, sender).
//
// On "OnLoad" it runs its script file (ExecuteLua), reads the table (ParseXML), then
// answers "OnLoad" itself. Parsing registers one handler per event name and books the
// events marked global on the window manager; handlers and bookings stay for the life of
// the object, so a name that a later table drops finds no link and does nothing.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "common/CYOXString.h"
#include "render/IRender.h"
#include "render/YOXRenderScript.h"

class CRenderObject_XMLLuaLogic final : public IRender {
public:
    struct Link {
        int32_t nMsgRef = -1;  // registry reference of Msg
        CYOXString Msg;        // event name
        int32_t ListenGlobal = 0;
        CYOXString LuaFunc;
        int32_t LuaFuncRef = -1;  // registry reference of the name LuaFunc
    };

    CRenderObject_XMLLuaLogic();
    ~CRenderObject_XMLLuaLogic() override;

    const char* GetID() const override { return "XMLLuaLogic"; }
    // Stored form: strLuaFile, strXMLFile (the links are never stored).
    void Serial(CIArchive& ar) override;
    void DeclareProperties(CIEditHook* sink) override;
    void Render(CYOXDC*, const YOXRect&) override {}

    // Runs strLuaFile (once per size), then renews the function references.
    void ExecuteLua();
    // Replaces the links by the events of strXMLFile; false when it cannot be read.
    bool ParseXML();
    // "ParseXML" or "ExecuteLua"; false for another command.
    bool DoCommand(std::string_view command);

    int GetLinkCount() const { return static_cast<int>(m_links.size()); }
    const Link* GetLink(int index) const;

    CYOXString strXMLFile;
    CYOXString strLuaFile;

private:
    void OnLoad(const char* name, CYOXWindow* window, CYOXMessage& msg, CYOXWindow* sender);
    static void Dispatch(IRender* self, const char* name, CYOXWindow* window, CYOXMessage& msg,
                         CYOXWindow* sender);
    // The host of the owner's context, or of the current one.
    CYOXScriptHost* Host();
    void UseHost(CYOXScriptHost& host);
    void ReleaseAllRefs();

    static void OnCommand(void* userData, const char* text, void* object, CYOXMessage* msg);
    static void OnFieldChanged(void* userData, const char* text, void* object, CYOXMessage* msg);

    std::vector<std::unique_ptr<Link>> m_links;
    yox::CYOXScriptRefOwner m_refs;
};
