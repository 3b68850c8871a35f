// JUCE's message manager for tests that need no display, and a temporary
// HOME so that settings files never touch the real one.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <stdexcept>

namespace luma::imagetool::test {

juce::File temporaryHome();

juce::Component *findChild(juce::Component &parent, const juce::String &name);

// The child component of that name and type anywhere below `parent`.
template <typename T>
T &childNamed(juce::Component &parent, const juce::String &name) {
  auto *found = dynamic_cast<T *>(findChild(parent, name));
  if (found == nullptr) throw std::out_of_range(name.toStdString());
  return *found;
}

}  // namespace luma::imagetool::test
