// The content of the tool's window: the picture area that takes a dropped
// file, the Open button, the status line and the Transfer and Delete buttons,
// and the question before a delete. It shows the panel and the picture and
// forwards presses, drops and chosen files to the session.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "imagetool/picture/PicturePreparer.h"
#include "imagetool/window/BackgroundLoad.h"
#include "imagetool/window/DeleteAskWindow.h"
#include "imagetool/window/LastFileSettings.h"
#include "imagetool/window/Panel.h"
#include "imagetool/window/ToolSession.h"

namespace luma::imagetool {

class MainComponent : public juce::Component, public juce::FileDragAndDropTarget {
 public:
  MainComponent(ToolSession &session, Panel &panel, LastFileSettings &settings,
                PicturePreparer &preparer);
  ~MainComponent() override;

  void paint(juce::Graphics &g) override;
  void resized() override;

  bool isInterestedInFileDrag(const juce::StringArray &files) override;
  void filesDropped(const juce::StringArray &files, int x, int y) override;

  // Starts loading a picture file; once it is ready the window shows it, or
  // the reason it failed. The window keeps repainting meanwhile.
  void loadImageFile(const juce::File &file);
  bool loading() const { return load_.running(); }
  // A file named on the command line, taken like a dropped one.
  void openFromCommandLine(const juce::File &file);

 private:
  void buildWidgets();
  void showPanel();
  void openFile();
  void askDelete();
  void answerDelete(bool confirmed);
  void finishLoad(const PreparedPicture &prepared, const juce::String &fileName);
  void showPreview(const juce::Image &preview);
  void refreshLookAndFeel();

  ToolSession &session_;
  Panel &panel_;
  LastFileSettings &settings_;
  BackgroundLoad load_;

  juce::ImageComponent previewComponent_{"preview_image"};
  std::unique_ptr<juce::FileChooser> fileChooser_;
  DeleteAskWindow deleteAskWindow_;

  juce::Viewport imageView_{"image view"};
  juce::Label imageFrameLabel_{"image frame label"};
  juce::Label versionLabel_{"version label"};
  juce::Label copyrightLabel_{"copyright label"};
  juce::GroupComponent toHardwareGroup_{"to hardware group", "To Hardware"};
  juce::TextButton transferButton_{"transfer button"};
  juce::TextButton deleteButton_{"delete button"};
  juce::TextButton fileOpenButton_{"file open button"};
  juce::Label reportLabel_{"report label"};
  juce::Label connectionLabel_{"connection label"};
  juce::Label logoBackLabel_{"logo back label"};
  juce::ImageButton logoButton_{"logo"};
  // Shades the window while the delete question is open over it.
  struct Shade : juce::Component {
    void paint(juce::Graphics &g) override { g.fillAll(juce::Colour(0xA0000000)); }
  } shade_;
};

}  // namespace luma::imagetool
