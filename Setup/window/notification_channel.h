// The session-bus signal that carries the package's notifications
// ("LUMA-K90 AutoSetup" among them); the settings library posts on it.
#pragma once

#include "platform/distributed_notifications.h"

namespace luma::setup {

inline constexpr platform::NotificationChannel kPackageNotificationChannel{
    "/com/veltronic/LUMAK90/Notification", "com.veltronic.LUMAK90.Notification", "Posted"};

}  // namespace luma::setup
