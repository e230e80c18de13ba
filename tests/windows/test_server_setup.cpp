// Registers the test server that the build made with the system's registration tool, as the
// program would register dm.dll; the seam and engine tests then create it as dm.dmsoft.

#include "autobuy/platform.h"
#include "registration.h"
#include "test_server_contract.h"
#include "wine_test_support.h"

#include <gtest/gtest.h>

namespace {

TEST(TestServerSetup, TheSystemsToolRegistersTheBuiltServerAsDmDmsoft)
{
    removeRegistration();
    const std::filesystem::path server = testProgramDirectory() / testServerFileName;
    const Platform platform = createPlatform({});

    platform.host->runRegistrationTool(server);

    EXPECT_EQ(registeredServerFile(), server.wstring());
    EXPECT_NO_THROW(platform.host->create("dm.dmsoft"));
}

} // namespace
