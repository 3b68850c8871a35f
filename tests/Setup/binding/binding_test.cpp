// The setup utility's binding layer against recording stand-ins of the
// settings library installed as the framework bundle under a temporary
// package root.
#include <gtest/gtest.h>
#include <poll.h>

#include <filesystem>
#include <fstream>
#include <tuple>

#include "Setup/binding/change_callbacks.h"
#include "Setup/binding/init_binding.h"
#include "Setup/binding/wrappers.h"
#include "common/fx_catalogue/fx_bank_calls.h"
#include "tests/Setup/binding/fake_library.h"
#include "tests/support/captured_log.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"

namespace luma::setup {
namespace {

using testing::FakeCall;
using testing::FakeLibraryState;

// The handle is compared only by value; kDeviceArg is the same address as the 64-bit number the
// recorder stores for each call's arguments, and kNullArg is a null handle.
VLTDeviceInterfaceRef const kDevice = reinterpret_cast<VLTDeviceInterfaceRef>(0x5000);
constexpr uint64_t kDeviceArg = 0x5000;
constexpr uint64_t kNullArg = 0;

// Calls a wrapper with zero or null for every argument after the product
// identifier and the device handle.
template <auto Pointer, typename... Parameters>
VLTResult callWithZeros(detail::PlainCall<Pointer, VLTResult (*)(Parameters...)> wrapper) {
  // The parameter pack is deduced from the wrapper's function-pointer type, and each
  // `Parameters{}` value-initializes to zero or null, so every plain wrapper can be called without
  // a hand-written argument list.
  return wrapper(Parameters{}...);
}
template <template <auto, typename> class Kind, auto Pointer, typename... Rest>
VLTResult callWithDevice(
    Kind<Pointer, VLTResult (*)(uint32_t, VLTDeviceInterfaceRef, Rest...)> wrapper,
    VLTDeviceInterfaceRef device) {
  // Fixes the product identifier to kSetupProductId and the handle to `device`, zeroing whatever
  // follows, for wrappers that take one library function.
  return wrapper(kSetupProductId, device, Rest{}...);
}
template <auto DevicePointer, auto PlainPointer, typename... Rest>
VLTResult callWithDevice(
    detail::DeviceOrPlainCall<DevicePointer, PlainPointer,
                              VLTResult (*)(uint32_t, VLTDeviceInterfaceRef, Rest...)>
        wrapper,
    VLTDeviceInterfaceRef device) {
  // The same call for wrappers that carry both a device and a plain library function; overload
  // resolution picks it by the two pointer parameters.
  return wrapper(kSetupProductId, device, Rest{}...);
}

class BindingTest : public ::testing::Test {
 protected:
  // `root_` must be built before `env_` reads its path; the destructor installs an empty set of
  // library functions so no binding outlives the test.
  BindingTest() : root_(), env_("LUMA_K90_ROOT", root_.path()) {}
  ~BindingTest() override { installLibraryFunctions({}); }

  // Installs `library` as the framework bundle's executable and binds it.
  FakeLibraryState *bindFake(const char *library) {
    installBundle(library);
    EXPECT_TRUE(bindSettingsLibrary());
    return fakeState();
  }

  void installBundle(const char *library) {
    // The bundle's Info.plist names the executable "LUMA-K90Setup", and the library is copied
    // under that name; copy_file fails if the target exists, so each test installs one bundle.
    const std::string bundle = root_.path() + common::kFrameworkPath;
    std::filesystem::create_directories(bundle + "/Resources");
    std::ofstream(bundle + "/Resources/Info.plist")
        << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleExecutable</key>"
           "<string>LUMA-K90Setup</string></dict></plist>";
    std::filesystem::copy_file(library, bundle + "/LUMA-K90Setup");
  }

  // Looks up the recorder's state accessor in the installed bundle through its own LibraryBinding;
  // a library without that export gives null, which the tests assert against.
  FakeLibraryState *fakeState() {
    testing::FakeStateAccess *access = nullptr;
    common::LibraryBinding library;
    library.bind(testing::kFakeStateAccessName, access);
    return access != nullptr ? access() : nullptr;
  }

  // The address the bundle's library exports for `name`, or null.
  void *exported(const char *name) {
    // Binds `name` on its own, apart from the setup's bound table, so the address it gives can be
    // compared with what bindSettingsLibrary stored.
    void (*function)() = nullptr;
    common::LibraryBinding library;
    library.bind(name, function);
    return reinterpret_cast<void *>(function);
  }

  luma::test::TempFolder root_;
  luma::test::ScopedEnv env_;
};

TEST_F(BindingTest, EveryExportIsBoundIntoItsOwnPointerAndInitializedOnce) {
  FakeLibraryState *fake = bindFake(LUMA_FAKE_COMPLETE);
  ASSERT_NE(fake, nullptr);
  const LibraryFunctions &bound = boundFunctions();
#define LUMA_EXPECT_BOUND(exportName, pointer)                             \
  EXPECT_NE(reinterpret_cast<void *>(bound.pointer), nullptr) << #pointer; \
  EXPECT_EQ(reinterpret_cast<void *>(bound.pointer), exported(#exportName)) << #pointer;
  // The two export lists expand into one pair of checks per entry: bound, and bound to exactly
  // that export rather than another with a similar name.
  LUMA_SETUP_BOUND_EXPORTS(LUMA_EXPECT_BOUND)
  LUMA_SETUP_NOTIFICATION_EXPORTS(LUMA_EXPECT_BOUND)
#undef LUMA_EXPECT_BOUND
  // Binding itself calls nothing but the initialization, once.
  EXPECT_EQ(fake->callNames(), std::vector<std::string>{"VLT_InitializeFramework"});
}

TEST_F(BindingTest, StartUpBindsOnceWhateverItIsAskedAgain) {
  installBundle(LUMA_FAKE_COMPLETE);
  // The second call must not bind again: the initialization export is recorded once.
  EXPECT_TRUE(InitZMXSetup());
  EXPECT_TRUE(InitZMXSetup());
  FakeLibraryState *fake = fakeState();
  ASSERT_NE(fake, nullptr);
  EXPECT_EQ(fake->callsNamed("VLT_InitializeFramework").size(), 1u);
  EXPECT_NE(boundFunctions().SetUSBInputAudio, nullptr);
}

// Every wrapper answers 102 whether the bundle is missing or exports none
// of the names; only a missing bundle makes the binding answer false.
TEST_F(BindingTest, WithoutFunctionsEveryWrapperAnswers102) {
  struct Case {
    const char *library;  // null: no bundle at all
    bool bound;
  };
  // A missing bundle makes binding fail and logs one line; a bundle whose library exports nothing
  // still binds, yet both leave every function unset.
  for (const Case &c : {Case{nullptr, false}, Case{LUMA_FAKE_EMPTY_LIBRARY, true}}) {
    SCOPED_TRACE(c.library != nullptr ? "empty bundle" : "no bundle");
    if (c.library != nullptr) {
      installBundle(c.library);
      EXPECT_EQ(bindSettingsLibrary(), c.bound);
    } else {
      // A fresh empty root is pointed to only inside this block, so the outer root, where the
      // later case installs its bundle, is untouched.
      luma::test::TempFolder emptyRoot;
      luma::test::ScopedEnv env("LUMA_K90_ROOT", emptyRoot.path());
      luma::test::CapturedLog log;
      EXPECT_EQ(bindSettingsLibrary(), c.bound);
      EXPECT_EQ(log.lines.size(), 1u);
    }
#define LUMA_EXPECT_102(wrapperName, pointer) \
  EXPECT_EQ(callWithZeros(wrapperName), VLT_RESULT_INVALID_ARGUMENT) << #wrapperName;
    LUMA_SETUP_PLAIN_WRAPPERS(LUMA_EXPECT_102)
#undef LUMA_EXPECT_102
    for (VLTDeviceInterfaceRef device : {kDevice, VLTDeviceInterfaceRef{}}) {
      EXPECT_EQ(callWithDevice(VLT_GetDeviceInfoDevice, device), 102u);
      EXPECT_EQ(callWithDevice(VLT_SetFXBANKFILTERModeIndex, device), 102u);
      EXPECT_EQ(callWithDevice(VLT_SetFXBANKBFXModeIndex, device), 102u);
      EXPECT_EQ(callWithDevice(VLT_SetFXBANKBFXModeIndexAll, device), 102u);
      EXPECT_EQ(callWithDevice(VLT_SetFXBANKBFXTAILIndex, device), 102u);
      EXPECT_EQ(callWithDevice(VLT_GetFXBankBFXStatus, device), 102u);
      EXPECT_EQ(callWithDevice(VLT_GetPortInfoDevice, device), 102u);
      EXPECT_EQ(callWithDevice(VLT_GetInputSelectorStatusDevice, device), 102u);
      EXPECT_EQ(callWithDevice(VLT_GetSeratoActiveStatusDevice, device), 102u);
      EXPECT_EQ(VLT_SetCurrentFxBankFilter(20, device, 0), 102u);
      EXPECT_EQ(VLT_SetCurrentFxBankBFX(20, device, 0, 0), 102u);
      EXPECT_EQ(VLT_SetCurrentFxBankBFXSmoothingMode(20, device, 0, 0), 102u);
      EXPECT_EQ(VLT_SetCurrentFxBankBFXQ5Mode(20, device, 0, 0), 102u);
    }
    EXPECT_EQ(VLT_SetFrameworkDebugLevel(20, 1), 102u);
    // A refused debug level leaves the setup's copy at 0.
    EXPECT_EQ(_debugLevelFrk, 0u);
    // Without a bound library there is no descriptor to watch and nothing to dispatch, so both
    // report -1.
    EXPECT_EQ(VLT_GetNotificationFd(), -1);
    EXPECT_EQ(VLT_DispatchNotifications(), -1);
    // The catalogue's bank calls were handed nothing either.
    EXPECT_EQ(fx::VLT_SetFxBankFx(20, kDevice, 0, 0, 0, 0, 1, true), 102u);
  }
}

// Each plain wrapper reaches its own export with the arguments unchanged.
TEST_F(BindingTest, PlainWrappersForwardToTheirExport) {
  FakeLibraryState *fake = bindFake(LUMA_FAKE_COMPLETE);
  ASSERT_NE(fake, nullptr);
  // This one wrapper reaches an export under another name; every other wrapper's export shares its
  // name.
  const std::map<std::string, std::string> renamed = {
      {"VLT_SetCROSSFADERModeIndex", "VLT_SetCROSSFADERCUTLAGModeIndex"}};
#define LUMA_EXPECT_FORWARDED(wrapperName, pointer)                                         \
  {                                                                                         \
    fake->calls.clear();                                                                    \
    EXPECT_EQ(callWithZeros(wrapperName), 100u) << #wrapperName;                            \
    const auto name = renamed.find(#wrapperName);                                           \
    EXPECT_EQ(fake->callNames(),                                                            \
              std::vector<std::string>{name != renamed.end() ? name->second                 \
                                                             : std::string(#wrapperName)}); \
  }
  LUMA_SETUP_PLAIN_WRAPPERS(LUMA_EXPECT_FORWARDED)
#undef LUMA_EXPECT_FORWARDED

  fake->calls.clear();
  // Queued answers are handed out in order per export; 101 and 0 come back unchanged, so the
  // wrapper does not rewrite results.
  fake->answer("VLT_SetUSBInputAudio", {101});
  EXPECT_EQ(VLT_SetUSBInputAudio(kSetupProductId, 1, 5), 101u);
  fake->answer("VLT_SetFxBankBFXQ5Mode", {0});
  // The send flag goes through as the whole number 256, not folded to 1, so the library decides
  // what it means.
  EXPECT_EQ(VLT_SetFxBankBFXQ5Mode(kSetupProductId, kDevice, 2, 3, 1, 256), 0u);
  ASSERT_EQ(fake->calls.size(), 2u);
  EXPECT_EQ(fake->calls[0].args, (std::vector<uint64_t>{20, 1, 5}));
  // The send flag is passed whole: 256 still asks for sending.
  EXPECT_EQ(fake->calls[1].args, (std::vector<uint64_t>{20, kDeviceArg, 2, 3, 1, 256}));
}

// The exclusive-access retry of every wrapper that has it.
TEST_F(BindingTest, ExclusiveAccessIsRetriedOnceWithoutTheHandle) {
  FakeLibraryState *fake = bindFake(LUMA_FAKE_COMPLETE);
  ASSERT_NE(fake, nullptr);
  struct Case {
    const char *what;
    VLTDeviceInterfaceRef device;
    std::initializer_list<uint32_t> answers;
    std::vector<uint64_t> handlesPassed;
    VLTResult result;
  };
  // Only 106 earns a second call, made with a null handle and the same other arguments, and that
  // call's answer is returned even if it is 106 again; with no handle in the first place 106 is
  // returned without retrying.
  const Case cases[] = {
      {"success", kDevice, {100}, {kDeviceArg}, 100},
      {"other failure", kDevice, {107}, {kDeviceArg}, 107},
      {"invalid argument", kDevice, {102}, {kDeviceArg}, 102},
      {"held, then success", kDevice, {106, 100}, {kDeviceArg, kNullArg}, 100},
      {"held, then failure", kDevice, {106, 107}, {kDeviceArg, kNullArg}, 107},
      {"held twice", kDevice, {106, 106}, {kDeviceArg, kNullArg}, 106},
      {"held without a handle", nullptr, {106}, {kNullArg}, 106},
  };
  struct Wrapper {
    const char *exportName;
    std::function<VLTResult(VLTDeviceInterfaceRef)> call;
  };
  const Wrapper wrappers[] = {
      {"VLT_GetDeviceInfoDevice",
       [](VLTDeviceInterfaceRef d) { return callWithDevice(VLT_GetDeviceInfoDevice, d); }},
      {"VLT_SetFXBANKFILTERModeIndex",
       [](VLTDeviceInterfaceRef d) { return callWithDevice(VLT_SetFXBANKFILTERModeIndex, d); }},
      {"VLT_SetFXBANKBFXModeIndex",
       [](VLTDeviceInterfaceRef d) { return callWithDevice(VLT_SetFXBANKBFXModeIndex, d); }},
      {"VLT_SetFXBANKBFXModeIndexAll",
       [](VLTDeviceInterfaceRef d) { return callWithDevice(VLT_SetFXBANKBFXModeIndexAll, d); }},
      {"VLT_SetFXBANKBFXTAILIndex",
       [](VLTDeviceInterfaceRef d) { return callWithDevice(VLT_SetFXBANKBFXTAILIndex, d); }},
      {"VLT_GetFXBankBFXStatus",
       [](VLTDeviceInterfaceRef d) { return callWithDevice(VLT_GetFXBankBFXStatus, d); }},
  };
  for (const Wrapper &wrapper : wrappers) {
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(wrapper.exportName) + ": " + c.what);
      fake->calls.clear();
      fake->answers.clear();
      fake->answer(wrapper.exportName, c.answers);
      EXPECT_EQ(wrapper.call(c.device), c.result);
      std::vector<uint64_t> handles;
      for (const FakeCall &call : fake->calls) {
        EXPECT_EQ(call.name, wrapper.exportName);
        // Argument 1 is the handle; collecting it per call shows the handle of the first call and
        // then null on the retry.
        handles.push_back(call.args.at(1));
        // Everything but the handle is passed again unchanged.
        std::vector<uint64_t> others = call.args;
        // With the handle removed, every call's arguments must equal the first call's, so the
        // retry changes nothing but the handle.
        others.erase(others.begin() + 1);
        std::vector<uint64_t> firstOthers = fake->calls[0].args;
        firstOthers.erase(firstOthers.begin() + 1);
        EXPECT_EQ(others, firstOthers);
      }
      EXPECT_EQ(handles, c.handlesPassed);
    }
  }
  // The set functions' send flag reaches the library whole.
  fake->calls.clear();
  VLT_SetFXBANKBFXTAILIndex(kSetupProductId, kDevice, 1, 4, 2, 256);
  EXPECT_EQ(fake->calls.at(0).args, (std::vector<uint64_t>{20, kDeviceArg, 1, 4, 2, 256}));
}

// The device variants of three reads and their plain fallbacks.
TEST_F(BindingTest, DeviceReadsFallBackToThePlainVariant) {
  FakeLibraryState *fake = bindFake(LUMA_FAKE_COMPLETE);
  ASSERT_NE(fake, nullptr);
  struct Case {
    const char *what;
    VLTDeviceInterfaceRef device;
    std::initializer_list<uint32_t> deviceAnswers;
    std::initializer_list<uint32_t> plainAnswers;
    bool devicePart;
    bool plainPart;
    VLTResult result;
  };
  // A null handle goes straight to the plain read; a device answer other than 106 is final; 106
  // hands over to the plain read, whose answer is returned.
  const Case cases[] = {
      {"no handle", nullptr, {}, {104}, false, true, 104},
      {"device answers", kDevice, {100}, {}, true, false, 100},
      {"device fails", kDevice, {107}, {}, true, false, 107},
      {"device held", kDevice, {106}, {107}, true, true, 107},
  };
  struct Pair {
    const char *deviceExport;
    const char *plainExport;
    std::function<VLTResult(VLTDeviceInterfaceRef)> call;
  };
  const Pair pairs[] = {
      {"VLT_GetPortInfoDevice", "VLT_GetPortInfo",
       [](VLTDeviceInterfaceRef d) { return callWithDevice(VLT_GetPortInfoDevice, d); }},
      {"VLT_GetInputSelectorStatusDevice", "VLT_GetMixerInputSelectorStatus",
       [](VLTDeviceInterfaceRef d) { return callWithDevice(VLT_GetInputSelectorStatusDevice, d); }},
      {"VLT_GetSeratoActiveStatusDevice", "VLT_GetMixerSeratoActiveStatus",
       [](VLTDeviceInterfaceRef d) { return callWithDevice(VLT_GetSeratoActiveStatusDevice, d); }},
  };
  for (const Pair &pair : pairs) {
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(pair.deviceExport) + ": " + c.what);
      fake->calls.clear();
      fake->answers.clear();
      fake->answer(pair.deviceExport, c.deviceAnswers);
      fake->answer(pair.plainExport, c.plainAnswers);
      EXPECT_EQ(pair.call(c.device), c.result);
      std::vector<std::string> expected;
      if (c.devicePart) expected.push_back(pair.deviceExport);
      if (c.plainPart) expected.push_back(pair.plainExport);
      EXPECT_EQ(fake->callNames(), expected);
    }
  }
  // The remaining arguments reach the plain variant unchanged.
  fake->calls.clear();
  fake->answer("VLT_GetInputSelectorStatusDevice", {106});
  uint32_t position = 0;
  // The plain variant gets only the product identifier and the channel ({20, 1}), and its output
  // value is what lands in `position`.
  VLT_GetInputSelectorStatusDevice(kSetupProductId, kDevice, 1, &position);
  ASSERT_EQ(fake->calls.size(), 2u);
  EXPECT_EQ(fake->calls[1].args, (std::vector<uint64_t>{20, 1}));
  EXPECT_EQ(position, fake->calls[1].outputs.at(0));
}

// A library lacking some names: the rest is bound; each step of a wrapper
// answers 102 for its own missing function.
TEST_F(BindingTest, MissingExportsAnswer102OnlyWhereNeeded) {
  FakeLibraryState *fake = bindFake(LUMA_FAKE_PARTIAL_LIBRARY);
  ASSERT_NE(fake, nullptr);
  const LibraryFunctions &bound = boundFunctions();
  // The partial library lacks these three exports; their slots stay null while the rest of the
  // table is bound.
  EXPECT_EQ(bound.GetUSBPortInfo, nullptr);
  EXPECT_EQ(bound.GetSeratoActiveStatusDevice, nullptr);
  EXPECT_EQ(bound.SetFXBANKBFXModeIndex, nullptr);
  EXPECT_NE(bound.GetUSBPortInfoDevice, nullptr);
  EXPECT_NE(bound.InitializeFramework, nullptr);
  fake->calls.clear();
  uint32_t value = 0;
  EXPECT_EQ(VLT_GetPortInfo(kSetupProductId, &value), 102u);
  // With no handle the plain read is needed and missing, so the answer is 102 and nothing is
  // recorded.
  EXPECT_EQ(VLT_GetPortInfoDevice(kSetupProductId, nullptr, &value), 102u);
  EXPECT_EQ(VLT_GetPortInfoDevice(kSetupProductId, kDevice, &value), 100u);
  fake->answer("VLT_GetPortInfoDevice", {106});
  // 106 from the device read would fall back to the missing plain read, so the answer becomes 102
  // after one recorded device call.
  EXPECT_EQ(VLT_GetPortInfoDevice(kSetupProductId, kDevice, &value), 102u);
  // A missing device variant is not replaced by the plain one.
  EXPECT_EQ(VLT_GetSeratoActiveStatusDevice(kSetupProductId, kDevice, &value), 102u);
  // A missing device export gives 102 without a call, while a null handle uses the plain read,
  // which this library has.
  EXPECT_EQ(VLT_GetSeratoActiveStatusDevice(kSetupProductId, nullptr, &value), 100u);
  // Sending a slot again needs the item writer: nothing is read without it.
  EXPECT_EQ(VLT_SetCurrentFxBankBFX(kSetupProductId, kDevice, 0, 1), 102u);
  EXPECT_EQ(fake->callNames(),
            (std::vector<std::string>{"VLT_GetPortInfoDevice", "VLT_GetPortInfoDevice",
                                      "VLT_GetMixerSeratoActiveStatus"}));
}

TEST_F(BindingTest, DebugCopyFollowsOnlyAnAcceptedLevel) {
  FakeLibraryState *fake = bindFake(LUMA_FAKE_COMPLETE);
  ASSERT_NE(fake, nullptr);
  _debugLevelFrk = 0;
  struct Step {
    uint32_t level;
    uint32_t answer;
    uint32_t copy;
    bool bankCallLogs;
  };
  // The setup's copy changes only when the library answers 100: refusing 1 leaves it 0, accepting
  // 255 sets it, refusing 0 keeps 255, accepting 0 clears it.
  const Step steps[] = {
      {1, 102, 0, false},  // refused: stays off
      {255, 100, 255, true},
      {0, 102, 255, true},  // refused: stays on
      {0, 100, 0, false},
  };
  for (const Step &step : steps) {
    SCOPED_TRACE("level " + std::to_string(step.level) + " answered " +
                 std::to_string(step.answer));
    fake->answer("VLT_SetFrameworkDebugLevel", {step.answer});
    EXPECT_EQ(VLT_SetFrameworkDebugLevel(kSetupProductId, step.level), step.answer);
    EXPECT_EQ(fake->calls.back().args, (std::vector<uint64_t>{20, step.level}));
    EXPECT_EQ(_debugLevelFrk, step.copy);
    // The catalogue's bank calls read the same copy.
    luma::test::CapturedLog log;
    fx::VLT_SetFxBankFx(kSetupProductId, kDevice, 0, 0, 1, 2, 3, true);
    // The catalogue's bank call logs exactly when the copy is nonzero, showing it reads the same
    // variable.
    EXPECT_EQ(!log.lines.empty(), step.bankCallLogs);
  }
}

// The catalogue gets the library's own writers: its retry on 106 is the
// only one, so a held controller is asked twice, not four times.
TEST_F(BindingTest, CatalogueRetriesThroughTheLibrarysOwnFunctions) {
  FakeLibraryState *fake = bindFake(LUMA_FAKE_COMPLETE);
  ASSERT_NE(fake, nullptr);
  fake->calls.clear();
  // Two 106 answers give two calls: the first with the handle, the retry with null; a wrapper
  // retrying as well would have made four.
  fake->answer("VLT_SetFXBANKBFXModeIndex", {106, 106});
  EXPECT_EQ(fx::VLT_SetFxBankFx(kSetupProductId, kDevice, 1, 0, 2, 3, 9, true), 106u);
  ASSERT_EQ(fake->calls.size(), 2u);
  // The fourth catalogue argument (0) is not passed on, and `true` arrives as 1.
  EXPECT_EQ(fake->calls[0].args, (std::vector<uint64_t>{20, kDeviceArg, 1, 2, 3, 9, 1}));
  EXPECT_EQ(fake->calls[1].args, (std::vector<uint64_t>{20, kNullArg, 1, 2, 3, 9, 1}));
  // Its "send again" goes through the wrapper's read and write.
  fake->calls.clear();
  EXPECT_EQ(fx::VLT_SetCurrentFxBankFxSmoothingMode(kSetupProductId, kDevice, 1, 0, 2), 100u);
  EXPECT_EQ(fake->callNames(),
            (std::vector<std::string>{"VLT_GetFXBANKBFXTAILIndex", "VLT_SetFXBANKBFXTAILIndex"}));
}

// Sending stored values again: what is read is written with sending on.
TEST_F(BindingTest, SendAgainWritesWhatItReads) {
  FakeLibraryState *fake = bindFake(LUMA_FAKE_COMPLETE);
  ASSERT_NE(fake, nullptr);

  fake->calls.clear();
  // A single 106 on the filter write makes three calls: the plain read with {20, 1} returning two
  // values, the write with the handle, and the retry with null, whose default answer 100 is
  // returned.
  fake->answer("VLT_SetFXBANKFILTERModeIndex", {106});
  EXPECT_EQ(VLT_SetCurrentFxBankFilter(kSetupProductId, kDevice, 1), 100u);
  ASSERT_EQ(fake->calls.size(), 3u);
  const std::vector<uint32_t> filter = fake->calls[0].outputs;
  ASSERT_EQ(filter.size(), 2u);
  EXPECT_EQ(fake->calls[0].args, (std::vector<uint64_t>{20, 1}));
  EXPECT_EQ(fake->calls[1].args,
            (std::vector<uint64_t>{20, kDeviceArg, 1, filter[0], filter[1], 1}));
  EXPECT_EQ(fake->calls[2].args, (std::vector<uint64_t>{20, kNullArg, 1, filter[0], filter[1], 1}));

  fake->calls.clear();
  EXPECT_EQ(VLT_SetCurrentFxBankBFX(kSetupProductId, kDevice, 2, 5), 100u);
  // A BFX slot is four items, each a read of {20, bank, slot, item} followed by a write of that
  // item's value with sending on, so eight calls.
  ASSERT_EQ(fake->calls.size(), 8u);
  for (uint32_t item = 0; item < 4; ++item) {
    const FakeCall &read = fake->calls[2 * item];
    const FakeCall &write = fake->calls[2 * item + 1];
    EXPECT_EQ(read.name, "VLT_GetFXBANKBFXModeIndex");
    EXPECT_EQ(read.args, (std::vector<uint64_t>{20, 2, 5, item}));
    EXPECT_EQ(write.name, "VLT_SetFXBANKBFXModeIndex");
    EXPECT_EQ(write.args,
              (std::vector<uint64_t>{20, kDeviceArg, 2, 5, item, read.outputs.at(0), 1}));
  }

  fake->calls.clear();
  fake->answer("VLT_SetFXBANKBFXTAILIndex", {106, 107});
  // The tail write is retried once with a null handle after 106, and the retry's 107 is the
  // result.
  EXPECT_EQ(VLT_SetCurrentFxBankBFXSmoothingMode(kSetupProductId, kDevice, 0, 3), 107u);
  ASSERT_EQ(fake->calls.size(), 3u);
  EXPECT_EQ(fake->calls[1].args,
            (std::vector<uint64_t>{20, kDeviceArg, 0, 3, fake->calls[0].outputs.at(0), 1}));
  EXPECT_EQ(fake->calls[2].args.at(1), kNullArg);

  // The Q5 mode is not retried; its write's answer comes back unchanged.
  for (const uint32_t answer : {106u, 0u}) {
    fake->calls.clear();
    fake->answer("VLT_SetFxBankBFXQ5Mode", {answer});
    EXPECT_EQ(VLT_SetCurrentFxBankBFXQ5Mode(kSetupProductId, kDevice, 1, 4), answer);
    ASSERT_EQ(fake->calls.size(), 2u);
    EXPECT_EQ(fake->calls[1].args,
              (std::vector<uint64_t>{20, kDeviceArg, 1, 4, fake->calls[0].outputs.at(0), 1}));
  }
}

// A slot is sent item by item and the first failing read or write ends it.
TEST_F(BindingTest, SendingASlotAgainStopsAtTheFirstFailure) {
  FakeLibraryState *fake = bindFake(LUMA_FAKE_COMPLETE);
  ASSERT_NE(fake, nullptr);
  struct Case {
    const char *what;
    std::initializer_list<uint32_t> readAnswers;
    std::initializer_list<uint32_t> writeAnswers;
    size_t calls;
    VLTResult result;
  };
  // Calls are reads and writes in turn, plus one extra write after 106: a third read failing makes
  // r,w,r,w,r = 5; held then sent makes r,w,w then three more read/write pairs = 9.
  const Case cases[] = {
      {"first read fails", {102}, {}, 1, 102},
      {"third read fails", {100, 100, 102}, {}, 5, 102},
      {"second write fails", {}, {100, 107}, 4, 107},
      {"held, then refused again", {}, {106, 106}, 3, 106},
      {"held, then sent", {}, {106, 100}, 9, 100},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    fake->calls.clear();
    fake->answers.clear();
    fake->answer("VLT_GetFXBANKBFXModeIndex", c.readAnswers);
    fake->answer("VLT_SetFXBANKBFXModeIndex", c.writeAnswers);
    EXPECT_EQ(VLT_SetCurrentFxBankBFX(kSetupProductId, kDevice, 0, 0), c.result);
    EXPECT_EQ(fake->calls.size(), c.calls);
  }
  // A failed filter read sends nothing.
  fake->calls.clear();
  // The filter value is read before anything is written, so a failed read ends the call with its
  // own answer.
  fake->answer("VLT_GetFXBANKFILTERModeIndex", {102});
  EXPECT_EQ(VLT_SetCurrentFxBankFilter(kSetupProductId, kDevice, 0), 102u);
  EXPECT_EQ(fake->callNames(), std::vector<std::string>{"VLT_GetFXBANKFILTERModeIndex"});
}

TEST(ControlToneTest, OnlyChoiceZeroOfTheFirstTwoChannels) {
  struct Case {
    uint32_t channel;
    uint32_t index;
    bool carriesTone;
  };
  // Only channels 0 and 1 with choice 0 carry the control tone; other channels or choices do not.
  for (const Case &c : {Case{0, 0, true}, Case{1, 0, true}, Case{2, 0, false}, Case{4, 0, false},
                        Case{0, 1, false}, Case{1, 7, false}}) {
    EXPECT_EQ(VLT_IsControlToneUSBInputAudioIndex(kSetupProductId, c.channel, c.index),
              c.carriesTone)
        << c.channel << "/" << c.index;
  }
}

// Records each output change as {output, value, doCommand as 1 or 0} so whole sequences can be
// compared.
class RecordingWindow : public OutputChangeListener {
 public:
  void setOutput(uint32_t output, uint32_t value, bool doCommand) override {
    changes.push_back({output, value, doCommand ? 1u : 0u});
  }
  std::vector<std::vector<uint32_t>> changes;
};

bool readable(int fd) {
  pollfd watched{fd, POLLIN, 0};
  // Waits at most one second for the descriptor to become readable, so a missing notification
  // fails the test instead of hanging.
  return poll(&watched, 1, 1000) == 1 && (watched.revents & POLLIN) != 0;
}

// The four callbacks are registered in order and reach the window through
// the library's descriptor; at quit two are unregistered and nothing
// reaches the window any more.
TEST_F(BindingTest, ChangeCallbacksReachTheWindowUntilQuit) {
  FakeLibraryState *fake = bindFake(LUMA_FAKE_COMPLETE);
  ASSERT_NE(fake, nullptr);
  RecordingWindow window;
  fake->calls.clear();
  registerChangeCallbacks(&window);
  EXPECT_EQ(
      fake->callNames(),
      (std::vector<std::string>{
          "VLT_RegisterInputAudioChangedCallback", "VLT_RegisterBoostLevelChangedCallback",
          "VLT_RegisterMidiChannelChangedCallback", "VLT_RegisterMidiKeyModeChangedCallback"}));
  // Each registration is made with the product identifier 20 only; the input-audio registration
  // also carries the window as its context.
  for (const FakeCall &call : fake->calls) EXPECT_EQ(call.args, std::vector<uint64_t>{20});
  EXPECT_EQ(fake->inputAudioContext, &window);

  const int fd = VLT_GetNotificationFd();
  ASSERT_GE(fd, 0);
  fake->post("InputAudio", 2, 7);
  fake->post("BoostLevel", 3);
  fake->post("MidiChannel", 4);
  fake->post("MidiKeyMode", 1);
  ASSERT_TRUE(readable(fd));
  // All four posted notifications are dispatched, but only three reach the window: input audio as
  // output 2, boost level as output 5, MIDI channel as output 6, each with doCommand off; the
  // key-mode one changes nothing.
  EXPECT_EQ(VLT_DispatchNotifications(), 4);
  EXPECT_EQ(window.changes, (std::vector<std::vector<uint32_t>>{{2, 7, 0}, {5, 3, 0}, {6, 4, 0}}));

  fake->calls.clear();
  // Quitting unregisters only the input-audio and boost-level callbacks, in that order.
  unregisterChangeCallbacks();
  EXPECT_EQ(fake->callNames(),
            (std::vector<std::string>{"VLT_UnregisterInputAudioChangedCallback",
                                      "VLT_UnregisterBoostLevelChangedCallback"}));
  // The library still holds the MIDI channel callback; it reaches nobody.
  window.changes.clear();
  fake->post("MidiChannel", 9);
  ASSERT_TRUE(readable(fd));
  // The library still delivers the MIDI channel notification, counted as dispatched, but it no
  // longer reaches the window.
  EXPECT_EQ(VLT_DispatchNotifications(), 1);
  EXPECT_TRUE(window.changes.empty());
}

}  // namespace
}  // namespace luma::setup
