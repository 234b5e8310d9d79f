#include "render/CYOXRenderRegistry.h"

#include "render/CYOXStoredRender.h"
#include "render/IRender.h"

CYOXRenderRegistry& CYOXRenderRegistry::Get() {
    static CYOXRenderRegistry* registry = [] {
        auto* r = new CYOXRenderRegistry();  // kept for the life of the program
        YOXRegisterRenderClasses(*r);
        return r;
    }();
    return *registry;
}

void CYOXRenderRegistry::AddToClassList(std::string_view typeName, bool listed) {
    // Runs after push_back, so a size of 1 means this is the first entry. Registering unlisted
    // "A", then unlisted "B", gives "A|".
    if (m_entries.size() == 1 || listed) {
        m_strClassList += typeName;
        m_strClassList += '|';
    }
}

void CYOXRenderRegistry::Register(std::string_view typeName, Creator creator, bool listed) {
    m_entries.push_back({std::string(typeName), creator, listed, {}});
    AddToClassList(typeName, listed);
}

void CYOXRenderRegistry::RegisterAlias(std::string_view typeName, std::string_view target,
                                       bool listed) {
    m_entries.push_back({std::string(typeName), nullptr, listed, std::string(target)});
    AddToClassList(typeName, listed);
}

bool CYOXRenderRegistry::SetCreator(std::string_view typeName, Creator creator) {
    for (Entry& e : m_entries) {
        if (e.typeName != typeName) continue;
        // An alias never takes a creator; Create uses its target's.
        if (!e.aliasOf.empty()) return false;
        e.creator = creator;
        return true;
    }
    return false;
}

void CYOXRenderRegistry::Clear() {
    m_entries.clear();
    m_strClassList.clear();
}

const CYOXRenderRegistry::Entry* CYOXRenderRegistry::Find(std::string_view typeName) const {
    for (const Entry& e : m_entries)
        if (e.typeName == typeName) return &e;
    return nullptr;
}

std::string CYOXRenderRegistry::Resolve(std::string_view typeName) const {
    const Entry* e = Find(typeName);
    if (!e) return {};
    return e->aliasOf.empty() ? e->typeName : e->aliasOf;
}

std::unique_ptr<IRender> CYOXRenderRegistry::Create(std::string_view typeName) const {
    const Entry* e = Find(typeName);
    // Only one step is followed: an alias of an alias reaches an entry with a null creator, so the
    // result is null.
    if (e && !e->aliasOf.empty()) e = Find(e->aliasOf);
    if (!e || !e->creator) return nullptr;
    return e->creator();
}

std::unique_ptr<IRender> CYOXRenderRegistry::CreateForLoad(std::string_view typeName) const {
    // Null here means unknown or not built; Resolve tells them apart, since it is empty only for
    // an unknown name.
    if (std::unique_ptr<IRender> ro = Create(typeName)) return ro;
    const std::string target = Resolve(typeName);
    if (target.empty()) return nullptr;
    return std::make_unique<CYOXStoredRender>(target);
}
