/*
 * Keeps name-to-function registrations in a map searched by string view, and runs them against the
 * caller's buffer or a shared one.
 */
#include "services/CYOXSystemAPITable.h"

#include <utility>

bool CYOXSystemAPITable::Register(std::string_view name, Function function) {
    return m_functions.try_emplace(std::string(name), std::move(function)).second;
}

bool CYOXSystemAPITable::Find(std::string_view name) const {
    return m_functions.find(name) != m_functions.end();
}

std::string* CYOXSystemAPITable::Call(std::string_view name, std::string_view argument,
                                      std::string* buffer) {
    auto it = m_functions.find(name);
    if (it == m_functions.end()) return nullptr;
    if (!buffer) {
        m_shared.clear();
        buffer = &m_shared;
    }
    // A copy, so the function may register further names while it runs.
    Function function = it->second;
    // An empty function is allowed; it leaves the buffer as it is, and the buffer is still
    // returned.
    if (function) function(argument, *buffer);
    return buffer;
}
