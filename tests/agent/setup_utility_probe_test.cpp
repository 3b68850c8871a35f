// Which executables count as the running setup utility.
#include <gtest/gtest.h>

#include "agent/setup_utility_probe.h"
#include "tests/support/case_names.h"

namespace luma::agent {
namespace {

// The folder that holds the setup utility's own executable.
constexpr const char *kFolder =
    "/opt/luma-k90/Applications/Veltran/LUMA-K90/LUMA-K90 Setup.app/Contents/MacOS";

struct ProbeCase {
  std::string executable;
  bool isSetupUtility;
};

class SetupUtilityProbeTest : public ::testing::TestWithParam<ProbeCase> {};

// The rows expect true only for a file directly inside kFolder. A bundle nested in Resources gives
// false. So do a sibling folder sharing the prefix ("MacOS2"), a subfolder, and the empty path.
TEST_P(SetupUtilityProbeTest, OnlyTheBundlesOwnExecutableCounts) {
  EXPECT_EQ(isExecutableOfFolder(GetParam().executable, kFolder), GetParam().isSetupUtility);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SetupUtilityProbeTest,
    ::testing::Values(ProbeCase{std::string(kFolder) + "/LUMA-K90 Setup", true},
                      // The auto-setup tool inside the setup utility's resources.
                      ProbeCase{
                          "/opt/luma-k90/Applications/Veltran/LUMA-K90/LUMA-K90 Setup.app/Contents/"
                          "Resources/LUMA-K90 AutoSetup.app/Contents/MacOS/LUMA-K90 AutoSetup",
                          false},
                      ProbeCase{std::string(kFolder) + "2/LUMA-K90 Setup", false},
                      ProbeCase{std::string(kFolder) + "/sub/tool", false}, ProbeCase{"", false}),
    luma::test::CaseNumber());

}  // namespace
}  // namespace luma::agent
