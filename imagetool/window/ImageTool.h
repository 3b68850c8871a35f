// One running image tool: its logic, its link to the controller, its
// settings and its window, wired together. The application holds one; tests
// build one and drive its parts.
#pragma once

#include <memory>

#include "common/image_exchange/Command.h"
#include "common/image_hid/HidUtil.h"
#include "common/picture/PicturePreparer.h"
#include "imagetool/window/ControllerLink.h"
#include "imagetool/window/LastFileSettings.h"
#include "imagetool/window/MainComponent.h"
#include "imagetool/window/Panel.h"
#include "imagetool/window/ToolSession.h"

namespace luma::imagetool {

// The factor of the stepwise downscaling, for the preview and the
// controller's picture.
inline constexpr float kDownscaleStep = 0.7f;

struct ImageTool {
  explicit ImageTool(HidUtil::WatcherFactory watcherFactory = platform::makeHidDeviceWatcher)
      : link(command, std::move(watcherFactory)), window(session, panel, settings, preparer) {
    link.open(session);
  }

  std::shared_ptr<Command> command = std::make_shared<Command>(kDownscaleStep);
  Panel panel;
  ControllerLink link;
  ToolSession session{command, link, panel};
  LastFileSettings settings;
  PicturePreparer preparer{kDownscaleStep};
  MainComponent window;
};

}  // namespace luma::imagetool
