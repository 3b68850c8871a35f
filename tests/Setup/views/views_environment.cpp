// JUCE's message manager for the view tests; they need no display.
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "tests/support/headless_display.h"

namespace {

class JuceEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    luma::test::useAbsentDisplay();
    juce_ = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
  }
  void TearDown() override { juce_.reset(); }

 private:
  std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juce_;
};

[[maybe_unused]] testing::Environment *const environment =
    testing::AddGlobalTestEnvironment(new JuceEnvironment);

}  // namespace
