# Session services of the agent and the auto-setup tool: console user and
# own session (sd-login), power events (logind on the system bus), XDG
# autostart entries, the running-process list and the clock.
add_library(luma_platform_session STATIC
  console_session.cpp
  power_events.cpp
  autostart.cpp
  running_processes.cpp
  clock.cpp
  folders.cpp
)
target_include_directories(luma_platform_session PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
target_link_libraries(luma_platform_session PUBLIC luma_platform PkgConfig::SYSTEMD)
