// The built artwork: every picture the views name is there, read the way
// the utility reads it, with the size the window's geometry needs.
#include <gtest/gtest.h>

#include "Setup/resources/bundle_pictures.h"
#include "Setup/views/connect_view.h"

namespace luma::setup {
namespace {

// Sizes the geometry fixes; 0 where the size is the artwork's own choice.
struct Expected {
  const char *name;
  int width;
  int height;
};

constexpr Expected kPictures[] = {
    // Tab strip: 26 high; ends and joints fill the 22 pixels between the
    // 90-pixel bodies, which are stretched from one column.
    {"p32_tab_L_on", 22, 26},
    {"p32_tab_L_off", 22, 26},
    {"p32_tab_R_on", 22, 26},
    {"p32_tab_R_off", 22, 26},
    {"p32_tab_L-end_on", 22, 26},
    {"p32_tab_L-end_off", 22, 26},
    {"p32_tab_R-end_on", 22, 26},
    {"p32_tab_R-end_off", 22, 26},
    {"p32_tab_C_on", 0, 26},
    {"p32_tab_C_off", 0, 26},
    // The 28-pixel border of list and caution windows.
    {"p32_pldwn_shadow_LU", 28, 28},
    {"p32_pldwn_shadow_CU", 28, 28},
    {"p32_pldwn_shadow_RU", 28, 28},
    {"p32_pldwn_shadow_LC", 28, 28},
    {"p32_pldwn_shadow_RC", 28, 28},
    {"p32_pldwn_shadow_LD", 28, 28},
    {"p32_pldwn_shadow_CD", 28, 28},
    {"p32_pldwn_shadow_RD", 28, 28},
    // Check marks fill an 18-pixel list row from x 15 to the text at 36.
    {"p32_pldwn_check_normal.bmp", 18, 18},
    {"p32_pldwn_check_focus", 18, 18},
    {"p32_pulldown_arrow", 0, 0},
    {"P32_dotline", 4, 0},
    // Bank buttons: 25-pixel ends, a stretched centre.
    {"p32_button_normal_L", 25, 0},
    {"p32_button_normal_C", 0, 0},
    {"p32_button_normal_R", 25, 0},
    {"p32_button_on_L", 25, 0},
    {"p32_button_on_C", 0, 0},
    {"p32_button_on_R", 25, 0},
    {"p32_button_over_L", 25, 0},
    {"p32_button_over_C", 0, 0},
    {"p32_button_over_R", 25, 0},
    {"P32_radiobtn_on", 0, 0},
    {"P32_radiobtn_off", 0, 0},
    {"P32_radiobtn_dis", 0, 0},
    {"P32_radiobtn2_on", 0, 0},
    {"P32_radiobtn2_off", 0, 0},
    {"p32_slider_knob.png", 0, 0},
    // The flashing icon's 24 x 24 frame; the About page's icon left of the
    // title at x 98.
    {"p32_caution_connect", 24, 24},
    {"p32_tool-icon", 48, 48},
    // The caution window's sketch between x 28 and the text at 122.
    {"p32_swichsketch", 0, 0},
    {"p32_swichsketch2", 84, 64},
    // Routing pages.
    {"p32_connect_in", 0, 0},
    {"p32_connect_out", 0, 0},
    // The centre lines span the pages' rows, 32 pixels each: seven on the
    // Input page, five on the Output page.
    {"p32_centerline", 16, 7 * 32},
    {"p32_centerline_out", 16, 5 * 32},
    {"p32_mixer.png", 0, 0},
    {"p32_route_MIXER_In_gray", 0, 0},
    {"p32_route_MIXER_In_blue", 0, 0},
    {"p32_route_MIXER_out_gray", 0, 0},
    {"p32_route_MIXER_out_blue", 0, 0},
    {"p32_route_MIXER_In_light_gray", 0, 0},
    {"p32_route_MIXER_out_light_gray", 0, 0},
    {"p32_route_AI_in_gray", 0, 0},
    {"p32_route_AI_in_blue_cert", 0, 0},
    {"p32_route_AI_out_gray", 0, 0},
    {"p32_route_AI_out_blue_cert", 0, 0},
    {"p32_route_AI_in_blue_not_cert", 0, 0},
    {"p32_route_AI_out_gray_not_cert", 0, 0},
    {"p32_route_AI_out_blue_not_cert", 0, 0},
    {"p32_route_PC_in_gray", 0, 0},
    {"p32_route_PC_out_gray_cert", 0, 0},
    {"p32_route_PC_in_gray_disconnect", 0, 0},
    {"p32_route_PC_out_gray_not_cert", 0, 0},
    {"p32_route_PC_in_gray_not_cert", 0, 0},
    {"p32_route_PC_in_gray_cert", 0, 0},
};

// The frames of the mixer elements lie over the mixer picture.
constexpr const char *kMixerFrames[] = {"p32_frame_inputselector",
                                        "p32_frame_Control_Tone",
                                        "p32_frame_Control_Tone2",
                                        "p32_frame_MIX_REC_OUT",
                                        "p32_frame_TC4",
                                        "p32_frame_Post_CH1_Fader",
                                        "p32_frame_Post_CH2_Fader",
                                        "p32_frame_CH3FD",
                                        "p32_frame_CH4FD",
                                        "p32_frame_Cross_Fader_A",
                                        "p32_frame_Cross_Fader_B",
                                        "p32_frame_MIC",
                                        "p32_frame_AUX",
                                        "p32_frame_Input"};

// The window is about 600 x 800; no picture is larger.
constexpr int kWindowWidth = 600;
constexpr int kWindowHeight = 800;

const BundlePictures &built() {
  static const BundlePictures pictures(juce::File(LUMA_SETUP_BUILD_RESOURCES));
  return pictures;
}

TEST(ShippedPictures, EveryNamedPictureIsThereWithItsSize) {
  for (const Expected &expected : kPictures) {
    SCOPED_TRACE(expected.name);
    const juce::Image image = built().picture(expected.name);
    ASSERT_TRUE(image.isValid());
    if (expected.width != 0) {
      EXPECT_EQ(image.getWidth(), expected.width);
    }
    if (expected.height != 0) {
      EXPECT_EQ(image.getHeight(), expected.height);
    }
    EXPECT_LE(image.getWidth(), kWindowWidth);
    EXPECT_LE(image.getHeight(), kWindowHeight);
  }
}

TEST(ShippedPictures, MixerFramesHaveTheMixersSize) {
  const juce::Image mixer = built().picture("p32_mixer");
  ASSERT_TRUE(mixer.isValid());
  for (const char *name : kMixerFrames) {
    SCOPED_TRACE(name);
    const juce::Image frame = built().picture(name);
    ASSERT_TRUE(frame.isValid());
    EXPECT_EQ(frame.getBounds(), mixer.getBounds());
  }
}

TEST(ShippedPictures, SelectedTabRunsIntoThePage) {
  const juce::Image on = built().picture("p32_tab_C_on");
  const juce::Image off = built().picture("p32_tab_C_off");
  ASSERT_TRUE(on.isValid() && off.isValid());
  const juce::Colour bottom = on.getPixelAt(0, on.getHeight() - 1);
  EXPECT_NEAR(bottom.getBrightness(), 226 / 255.0f, 0.02f);
  EXPECT_LT(off.getPixelAt(0, off.getHeight() - 1).getBrightness(), bottom.getBrightness() - 0.1f);
}

// The border pieces leave the list body (inset 15 at the sides, 1 at the
// top, 20 at the bottom) clear and shade outside it.
TEST(ShippedPictures, BorderPiecesShadeOnlyAroundTheBody) {
  EXPECT_EQ(built().picture("p32_pldwn_shadow_CU").getPixelAt(10, 10).getAlpha(), 0);
  EXPECT_EQ(built().picture("p32_pldwn_shadow_LC").getPixelAt(20, 10).getAlpha(), 0);
  EXPECT_EQ(built().picture("p32_pldwn_shadow_CD").getPixelAt(10, 2).getAlpha(), 0);
  EXPECT_GT(built().picture("p32_pldwn_shadow_CD").getPixelAt(10, 14).getAlpha(), 40);
  EXPECT_GT(built().picture("p32_pldwn_shadow_LC").getPixelAt(12, 10).getAlpha(), 20);
}

// The connection view draws its picture at its top left, then its words
// and the blinking warning: the picture must leave both places clear, and
// still show the link.
TEST(ShippedPictures, ConnectionPicturesLeaveTheWordsAndTheWarningClear) {
  for (const char *name : {"p32_connect_in", "p32_connect_out"}) {
    SCOPED_TRACE(name);
    const juce::Image picture = built().picture(name);
    ASSERT_TRUE(picture.isValid());
    EXPECT_LE(picture.getWidth(), ConnectView::kWidth);
    EXPECT_LE(picture.getHeight(), ConnectView::kHeight);
    int inked = 0;
    for (int y = 0; y < picture.getHeight(); ++y)
      for (int x = 0; x < picture.getWidth(); ++x) {
        if (picture.getPixelAt(x, y).getAlpha() == 0) continue;
        ++inked;
        const juce::Point<int> point{x, y};
        EXPECT_FALSE(ConnectView::textArea().contains(point))
            << "under the words at " << x << "," << y;
        EXPECT_FALSE(ConnectView::iconArea().contains(point))
            << "under the warning at " << x << "," << y;
        if (::testing::Test::HasFailure()) return;
      }
    EXPECT_GT(inked, 500);
  }
}

TEST(ShippedPictures, ApplicationIconIsThereAt256Pixels) {
  const juce::Image icon = built().picture("luma-k90-setup");
  ASSERT_TRUE(icon.isValid());
  EXPECT_EQ(icon.getBounds(), juce::Rectangle<int>(0, 0, 256, 256));
}

}  // namespace
}  // namespace luma::setup
