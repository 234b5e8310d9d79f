#include "script/bind_service_helpers.h"

#include <cstdio>

#include "script/YOXCoreBindings.h"
#include "script/YOXServiceBindings.h"

namespace svctest {

void ServiceFixture::SetUp() {
    HostFixture::SetUp();
    ASSERT_NE(host, nullptr);
    // As the engine opens them: the core bindings, then those of the services.
    ASSERT_TRUE(host->OpenModule(yox::OpenCoreBindings)) << host->GetLastError();
    ASSERT_TRUE(host->OpenModule(yox::OpenServiceBindings)) << host->GetLastError();
}

std::string ServiceFixture::Quote(const std::string& bytes) {
    std::string out = "\"";
    for (unsigned char c : bytes) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\%u", c);
        out += escaped;
    }
    return out + "\"";
}

}  // namespace svctest
