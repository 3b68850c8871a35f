/*
 * LUMA-K90Setup: the settings library of the LUMA-K90 controller.
 *
 * Programs load libLUMA-K90Setup.so at run time and look every function up
 * by name (dlsym). All exports are plain C: integer arguments, result codes,
 * outputs through caller pointers. Nothing throws across this interface.
 *
 * Conventions
 *  - pid: the product identifier of the model, 20 (see VLT_GetProductId).
 *    Any other value makes a function answer VLT_RESULT_INVALID_ARGUMENT.
 *  - Results of VLT_ functions are VLTResult codes (100 ... 107 below).
 *    Transport functions pass USB status values (IOReturn) through.
 *  - Text outputs are `const char **` (UTF-8) and belong to the library:
 *    constant texts live as long as the library, texts read from files stay
 *    valid at least until the caller's next call into the library.
 *  - language arguments are accepted and ignored where a text is constant;
 *    99 means "the user's language".
 *  - A VLTDeviceInterfaceRef passed to a "Device" function stays the
 *    caller's: the library may open and close it during the call but never
 *    releases it. Null means "open controller 0 yourself" where allowed.
 */
#ifndef LUMA_K90_SETUP_H
#define LUMA_K90_SETUP_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VLT_EXPORT __attribute__((visibility("default")))

/* ------------------------------------------------------------------------
 * Result codes and status values
 * ---------------------------------------------------------------------- */

typedef uint32_t VLTResult;

#define VLT_PRODUCT_ID 20u

#define VLT_RESULT_SUCCESS 100u
#define VLT_RESULT_ROUTING_WARNING 101u /* routing sent, controller can't carry it */
#define VLT_RESULT_INVALID_ARGUMENT 102u
#define VLT_RESULT_CONNECTED 103u
#define VLT_RESULT_NOT_CONNECTED 104u
#define VLT_RESULT_EXCLUSIVE_ACCESS 106u /* held exclusively by another program */
#define VLT_RESULT_DEVICE_FAILED 107u    /* open or request failed */

/* USB status (same numeric values as luma::IOReturn). */
typedef uint32_t VLTIOReturn;
#define VLT_IO_SUCCESS 0u
#define VLT_IO_ERROR 0xE00002BCu
#define VLT_IO_EXCLUSIVE_ACCESS 0xE00002C5u

/* ------------------------------------------------------------------------
 * Device interface: a pointer to a pointer to a table of functions; every
 * function takes the reference itself first, e.g.
 *     (*dev)->DeviceRequest(dev, &request);
 * ---------------------------------------------------------------------- */

typedef struct VLTDevRequest {
  uint8_t bmRequestType;
  uint8_t bRequest;
  uint16_t wValue;
  uint16_t wIndex;
  uint16_t wLength;
  void *pData;
  uint32_t wLenDone; /* bytes transferred, filled by DeviceRequest */
} VLTDevRequest;

typedef struct VLTDeviceInterface VLTDeviceInterface;
typedef VLTDeviceInterface **VLTDeviceInterfaceRef;

struct VLTDeviceInterface {
  /* Claims the controller's settings interface; VLT_IO_EXCLUSIVE_ACCESS
   * when another program holds it. Requests work opened or not. */
  VLTIOReturn (*USBDeviceOpen)(VLTDeviceInterfaceRef self);
  VLTIOReturn (*USBDeviceClose)(VLTDeviceInterfaceRef self);
  /* One synchronous control transfer on the default pipe. */
  VLTIOReturn (*DeviceRequest)(VLTDeviceInterfaceRef self, VLTDevRequest *req);
  VLTIOReturn (*GetDeviceClass)(VLTDeviceInterfaceRef self, uint8_t *out);
  VLTIOReturn (*GetDeviceSubClass)(VLTDeviceInterfaceRef self, uint8_t *out);
  VLTIOReturn (*GetDeviceVendor)(VLTDeviceInterfaceRef self, uint16_t *out);
  VLTIOReturn (*GetDeviceProduct)(VLTDeviceInterfaceRef self, uint16_t *out);
  VLTIOReturn (*GetLocationID)(VLTDeviceInterfaceRef self, uint32_t *out);
  VLTIOReturn (*GetDeviceReleaseNumber)(VLTDeviceInterfaceRef self, uint16_t *out); /* bcdDevice */
  /* Manufacturer, product and serial-number string descriptor indexes. */
  VLTIOReturn (*GetStringIndexes)(VLTDeviceInterfaceRef self, uint8_t *manufacturer,
                                  uint8_t *product, uint8_t *serial);
  /* Drops one reference; the last one frees the interface. Returns the
   * references left. */
  uint32_t (*Release)(VLTDeviceInterfaceRef self);
};

/* Record through which the library opens a controller by itself. */
typedef struct USBPipes {
  VLTDeviceInterfaceRef device; /* null when nothing is open */
  uint32_t productId;           /* set to 20 before opening */
} USBPipes;

/* ------------------------------------------------------------------------
 * USB transport
 * ---------------------------------------------------------------------- */

/* Number of connected controllers; 0 for a pid other than 20. */
VLT_EXPORT uint32_t CheckUSBAudio(uint32_t pid);
/* Finds the index-th controller (0-based) and stores its (unopened)
 * interface in pipes->device. 0 on success, VLT_IO_ERROR otherwise. */
VLT_EXPORT VLTIOReturn open_pipes(USBPipes *pipes, uint32_t index);
VLT_EXPORT VLTIOReturn openUSB(USBPipes *pipes, uint32_t index);
VLT_EXPORT void closeUSB(USBPipes *pipes);
/* Opens a caller's device; 0 for a null reference. */
VLT_EXPORT VLTIOReturn open_device(VLTDeviceInterfaceRef device);
VLT_EXPORT void close_device(VLTDeviceInterfaceRef device);
/* One vendor request; *length is wLength on entry and the number of bytes
 * transferred on return. */
VLT_EXPORT VLTIOReturn DeviceRequest(VLTDeviceInterfaceRef device, uint8_t bmRequestType,
                                     uint8_t bRequest, uint16_t wValue, uint16_t wIndex, void *data,
                                     uint16_t *length);
VLT_EXPORT VLTIOReturn GetLocationID(VLTDeviceInterfaceRef device, uint32_t *locationId);

/* Application-side device table variables (not used by the library). */
#define VLT_DEVICE_TABLE_SIZE 128
VLT_EXPORT extern VLTDeviceInterfaceRef usbDeviceRef[VLT_DEVICE_TABLE_SIZE];
VLT_EXPORT extern int32_t numOfDevices;
VLT_EXPORT extern int32_t newNumOfDevices;

/* Debug level: 1 logs setting writes, 2 also status reads, 255 also every
 * open and close of the controller. */
VLT_EXPORT extern uint32_t _debugLevel;

/* ------------------------------------------------------------------------
 * Vendor requests. Writes: bmRequestType 0x40, bRequest 3, wLength 0.
 * Reads: bmRequestType 0xC0, bRequest 0. The caller has the device open
 * (or uses an unopened library-enumerated one) and holds the settings lock.
 * ---------------------------------------------------------------------- */

VLT_EXPORT VLTIOReturn SetMixerOutputSetting(VLTDeviceInterfaceRef d, uint16_t v);      /* 0xC002 */
VLT_EXPORT VLTIOReturn SetUSBOutputLevelSetting(VLTDeviceInterfaceRef d, uint16_t v);   /* 0xC003 */
VLT_EXPORT VLTIOReturn SetMidiChannelSetting(VLTDeviceInterfaceRef d, uint16_t v);      /* 0xC004 */
VLT_EXPORT VLTIOReturn SetMidiKeyModeSetting(VLTDeviceInterfaceRef d, uint16_t v);      /* 0xC005 */
VLT_EXPORT VLTIOReturn SetFXBANKFILTERModeSetting(VLTDeviceInterfaceRef d, uint16_t v); /* 0xC20D */
VLT_EXPORT VLTIOReturn SetFXBANKBFXModeSetting(VLTDeviceInterfaceRef d, uint16_t v);    /* 0xC20E */
VLT_EXPORT VLTIOReturn SetFXBANKBFXTAILSetting(VLTDeviceInterfaceRef d, uint16_t v);    /* 0xC210 */
VLT_EXPORT VLTIOReturn SetCROSSFADERCUTLAGSetting(VLTDeviceInterfaceRef d, uint16_t v); /* 0xC211 */
VLT_EXPORT VLTIOReturn Set4BEATLOOPBUTTONTYPESetting(VLTDeviceInterfaceRef d,
                                                     uint16_t v);                       /* 0xC212 */
VLT_EXPORT VLTIOReturn SetFADERSTARTSetting(VLTDeviceInterfaceRef d, uint16_t v);       /* 0xC213 */
VLT_EXPORT VLTIOReturn SetPADModeSetting(VLTDeviceInterfaceRef d, uint16_t v);          /* 0xC214 */
VLT_EXPORT VLTIOReturn SetCROSSFADERFADESetting(VLTDeviceInterfaceRef d, uint16_t v);   /* 0xC215 */
VLT_EXPORT VLTIOReturn SetControlToneSignalLevel(VLTDeviceInterfaceRef d, uint16_t v);  /* 0xC21E */
VLT_EXPORT VLTIOReturn SetBfxQ5Mode(VLTDeviceInterfaceRef d, uint16_t v);               /* 0xC21F */
VLT_EXPORT VLTIOReturn Set4BeatLoopButtonLength(VLTDeviceInterfaceRef d, uint16_t v);   /* 0xC223 */
VLT_EXPORT VLTIOReturn SetTimeModeSetting(VLTDeviceInterfaceRef d, uint16_t v);         /* 0xC226 */
VLT_EXPORT VLTIOReturn SetHotCueCntDwnSetting(VLTDeviceInterfaceRef d, uint16_t v);     /* 0xC227 */
VLT_EXPORT VLTIOReturn SetRpmButtonMode(VLTDeviceInterfaceRef d, uint16_t v);           /* 0xC22D */
VLT_EXPORT VLTIOReturn SetSlowSpeedStabilizerMode(VLTDeviceInterfaceRef d, uint16_t v); /* 0xC22E */

/* Reads: *length is the number of bytes asked for on entry and the number
 * that arrived on return; bytes beyond it are left as they were. */
VLT_EXPORT VLTIOReturn GetFirmwareVersionNumber(VLTDeviceInterfaceRef d, void *buf,
                                                uint16_t *length); /* 0xC001 */
VLT_EXPORT VLTIOReturn GetSeratoActiveInfo(VLTDeviceInterfaceRef d, void *buf,
                                           uint16_t *length); /* 0xC004 */
VLT_EXPORT VLTIOReturn GetPortInfo(VLTDeviceInterfaceRef d, void *buf,
                                   uint16_t *length); /* 0xC006 */
VLT_EXPORT VLTIOReturn GetBEATFXStatus(VLTDeviceInterfaceRef d, uint16_t wValue, void *buf,
                                       uint16_t *length); /* 0xC005 */
/* Two reads of 0xC002 (wValue 1, then 2); buf[1] and buf[2] receive the
 * input selector positions of mixer channels 1 and 2; buf[0] untouched. */
VLT_EXPORT VLTIOReturn GetInputSelectorInfo(VLTDeviceInterfaceRef d, uint8_t *buf);

/* ------------------------------------------------------------------------
 * Lifecycle, identity, versions
 * ---------------------------------------------------------------------- */

VLT_EXPORT VLTResult VLT_InitializeFramework(void);
VLT_EXPORT VLTResult VLT_DeinitializeFramework(void);
VLT_EXPORT VLTResult VLT_SetFrameworkDebugLevel(uint32_t pid, uint32_t level);
VLT_EXPORT VLTResult VLT_GetFrameworkDebugLevel(uint32_t pid, uint32_t *level);
VLT_EXPORT VLTResult VLT_GetProductId(const char *modelName, uint32_t *pid);
VLT_EXPORT VLTResult VLT_IsUSBConnection(uint32_t pid); /* 103 or 104 */
VLT_EXPORT VLTResult VLT_GetPortInfo(uint32_t pid, uint32_t *port);
VLT_EXPORT VLTResult VLT_GetPortInfoDevice(uint32_t pid, VLTDeviceInterfaceRef device,
                                           uint32_t *port);
/* info[0] port, info[1] 0xFFFFFFFF, info[2]/info[3] input selector
 * positions of mixer channels 1 and 2. device may be null. */
VLT_EXPORT VLTResult VLT_GetDeviceInfoDevice(uint32_t pid, VLTDeviceInterfaceRef device,
                                             uint32_t info[4]);
VLT_EXPORT VLTResult VLT_GetFirmwareVersionIndex(uint32_t pid, uint32_t *version);
VLT_EXPORT VLTResult VLT_GetPkgVersionText(uint32_t pid, const char **text);
VLT_EXPORT VLTResult VLT_GetDriverVersionText(uint32_t pid, const char **text);
VLT_EXPORT VLTResult VLT_GetUtilityVersionText(uint32_t pid, const char **text);
VLT_EXPORT VLTResult VLT_GetLibraryVersionText(uint32_t pid, const char **text);

/* ------------------------------------------------------------------------
 * Audio routing, output level, control tone, mixer status, MIDI
 * ---------------------------------------------------------------------- */

VLT_EXPORT VLTResult VLT_GetNumOfInputAudioIndex(uint32_t pid, uint32_t channel, uint32_t *count);
VLT_EXPORT VLTResult VLT_GetUSBInputAudioText(uint32_t pid, uint32_t channel, uint32_t index,
                                              uint32_t language, const char **text);
VLT_EXPORT VLTResult VLT_SetUSBInputAudio(uint32_t pid, uint32_t channel, uint32_t index);
VLT_EXPORT VLTResult VLT_SetUSBInputAudioDirect(uint32_t pid, uint32_t channel, uint32_t second,
                                                uint32_t code);
VLT_EXPORT VLTResult VLT_SetCurrentUSBInputAudio(uint32_t pid, uint32_t channel);
VLT_EXPORT VLTResult VLT_GetCurrentUSBInputAudioIndex(uint32_t pid, uint32_t channel,
                                                      uint32_t *index);
VLT_EXPORT VLTResult VLT_GetWarningTextForSetUSBAudioInput(uint32_t pid, uint32_t channel,
                                                           uint32_t result, uint32_t language,
                                                           const char **text, uint32_t warning);
VLT_EXPORT VLTResult VLT_GetNumOfBoostLevelIndex(uint32_t pid, uint32_t *count);
VLT_EXPORT VLTResult VLT_GetBoostLevelText(uint32_t pid, uint32_t index, uint32_t language,
                                           const char **text);
VLT_EXPORT VLTResult VLT_SetBoostLevelIndex(uint32_t pid, uint32_t index);
VLT_EXPORT VLTResult VLT_SetCurrentBoostLevelIndex(uint32_t pid);
VLT_EXPORT VLTResult VLT_GetCurrentBoostLevelIndex(uint32_t pid, uint32_t *index);
VLT_EXPORT VLTResult VLT_SetControlToneSignalLevel(uint32_t pid, uint32_t channel, uint32_t level);
VLT_EXPORT VLTResult VLT_GetCurrentControlToneSignalLevel(uint32_t pid, uint32_t channel,
                                                          uint32_t *level);
VLT_EXPORT VLTResult VLT_GetMixerInputSelectorStatus(uint32_t pid, uint32_t channel,
                                                     uint32_t *position);
VLT_EXPORT VLTResult VLT_GetInputSelectorStatusDevice(uint32_t pid, VLTDeviceInterfaceRef device,
                                                      uint32_t channel, uint32_t *position);
VLT_EXPORT VLTResult VLT_GetMixerSeratoActiveStatus(uint32_t pid, uint32_t *active);
VLT_EXPORT VLTResult VLT_GetSeratoActiveStatusDevice(uint32_t pid, VLTDeviceInterfaceRef device,
                                                     uint32_t *active);
/* Not supported by this model: always 102. */
VLT_EXPORT VLTResult VLT_GetNumOfMidiChannelIndex(uint32_t pid, uint32_t *count);
VLT_EXPORT VLTResult VLT_GetMidiChannelText(uint32_t pid, uint32_t index, uint32_t language,
                                            const char **text);
VLT_EXPORT VLTResult VLT_SetMidiChannelIndex(uint32_t pid, uint32_t index);
VLT_EXPORT VLTResult VLT_GetCurrentMidiChannelIndex(uint32_t pid, uint32_t *index);
VLT_EXPORT VLTResult VLT_SetCurrentMidiChannelIndex(uint32_t pid);
VLT_EXPORT VLTResult VLT_GetNumOfMidiKeyModeIndex(uint32_t pid, uint32_t *count);
VLT_EXPORT VLTResult VLT_GetMidiKeyModeText(uint32_t pid, uint32_t index, uint32_t language,
                                            const char **text);
VLT_EXPORT VLTResult VLT_SetMidiKeyModeIndex(uint32_t pid, uint32_t index);
VLT_EXPORT VLTResult VLT_GetCurrentMidiKeyModeIndex(uint32_t pid, uint32_t *index);
VLT_EXPORT VLTResult VLT_SetCurrentMidiKeyModeIndex(uint32_t pid);

VLT_EXPORT extern const char *const _inputAudioRouteText[38];
VLT_EXPORT extern const uint32_t _audioIndex2Text[3][8];
VLT_EXPORT extern const uint32_t _convTable_AudioRoute[3][8];
VLT_EXPORT extern const char *const _boostLevelText[4];
VLT_EXPORT extern const uint32_t _convTable_OutputLevel[4];
VLT_EXPORT extern const char *const _midiChannelText[16];
VLT_EXPORT extern const char *const _midiKeyModeText[2];

/* ------------------------------------------------------------------------
 * Effect banks (bank 0 A, 1 B, 2 temporary; slot 0-5; item 0 type,
 * 1 beat, 2 parameter, 3 depth). send != 0: also send to the device (or to
 * controller 0 when device is null); the file is written in every case.
 * ---------------------------------------------------------------------- */

#define VLT_FX_STATUS_SIZE 38

VLT_EXPORT VLTResult VLT_GetNumOfFXBANKFILTERModeIndex(uint32_t pid, uint32_t *count);
VLT_EXPORT VLTResult VLT_GetFXBANKFILTERModeText(uint32_t pid, uint32_t type, uint32_t language,
                                                 const char **text);
VLT_EXPORT VLTResult VLT_SetFXBANKFILTERModeIndex(uint32_t pid, VLTDeviceInterfaceRef device,
                                                  uint32_t bank, uint32_t type, uint32_t parameter,
                                                  uint32_t send);
VLT_EXPORT VLTResult VLT_GetFXBANKFILTERModeIndex(uint32_t pid, uint32_t bank, uint32_t *type,
                                                  uint32_t *parameter);
VLT_EXPORT VLTResult VLT_GetNumOfFXBANKBEATEFFECTModeIndex(uint32_t pid, uint32_t slot,
                                                           uint32_t *count);
VLT_EXPORT VLTResult VLT_GetFXBANKBEATEFFECTModeText(uint32_t pid, uint32_t slot, uint32_t index,
                                                     uint32_t language, const char **text);
VLT_EXPORT VLTResult VLT_SetFXBANKBFXModeIndex(uint32_t pid, VLTDeviceInterfaceRef device,
                                               uint32_t bank, uint32_t slot, uint32_t item,
                                               uint32_t value, uint32_t send);
VLT_EXPORT VLTResult VLT_SetFXBANKBFXModeIndexAll(uint32_t pid, VLTDeviceInterfaceRef device,
                                                  uint32_t bank, uint32_t slot, uint32_t effect,
                                                  uint32_t beat, uint32_t parameter, uint32_t depth,
                                                  uint32_t send);
VLT_EXPORT VLTResult VLT_GetFXBANKBFXModeIndex(uint32_t pid, uint32_t bank, uint32_t slot,
                                               uint32_t item, uint32_t *value);
VLT_EXPORT VLTResult VLT_SetFXBANKBFXTAILIndex(uint32_t pid, VLTDeviceInterfaceRef device,
                                               uint32_t bank, uint32_t slot, uint32_t smoothing,
                                               uint32_t send);
VLT_EXPORT VLTResult VLT_GetFXBANKBFXTAILIndex(uint32_t pid, uint32_t bank, uint32_t slot,
                                               uint32_t *smoothing);
/* Sending: the result is the USB status of the write (0 on success). */
VLT_EXPORT VLTResult VLT_SetFxBankBFXQ5Mode(uint32_t pid, VLTDeviceInterfaceRef device,
                                            uint32_t bank, uint32_t slot, uint32_t mode,
                                            uint32_t send);
VLT_EXPORT VLTResult VLT_GetCurrentFxBankBFXQ5Mode(uint32_t pid, uint32_t bank, uint32_t slot,
                                                   uint32_t *mode);
/* Reads and decodes the 38-byte effect status record of a bank. */
VLT_EXPORT VLTResult VLT_GetFXBankBFXStatus(uint32_t pid, VLTDeviceInterfaceRef device,
                                            uint32_t bank, uint8_t record[VLT_FX_STATUS_SIZE]);

VLT_EXPORT extern const uint32_t _convTable_FxBank[3];
VLT_EXPORT extern const char *const _fxBankKey[5];
VLT_EXPORT extern const char *const _filterTypeText[5];
VLT_EXPORT extern const uint32_t _convTable_FilterType[5];
VLT_EXPORT extern const uint32_t _convTable_FilterParam[9];
VLT_EXPORT extern const char *const _fxTypeText[28];
VLT_EXPORT extern const uint32_t _convTable_FxType[28];
VLT_EXPORT extern const uint32_t _fxIndex2Index[22];
VLT_EXPORT extern const uint32_t _fxIndex2Index2[6][3];
VLT_EXPORT extern const uint32_t _convTable_FxSubParam[9];
VLT_EXPORT extern const char *const _fxItemKeyText[4];
VLT_EXPORT extern const uint32_t _beatFxDefaultParam[6][4];

/* ------------------------------------------------------------------------
 * Deck and performance settings
 * ---------------------------------------------------------------------- */

VLT_EXPORT VLTResult VLT_Set4BEATLOOPBUTTONTypeIndex(uint32_t pid, uint32_t index);
VLT_EXPORT VLTResult VLT_Get4BEATLOOPBUTTONTypeIndex(uint32_t pid, uint32_t *index);
VLT_EXPORT VLTResult VLT_Set4BeatLoopButtonLengthIndex(uint32_t pid, uint32_t index);
VLT_EXPORT VLTResult VLT_GetCurrent4BeatLoopButtonLengthIndex(uint32_t pid, uint32_t *index);
VLT_EXPORT VLTResult VLT_SetPADModeIndex(uint32_t pid, uint32_t index);
VLT_EXPORT VLTResult VLT_GetPADModeIndex(uint32_t pid, uint32_t *index);
VLT_EXPORT VLTResult VLT_SetFaderStartModeIndex(uint32_t pid, uint32_t mode, uint32_t sync);
VLT_EXPORT VLTResult VLT_GetCurrentFaderStartModeIndex(uint32_t pid, uint32_t *mode,
                                                       uint32_t *sync);
VLT_EXPORT VLTResult VLT_SetCROSSFADERCUTLAGIndex(uint32_t pid, uint32_t index);
VLT_EXPORT VLTResult VLT_GetCROSSFADERCUTLAGIndex(uint32_t pid, uint32_t *index);
VLT_EXPORT VLTResult VLT_SetCROSSFADERCUTLAGModeIndex(uint32_t pid, uint32_t index);
VLT_EXPORT VLTResult VLT_GetCurrentCROSSFADERModeIndex(uint32_t pid, uint32_t *index);
VLT_EXPORT VLTResult VLT_GetCROSSFADERCUTLAGModeIndex(uint32_t pid, uint32_t *index);
VLT_EXPORT VLTResult VLT_SetTimeModeIndex(uint32_t pid, uint32_t index);
VLT_EXPORT VLTResult VLT_GetTimeModeIndex(uint32_t pid, uint32_t *index);
VLT_EXPORT VLTResult VLT_SetHotCueCntDwnIndex(uint32_t pid, uint32_t index);
VLT_EXPORT VLTResult VLT_GetHotCueCntDwnIndex(uint32_t pid, uint32_t *index);
VLT_EXPORT VLTResult VLT_SetRpmButtonModeIndex(uint32_t pid, uint32_t index);
VLT_EXPORT VLTResult VLT_GetRpmButtonModeIndex(uint32_t pid, uint32_t *index);
VLT_EXPORT VLTResult VLT_SetSlowSpeedStabilizerModeIndex(uint32_t pid, uint32_t index);
VLT_EXPORT VLTResult VLT_GetSlowSpeedStabilizerModeIndex(uint32_t pid, uint32_t *index);
VLT_EXPORT VLTResult VLT_GetNumOfFaderStartModeIndex(uint32_t pid, uint32_t *count);
VLT_EXPORT VLTResult VLT_GetFaderStartModeText(uint32_t pid, uint32_t mode, uint32_t language,
                                               const char **text);
VLT_EXPORT VLTResult VLT_GetNumOfCROSSFADERModeIndex(uint32_t pid, uint32_t *count);
VLT_EXPORT VLTResult VLT_GetCROSSFADERModeText(uint32_t pid, uint32_t index, uint32_t language,
                                               const char **text);

#define VLT_UTILITY_SETTING_COUNT 31
VLT_EXPORT extern const uint32_t _convTable_LoopLength[8];
VLT_EXPORT extern const char *const _faderStartModeText[3];
VLT_EXPORT extern const char *const _crossFaderModeText[4];
VLT_EXPORT extern const uint32_t _convTable_CrossFaderFade[4];
/* 31 keys followed by a null entry; the last five start with a %@ bank
 * prefix placeholder. */
VLT_EXPORT extern const char *const _deviceUtilitySettingKey[VLT_UTILITY_SETTING_COUNT + 1];
VLT_EXPORT extern const uint32_t deviceUtilitySettingDefault[VLT_UTILITY_SETTING_COUNT];
/* Filled with 0xFF by VLT_InitializeFramework; read by nothing else. */
VLT_EXPORT extern uint8_t _deviceSetting[VLT_UTILITY_SETTING_COUNT];
VLT_EXPORT extern uint8_t _micEcho[3];
VLT_EXPORT extern uint8_t _smoothEcho[12];

/* ------------------------------------------------------------------------
 * Settings file and change notifications
 * ---------------------------------------------------------------------- */

/* $HOME/Library/Preferences/com.veltronic.LUMA-K90autosetup.plist */
VLT_EXPORT const char *getConfigPath(void);
/* Home-relative format of the settings file path (%@ = model name). */
VLT_EXPORT extern const char *const kConfigPathBase;

typedef void (*VLTInputAudioChangedCallback)(uint32_t channel, uint32_t index, void *context);
typedef void (*VLTLevelChangedCallback)(uint32_t index, void *context);

VLT_EXPORT VLTResult VLT_RegisterInputAudioChangedCallback(uint32_t pid,
                                                           VLTInputAudioChangedCallback callback,
                                                           void *context);
VLT_EXPORT VLTResult VLT_UnregisterInputAudioChangedCallback(uint32_t pid);
VLT_EXPORT VLTResult VLT_RegisterBoostLevelChangedCallback(uint32_t pid,
                                                           VLTLevelChangedCallback callback,
                                                           void *context);
VLT_EXPORT VLTResult VLT_UnregisterBoostLevelChangedCallback(uint32_t pid);
/* Not supported by this model: always 102. */
VLT_EXPORT VLTResult VLT_RegisterMidiChannelChangedCallback(uint32_t pid,
                                                            VLTLevelChangedCallback callback,
                                                            void *context);
VLT_EXPORT VLTResult VLT_UnregisterMidiChannelChangedCallback(uint32_t pid);
VLT_EXPORT VLTResult VLT_RegisterMidiKeyModeChangedCallback(uint32_t pid,
                                                            VLTLevelChangedCallback callback,
                                                            void *context);
VLT_EXPORT VLTResult VLT_UnregisterMidiKeyModeChangedCallback(uint32_t pid);

/* Linux: change notifications arrive on a session-bus connection. A
 * process that registered callbacks polls this fd (-1 when there is no
 * bus or no registration yet) for input and then calls
 * VLT_DispatchNotifications, which runs the callbacks on its thread and
 * returns how many notifications it handled (-1 without a bus). */
VLT_EXPORT int VLT_GetNotificationFd(void);
VLT_EXPORT int VLT_DispatchNotifications(void);

/* Linux: the "%@ AutoSetup" notification (%@ = the program's Device Name)
 * that the auto-setup tool posts after opening the setup utility, and that
 * the setup utility observes. It carries no values. Posting answers 100,
 * also when there is no session bus (then nothing is sent); 102 for a null
 * name. The callback runs inside VLT_DispatchNotifications like the change
 * callbacks; unregistering stops it (100). */
typedef void (*VLTAutoSetupCallback)(void *context);
VLT_EXPORT VLTResult VLT_PostAutoSetupNotification(const char *deviceName);
VLT_EXPORT VLTResult VLT_RegisterAutoSetupCallback(const char *deviceName,
                                                   VLTAutoSetupCallback callback, void *context);
VLT_EXPORT VLTResult VLT_UnregisterAutoSetupCallback(const char *deviceName);

#define VLT_CALLBACK_TABLE_SIZE 21
VLT_EXPORT extern void *_VLTFunc; /* the process's notification observer */
VLT_EXPORT extern VLTInputAudioChangedCallback
    InputAudioChangedCallbackFunc[VLT_CALLBACK_TABLE_SIZE];
VLT_EXPORT extern void *InputAudioChangedContext[VLT_CALLBACK_TABLE_SIZE];
VLT_EXPORT extern VLTLevelChangedCallback BoostLevelChangedCallbackFunc[VLT_CALLBACK_TABLE_SIZE];
VLT_EXPORT extern void *BoostLevelChangedContext[VLT_CALLBACK_TABLE_SIZE];
VLT_EXPORT extern VLTLevelChangedCallback MidiChannelChangedCallbackFunc[VLT_CALLBACK_TABLE_SIZE];
VLT_EXPORT extern void *MidiChannelChangedContext[VLT_CALLBACK_TABLE_SIZE];
VLT_EXPORT extern VLTLevelChangedCallback MidiKeyModeChangedCallbackFunc[VLT_CALLBACK_TABLE_SIZE];
VLT_EXPORT extern void *MidiKeyModeChangedContext[VLT_CALLBACK_TABLE_SIZE];
/* userInfo of the last posted change of each kind (opaque; read by
 * nothing in the package). */
VLT_EXPORT extern void *inputAudioInfo;
VLT_EXPORT extern void *boostLevelInfo;
VLT_EXPORT extern void *midiChannelInfo;
VLT_EXPORT extern void *midiKeyModeInfo;

#ifdef __cplusplus
}
#endif

#endif /* LUMA_K90_SETUP_H */
