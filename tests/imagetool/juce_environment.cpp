/*
 * Registers a global gtest environment that, before any test runs, points HOME and XDG_CONFIG_HOME
 * at a fresh temporary directory, selects an absent display and starts JUCE's GUI initialiser,
 * then after all tests shuts JUCE down and deletes that directory. temporaryHome hands tests that
 * directory, and findChild searches a component tree by name.
 */
#include "tests/imagetool/juce_environment.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/headless_display.h"

namespace luma::imagetool::test {
namespace {

// A function-local static, so SetUp, TearDown and temporaryHome all share one File.
juce::File &home() {
  static juce::File dir;
  return dir;
}

class JuceEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    home() = juce::File::createTempFile("imagetool-home");
    home().createDirectory();
    setenv("HOME", home().getFullPathName().toRawUTF8(), 1);
    setenv("XDG_CONFIG_HOME", home().getChildFile(".config").getFullPathName().toRawUTF8(), 1);
    luma::test::useAbsentDisplay();
    juce_ = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
  }
  void TearDown() override {
    // JUCE is shut down first, and only then is the temporary home removed.
    juce_.reset();
    home().deleteRecursively();
  }

 private:
  std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juce_;
};

[[maybe_unused]] testing::Environment *const environment =
    testing::AddGlobalTestEnvironment(new JuceEnvironment);

}  // namespace

juce::File temporaryHome() {
  return home();
}

// Depth-first search: each child is checked before its own descendants, so the first match in
// child order wins. Returns nullptr when no component below has the name.
juce::Component *findChild(juce::Component &parent, const juce::String &name) {
  for (auto *c : parent.getChildren()) {
    if (c->getName() == name) return c;
    if (auto *below = findChild(*c, name)) return below;
  }
  return nullptr;
}

}  // namespace luma::imagetool::test
