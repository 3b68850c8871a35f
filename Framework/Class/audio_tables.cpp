// The exported tables of the audio settings.
#include "Framework/Class/audio_tables.h"

extern "C" {

// routeText reaches these entries through _audioIndex2Text, so the 38 entries must keep their
// order. routeText(0, 0) reads entry 33, "CH1 Control Tone", and routeText(2, 0) reads entry 35,
// "MIX(REC OUT with MIC)". Each of the three rows picks 8 entries, so one source index names
// different texts per channel. Source 3 is "Post CH1 Fader" on channel 0, "Post CH2 Fader" on
// channel 1 and "CROSSFADER B" on channel 2.
const char *const _inputAudioRouteText[38] = {"CH1 Timecode PHONO",
                                              "CH1 Timecode CD/LINE",
                                              "CH1 Timecode DIGITAL",
                                              "CH1 Timecode LINE",
                                              "Post CH1 Fader",
                                              "CH2 Timecode PHONO",
                                              "CH2 Timecode CD/LINE",
                                              "CH2 Timecode DIGITAL",
                                              "CH2 Timecode LINE",
                                              "Post CH2 Fader",
                                              "CH3 Timecode PHONO",
                                              "CH3 Timecode CD/LINE",
                                              "CH3 Timecode DIGITAL",
                                              "CH3 Timecode LINE",
                                              "Post CH3 Fader",
                                              "CH4 Timecode PHONO",
                                              "CH4 Timecode CD/LINE",
                                              "CH4 Timecode DIGITAL",
                                              "CH4 Timecode LINE",
                                              "Post CH4 Fader",
                                              "CROSSFADER A",
                                              "CROSSFADER B",
                                              "MIC",
                                              "REC OUT",
                                              "CH1 Timecode CD",
                                              "CH2 Timecode CD",
                                              "MIC / AUX Post EQ",
                                              "CH1 Control Tone PHONO",
                                              "CH1 Control Tone LINE",
                                              "CH2 Control Tone PHONO",
                                              "CH2 Control Tone LINE",
                                              "AUX",
                                              "MIX(REC OUT)",
                                              "CH1 Control Tone",
                                              "CH2 Control Tone",
                                              "MIX(REC OUT with MIC)",
                                              "MIX(REC OUT without MIC)",
                                              "None"};

// Route text number of each (routing channel, source index).
const uint32_t _audioIndex2Text[3][8] = {{33, 35, 36, 4, 20, 21, 22, 31},
                                         {34, 35, 36, 9, 20, 21, 22, 31},
                                         {35, 36, 20, 21, 22, 31, 4, 9}};

// Routing word of each (routing channel, source index).
const uint32_t _convTable_AudioRoute[3][8] = {
    {0x0103, 0x010A, 0x0115, 0x0111, 0x0107, 0x0108, 0x0109, 0x010D},
    {0x0203, 0x020A, 0x0215, 0x0212, 0x0207, 0x0208, 0x0209, 0x020D},
    {0x030A, 0x0315, 0x0307, 0x0308, 0x0309, 0x030D, 0x0311, 0x0312}};

// Index 3, "-19 dB", is the default level (kDefaultBoostLevel). choiceText hands these out for
// indexes 0 to 3.
const char *const _boostLevelText[4] = {"-5 dB", "-10 dB", "-15 dB", "-19 dB"};
// Runs the other way from the texts: index i sends 3 - i, which outputLevelWord multiplies by
// 0x100. So "-5 dB" sends 0x0300 and "-19 dB" sends 0x0000.
const uint32_t _convTable_OutputLevel[4] = {3, 2, 1, 0};

// Index n names MIDI channel n + 1: "CH 1" at 0 up to "CH 16" at 15.
const char *const _midiChannelText[16] = {"CH 1",  "CH 2",  "CH 3",  "CH 4",  "CH 5",  "CH 6",
                                          "CH 7",  "CH 8",  "CH 9",  "CH 10", "CH 11", "CH 12",
                                          "CH 13", "CH 14", "CH 15", "CH 16"};
// Two key modes: "Toggle" at index 0 and "Trigger" at 1.
const char *const _midiKeyModeText[2] = {"Toggle", "Trigger"};

}  // extern "C"
