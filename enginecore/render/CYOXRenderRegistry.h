#pragma once
// CYOXRenderRegistry: the render-object classes by type name, in registration order. Each
// entry has a creator (null until its class is built), a "listed" flag (offered by the
// editor for adding) and, for an alias, the type name it stands for. Lookup takes the
// first entry of a name (exact bytes).
//
// The class-list text that the editor offers is kept beside: the first registration
// starts it with its name and "|", each later listed one appends its name and "|".

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class IRender;

class CYOXRenderRegistry {
public:
    using Creator = std::unique_ptr<IRender> (*)();

    struct Entry {
        std::string typeName;
        Creator creator = nullptr;
        bool listed = false;
        std::string aliasOf;  // non-empty: an alias of that type name
    };

    // The process-wide registry; its first use registers the engine's classes.
    static CYOXRenderRegistry& Get();

    void Register(std::string_view typeName, Creator creator, bool listed);
    void RegisterAlias(std::string_view typeName, std::string_view target, bool listed);
    // Sets the creator of the first entry of typeName (a class built later); false when the
    // name is not registered or is an alias.
    bool SetCreator(std::string_view typeName, Creator creator);
    void Clear();

    const Entry* Find(std::string_view typeName) const;
    bool IsRegistered(std::string_view typeName) const { return Find(typeName) != nullptr; }
    // The type name a name stands for: the target of an alias, else the name itself; empty
    // when not registered.
    std::string Resolve(std::string_view typeName) const;
    // A new object of the class, or null (unknown name, or a class not built yet).
    std::unique_ptr<IRender> Create(std::string_view typeName) const;
    // As Create, but a registered class that is not built yet gives a stand-in that keeps
    // the object's stored bytes and writes them back unchanged. Null for unknown names.
    std::unique_ptr<IRender> CreateForLoad(std::string_view typeName) const;

    const std::vector<Entry>& GetEntries() const { return m_entries; }
    const std::string& GetClassList() const { return m_strClassList; }

private:
    void AddToClassList(std::string_view typeName, bool listed);

    std::vector<Entry> m_entries;
    std::string m_strClassList;
};

// Registers the engine's render-object classes (all 34 type names, in order) into the
// process-wide registry, replacing what it held. Start-up calls it.
void YOXRegisterRenderClasses();
// Registers them into registry.
void YOXRegisterRenderClasses(CYOXRenderRegistry& registry);

// Creator of class T.
template <class T>
std::unique_ptr<IRender> YOXCreateRenderOf() {
    return std::make_unique<T>();
}
