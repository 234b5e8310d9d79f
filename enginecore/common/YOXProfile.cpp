/*
 * Times a scope on the context clock and traces the result on destruction when IsProfile is set. A
 * section with no context does nothing.
 */
#include "common/YOXProfile.h"

#include "common/CYOXContext.h"
#include "services/DebugTrace.h"
#include "services/YOXCoreCfg.h"

CYOXProfileSection::CYOXProfileSection(const char* name)
    : CYOXProfileSection(name, CYOXContext::GetCurrent()) {}

CYOXProfileSection::CYOXProfileSection(const char* name, CYOXContext* context)
    : m_pName(name), m_pContext(context) {
    if (m_pContext) m_nStart = m_pContext->GetClock().Now();
}

CYOXProfileSection::~CYOXProfileSection() {
    if (!m_pContext) return;
    YOXCoreCfg* cfg = m_pContext->FindCfg();
    if (!cfg || !cfg->GetBool("IsProfile", cfg->RefSlot(eRef_IsProfile))) return;
    const uint32_t elapsed = m_pContext->GetClock().Now() - m_nStart;
    // Zero-length sections are not traced. The unsigned subtraction still gives the right
    // difference when the clock wraps.
    if (elapsed != 0) DebugTrace("Profile [%s][%s]:%d", m_pName, "End", static_cast<int>(elapsed));
}
