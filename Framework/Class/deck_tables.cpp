// The exported tables of the deck and performance settings.
#include "Framework/Class/deck_tables.h"

extern "C" {

// Loop length index → device word (index 7 is accepted and sends 0).
const uint32_t _convTable_LoopLength[8] = {0x0700, 0x0800, 0x0A00, 0x0B00,
                                           0x0C00, 0x0D00, 0x0E00, 0x0000};

const char *const _faderStartModeText[3] = {"OFF", "CUE", "HOT CUE"};

const char *const _crossFaderModeText[4] = {"SHARP", "NONE", "SMALL", "LARGE"};
const uint32_t _convTable_CrossFaderFade[4] = {0x0300, 0x0000, 0x0100, 0x0200};

// Utility settings of the model family, for the applications; nothing in
// the library reads them.
const char *const _deviceUtilitySettingKey[VLT_UTILITY_SETTING_COUNT + 1] = {
    "CRFaderCutLag",
    "CRFaderSmoothing",
    "utility_CRFaderThru",
    "LoopButtonMode",
    "LoopLength",
    "PADMode",
    "utility_CursorMove",
    "FaderStartMode",
    "FaderStartSync",
    "utility_TransitionButton",
    "utility_FXInformation",
    "utility_NeedleSearch",
    "utility_TouchWaveform",
    "utility_BeatMatchingDisplay",
    "utility_BeatSync",
    "utility_PADModeDisplay",
    "utility_HotCueCountDown",
    "utility_AppStatusDisplay",
    "utility_BrowseLines",
    "utility_BrowseFontSize",
    "utility_AutoTransition",
    "utility_MicToMasterRec",
    "ControlTonLevel1",
    "ControlTonLevel2",
    "utility_EqIso1",
    "utility_EqIso2",
    "%@_MicEcho_Beat",
    "%@_SmoothEcho_Timing",
    "%@_SmoothEcho_Level",
    "%@_SmoothEcho_Beat",
    "%@_SmoothEcho_Invalid",
    nullptr};
const uint32_t deviceUtilitySettingDefault[VLT_UTILITY_SETTING_COUNT] = {
    7, 1, 0, 0, 13, 0, 0, 0, 0, 65535, 1, 1,  0,   1, 1, 1,
    0, 0, 1, 1, 1,  1, 3, 3, 0, 0,     6, 63, 127, 7, 0};

}  // extern "C"
