#pragma once
// CYOXPackageState: the name of the current package ("Default" at first) and the
// one that was current before the last change. Held by the engine context and
// shared with its file system.

#include <string>
#include <string_view>

class CYOXPackageState {
public:
    const std::string& GetCurrent() const { return m_current; }
    const std::string& GetPrevious() const { return m_previous; }
    // Stores name as current; returns the previous name.
    std::string SetCurrent(std::string_view name) {
        m_previous = m_current;
        m_current = std::string(name);
        return m_previous;
    }

private:
    std::string m_current = "Default";
    std::string m_previous;
};
