// Start and end, debug level, product identification and connection state.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "Framework/include/LUMA-K90Setup.h"
#include "protocol/usb_identity.h"

extern "C" {

// Read by the decoders; any value other than 0 turns on their error logs.
uint32_t _debugLevel = 0;
uint8_t _deviceSetting[VLT_UTILITY_SETTING_COUNT] = {};
uint8_t _micEcho[3] = {};
uint8_t _smoothEcho[12] = {};

VLTResult VLT_InitializeFramework(void) {
  // Every byte of the three caches starts as 0xFF rather than 0.
  std::memset(_deviceSetting, 0xFF, sizeof _deviceSetting);
  std::memset(_micEcho, 0xFF, sizeof _micEcho);
  std::memset(_smoothEcho, 0xFF, sizeof _smoothEcho);
  return VLT_RESULT_SUCCESS;
}

VLTResult VLT_DeinitializeFramework(void) {
  return VLT_RESULT_SUCCESS;
}

// The first argument is ignored, and any level is accepted.
VLTResult VLT_SetFrameworkDebugLevel(uint32_t, uint32_t level) {
  _debugLevel = level;
  return VLT_RESULT_SUCCESS;
}

VLTResult VLT_GetFrameworkDebugLevel(uint32_t, uint32_t *level) {
  if (level == nullptr) return VLT_RESULT_INVALID_ARGUMENT;
  *level = _debugLevel;
  return VLT_RESULT_SUCCESS;
}

VLTResult VLT_GetProductId(const char *modelName, uint32_t *pid) {
  if (modelName == nullptr || pid == nullptr) return VLT_RESULT_INVALID_ARGUMENT;
  std::string upper(modelName);
  // Upper-cases the given name and looks for kDeviceName anywhere in it, so surrounding text still
  // matches; kDeviceName itself is compared as written.
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return std::toupper(c); });
  if (upper.find(luma::protocol::kDeviceName) == std::string::npos) {
    return VLT_RESULT_INVALID_ARGUMENT;
  }
  *pid = VLT_PRODUCT_ID;
  return VLT_RESULT_SUCCESS;
}

VLTResult VLT_IsUSBConnection(uint32_t pid) {
  // Any CheckUSBAudio result above zero counts as connected; zero or less does not.
  return CheckUSBAudio(pid) > 0 ? VLT_RESULT_CONNECTED : VLT_RESULT_NOT_CONNECTED;
}

}  // extern "C"
