/*
 * Connects the settings library's change notifications to the window controller.
 * registerChangeCallbacks records the listener and passes it as the context of four library
 * registrations. Each callback forwards only when its context is still the recorded listener, and
 * it forwards with sending off. unregisterChangeCallbacks clears the record, so callbacks that
 * arrive later find no match and do nothing.
 */
#include "Setup/binding/change_callbacks.h"

#include "Setup/binding/wrappers.h"

namespace luma::setup {

namespace {

// The listener registered now; null before start-up and after quit.
OutputChangeListener *registeredListener = nullptr;

OutputChangeListener *listenerOf(void *context) {
  OutputChangeListener *listener = static_cast<OutputChangeListener *>(context);
  // Matching against registeredListener, not trusting the context alone, means that once it is
  // null every context is rejected, including one the library still holds for the MIDI callbacks.
  return listener != nullptr && listener == registeredListener ? listener : nullptr;
}

// Passed as doCommand, so setOutput changes only the model and sends nothing back to the
// controller.
constexpr bool kDontSend = false;

}  // namespace

// The library's channel is used directly as the output number, which the listener takes as a USB
// send channel 0-4.
void InputAudioChangedCallback(uint32_t channel, uint32_t index, void *context) {
  if (OutputChangeListener *listener = listenerOf(context))
    listener->setOutput(channel, index, kDontSend);
}

void BoostLevelChangedCallback(uint32_t index, void *context) {
  if (OutputChangeListener *listener = listenerOf(context))
    listener->setOutput(kOutputLevelOutput, index, kDontSend);
}

void MidiChannelChangedCallback(uint32_t index, void *context) {
  if (OutputChangeListener *listener = listenerOf(context))
    listener->setOutput(kMidiChannelOutput, index, kDontSend);
}

// Its arguments are ignored, so a MIDI key mode change forwards nothing.
void MidiKeyModeChangedCallback(uint32_t /*index*/, void * /*context*/) {}

void registerChangeCallbacks(OutputChangeListener *listener) {
  // This is set before the registrations, so a notification delivered while they run already finds
  // a match.
  registeredListener = listener;
  void *context = static_cast<void *>(listener);
  VLT_RegisterInputAudioChangedCallback(kSetupProductId, InputAudioChangedCallback, context);
  VLT_RegisterBoostLevelChangedCallback(kSetupProductId, BoostLevelChangedCallback, context);
  VLT_RegisterMidiChannelChangedCallback(kSetupProductId, MidiChannelChangedCallback, context);
  VLT_RegisterMidiKeyModeChangedCallback(kSetupProductId, MidiKeyModeChangedCallback, context);
}

void unregisterChangeCallbacks() {
  VLT_UnregisterInputAudioChangedCallback(kSetupProductId);
  VLT_UnregisterBoostLevelChangedCallback(kSetupProductId);
  // This is cleared after unregistering, and from here listenerOf returns null for every context.
  registeredListener = nullptr;
}

}  // namespace luma::setup
