#include "services/CYOXServices.h"

#include "common/CYOXContext.h"
#include "services/CYOXTimerSystem.h"

CYOXServices::CYOXServices(CYOXContext& context) : m_context(context) {}

CYOXServices::~CYOXServices() {
    Stop();
    // The tick must not reach a freed service.
    m_context.GetServiceHooks().advanceTimers = nullptr;
    m_pTimers.reset();
}

CYOXTimerSystem& CYOXServices::GetTimerSystem() {
    if (!m_pTimers) {
        m_pTimers = std::make_unique<CYOXTimerSystem>(m_context);
        m_context.GetServiceHooks().advanceTimers = [timers = m_pTimers.get()](uint32_t elapsed) {
            timers->Tick(elapsed);
        };
    }
    return *m_pTimers;
}

void CYOXServices::Stop() {}
