// The change notifications of the settings library: names, posting by the
// routing and output-level setters, and the process's observer that hands
// them to the registered callbacks.
#pragma once

#include <cstdint>
#include <string>

#include "platform/distributed_notifications.h"

namespace luma::framework {

using platform::UserInfo;

// The signal every notification of the package travels as.
inline constexpr platform::NotificationChannel kNotificationChannel{
    "/com/veltronic/LUMAK90/Notification", "com.veltronic.LUMAK90.Notification", "Posted"};

inline constexpr const char *kInputAudioChangeSuffix = " InputAudio Change";
inline constexpr const char *kBoostLevelChangeSuffix = " BoostLevel Change";
inline constexpr const char *kAutoSetupSuffix = " AutoSetup";

// "<model name><suffix>", e.g. "LUMA-K90 InputAudio Change".
std::string notificationName(const char *modelName, const char *suffix);

// Post "LUMA-K90 InputAudio Change" ("ProductID", "Channel", "Index") and
// "LUMA-K90 BoostLevel Change" ("ProductID", "Index"), and remember each as
// the last posted change of its kind.
void postInputAudioChange(uint32_t channel, uint32_t index);
void postBoostLevelChange(uint32_t index);

// The observer's handling of one received notification (what arrives from
// the bus goes through here).
void inputAudioChanged(const UserInfo &info);
void boostLevelChanged(const UserInfo &info);

}  // namespace luma::framework
