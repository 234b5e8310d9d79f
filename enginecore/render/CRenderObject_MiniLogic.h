#pragma once
// CRenderObject_MiniLogic ("MiniLogic"): per named message of its window, a list of
// attribute assignments on related windows (a value, another attribute, a start-up table
// entry, a message parameter, or an increment, decrement or toggle of the current value).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/CYOXString.h"
#include "render/IRender.h"

class CRenderObject_MiniLogic final : public IRender {
public:
    struct Link {
        uint32_t hTarget = 0;  // cached target window
        int32_t nObjectID = 0;
        CYOXString YOXWindowName;
        CYOXString RenderName;
        CYOXString AttributeName;
        int32_t nAttributeNameRef = -1;
        int32_t nValueType = 0;
        int32_t nParamIndex = 0;
        CYOXString value;
        bool Serial(CIArchive& ar);
    };
    struct Item {
        CYOXString msg;
        int32_t ListenGlobal = 0;
        std::vector<std::unique_ptr<Link>> varLst;
        bool Serial(CIArchive& ar);
    };

    CRenderObject_MiniLogic();

    const char* GetID() const override { return "MiniLogic"; }
    // Stored form: the items (int32 count; each msg, its links, ListenGlobal).
    void Serial(CIArchive& ar) override;
    void DeclareProperties(CIEditHook* sink) override;
    void Render(CYOXDC*, const YOXRect&) override {}
    int IsRender() override { return 0; }

    Item& AddItem();
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    Item* GetItem(int index) const;
    // Registers the dispatch for every item and books the global ones.
    void Initialize(CYOXWindow* window);
    void Dispatch(const char* name, CYOXWindow* window, CYOXMessage& msg, CYOXWindow* sender);
    // Commands of the property pane: "AddLogic", "Paste"; on an item "Delete", "Copy",
    // "ReplaceByPaste", "Run"; on a link list "AddVariable", "Paste"; on a link "Delete",
    // "Copy".
    bool DoCommand(std::string_view command, void* object);
    // "@section@key" read from the start-up table ("@@" stands for "@"); other texts as
    // they are.
    static std::string AppSetValue(const char* value);

    int32_t IsInitialize = 0;

private:
    void OnLoad(const char* name, CYOXWindow* window, CYOXMessage& msg, CYOXWindow* sender);
    static void Handler(IRender* self, const char* name, CYOXWindow* window, CYOXMessage& msg,
                        CYOXWindow* sender);
    static void OnCommand(void* userData, const char* text, void* object, CYOXMessage* msg);
    static void OnInitialize(void* userData, const char* text, void* object, CYOXMessage* msg);
    static void OnRefChanged(void* userData, const char* text, void* object, CYOXMessage* msg);
    void Apply(Link& l, CYOXWindow* w, CYOXMessage& msg);

    std::vector<std::unique_ptr<Item>> m_items;
};
