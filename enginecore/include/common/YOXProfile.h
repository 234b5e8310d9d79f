#pragma once
// CYOXProfileSection: a timed section of engine work. When it ends and the current
// context's "IsProfile" is set, a line "Profile [name][End]:ms" goes to the debug text
// (only for sections that took at least a millisecond).

#include <cstdint>

class CYOXContext;

class CYOXProfileSection {
public:
    // name must outlive the section (a literal). Times the current context's clock, or
    // the given context's.
    explicit CYOXProfileSection(const char* name);
    CYOXProfileSection(const char* name, CYOXContext* context);
    ~CYOXProfileSection();
    CYOXProfileSection(const CYOXProfileSection&) = delete;
    CYOXProfileSection& operator=(const CYOXProfileSection&) = delete;

private:
    const char* m_pName;
    CYOXContext* m_pContext;
    uint32_t m_nStart = 0;
};
