#pragma once
// CYOXEditHook: the engine's attribute table. It records the declarations of one class as
// a flat list of items, each addressing its value by its offset from the described object,
// so one table, built once from the first instance, serves every instance of the class.
// Scripts and the editor read and write properties by index through it.
//
// The table keeps a bound object (SetObject) as the protocol asks, but every access also
// exists with the object passed explicitly. Callers use those: a change callback may use
// the same table for another object, and must not redirect the caller's next access.
//
// A detached group (BeginGroup with detached set) and everything declared inside it is not
// recorded: its members are objects with tables of their own.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "property/CIEditHookBase.h"
#include "property/YOXAttrNumber.h"

class IFileSystem;

struct YOXAttributeItem {
    std::string path;          // "parent:name", the bare name at top level
    void* declared = nullptr;  // address at declaration (fixed items use it)
    intptr_t offset = 0;       // address minus the parent item's address (or the object's)
    intptr_t fromObject = 0;   // address minus the described object (sum along the chain)
    int type = PT_GROUP;
    int count = 0;  // element count, capacity or bit index
    intptr_t userDataOffset = 0;
    bool hasUserData = false;
    bool fixed = false;
    bool hasAddress = true;  // false for groups declared without an object
    std::string format;      // floats
    PropertyChangeCallback callback = nullptr;
    int parent = -1;
};

class CYOXEditHook final : public CIEditHookBase {
public:
    CYOXEditHook() = default;
    CYOXEditHook(const CYOXEditHook&) = delete;
    CYOXEditHook& operator=(const CYOXEditHook&) = delete;

    // ---- Protocol.
    void SetObject(void* object) override { m_pObject = object; }
    void PushGroup() override;
    void PopGroup() override;
    // Tables live for the life of the program: nothing is cleared.
    void Clear() override {}
    int GetItemType(int index) override;

    // Declares object's properties into the table when it holds none yet (describe is
    // called with object bound), then leaves object bound. Returns the item count.
    template <class Describe>
    int Build(void* object, Describe&& describe) {
        SetObject(object);
        if (m_items.empty()) {
            BeginDeclare(object);
            describe(static_cast<CIEditHook*>(this));
            EndDeclare();
            SetObject(object);
        }
        return GetCount();
    }

    // ---- Items, by index in declaration order (0 = first).
    int GetCount() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    const YOXAttributeItem* GetItem(int index) const;
    // "" when out of range.
    const char* GetPath(int index) const;
    // -1 when absent.
    int GetIndex(std::string_view path) const;

    // Value text of item index in object ("" when out of range or for types without a text
    // form). Valid until the next GetText.
    const char* GetText(void* object, int index);
    // Parses text into item index of object, then runs the item's change callback with the
    // object's user data and the item's path. Returns whether a value was written.
    bool SetText(void* object, int index, const char* text);
    // Address of item index's value in object; null when out of range.
    void* GetAddress(void* object, int index) const;

    // What SetNumber did.
    enum NumberResult { eNumberStored, eNumberRejected, eNumberNeedsText };
    // Stores number into item index of object exactly as SetText with the number's text
    // would (the same value, then the same change callback), for the items that take a
    // number directly: integer and float items, computed items with an integer setter.
    // eNumberNeedsText when the item or the number has to go through the text instead
    // (nothing was written), eNumberRejected when SetText would have written nothing.
    NumberResult SetNumber(void* object, int index, const YOXAttrNumber& number);
    // The value of an integer item (or of a computed item with an integer getter) of object,
    // equal to what its text reads as; false for every other item.
    bool GetInteger(void* object, int index, int64_t& out) const;

    // The same for the bound object.
    const char* GetText(int index) { return GetText(m_pObject, index); }
    bool SetText(int index, const char* text) { return SetText(m_pObject, index, text); }
    void* GetAddress(int index) const { return GetAddress(m_pObject, index); }
    void* GetObject() const { return m_pObject; }

    // Every item path followed by CR LF.
    std::string GetPathList() const;

protected:
    void Declare(const YOXPropertyArgs& args) override;

private:
    void BeginDeclare(void* object);
    void EndDeclare();
    // Runs item's change callback after a write into object.
    static void Changed(const YOXAttributeItem& item, void* object);

    std::vector<YOXAttributeItem> m_items;
    std::unordered_map<std::string, int> m_paths;
    void* m_pObject = nullptr;     // bound object
    void* m_pDescribed = nullptr;  // object whose declaration is being recorded
    int m_nParent = -1;            // current parent item
    int m_nLast = -1;              // last recorded item
    std::vector<int> m_parentStack;
    std::vector<int> m_lastStack;
    bool m_bSkip = false;  // inside a detached group
    int m_nSkipDepth = 0;
    std::string m_strScratch;
};
