// The change callbacks the utility registers with the settings library.
// They run inside the library's notification dispatch (on the window's
// event loop) and only update the window's model: nothing is sent back to
// the controller.
#pragma once

#include <cstdint>

namespace luma::setup {

// What the callbacks reach: the window controller's routing setter.
class OutputChangeListener {
 public:
  virtual ~OutputChangeListener() = default;
  // `output` 0-4 a USB send channel, 5 the output level, 6 the MIDI channel.
  virtual void setOutput(uint32_t output, uint32_t value, bool doCommand) = 0;
};

inline constexpr uint32_t kOutputLevelOutput = 5;
inline constexpr uint32_t kMidiChannelOutput = 6;

// The context of each is the listener that was registered.
void InputAudioChangedCallback(uint32_t channel, uint32_t index, void *context);
void BoostLevelChangedCallback(uint32_t index, void *context);
void MidiChannelChangedCallback(uint32_t index, void *context);
void MidiKeyModeChangedCallback(uint32_t index, void *context);

// Registers the four callbacks in this order: input audio, output level,
// MIDI channel, MIDI key mode, each with `listener` as context. Results
// are ignored (the library takes only the first two).
void registerChangeCallbacks(OutputChangeListener *listener);

// At quit: unregisters the input-audio and output-level callbacks. From
// then on every callback, also one the library still holds, is ignored, so
// that none reaches a window that is going away.
void unregisterChangeCallbacks();

}  // namespace luma::setup
