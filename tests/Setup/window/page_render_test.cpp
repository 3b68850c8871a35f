// The whole window content with the shipped artwork and texts, rendered
// without a display: the contrast of every text on every tab in every
// language, measured on the rendered pixels.
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <queue>
#include <vector>

#include "Setup/resources/bundle_pictures.h"
#include "Setup/resources/bundle_texts.h"
#include "Setup/binding/change_callbacks.h"
#include "Setup/views/style.h"
#include "Setup/window/fitted_content.h"
#include "Setup/window/window_content.h"
#include "Setup/window/window_controller.h"
#include "common/language/japanese_font.h"
#include "tests/Setup/window/effect_views_fake.h"
#include "tests/Setup/window/recording_library.h"
#include "tests/Setup/window/window_fakes.h"
#include "tests/support/temp_folder.h"

namespace luma::setup {
namespace {

// A renderer that draws everything but the glyphs: the page as it is
// behind its texts.
class NoTextRenderer : public juce::LowLevelGraphicsSoftwareRenderer {
 public:
  using juce::LowLevelGraphicsSoftwareRenderer::LowLevelGraphicsSoftwareRenderer;
  void drawGlyph(int, const juce::AffineTransform &) override {}
};

double luminance(juce::Colour c) {
  const auto channel = [](juce::uint8 v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.getRed()) + 0.7152 * channel(c.getGreen()) +
         0.0722 * channel(c.getBlue());
}

double contrast(juce::Colour a, juce::Colour b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// One word of a page: where it is, its strongest pixel's contrast against
// what lies behind it, and that pixel's colour.
struct Word {
  juce::Rectangle<int> box;
  double contrast = 0;
  juce::Colour colour;
};

// Text pixels are those the glyphs changed; pixels up to four apart join
// into one word (the strokes of a Japanese character too), whose contrast is that of its strongest pixel (the glyphs' cores;
// their anti-aliased edges are weaker by nature).
std::vector<Word> words(const juce::Image &page, const juce::Image &behind) {
  const int w = page.getWidth(), h = page.getHeight();
  std::vector<char> text(static_cast<size_t>(w * h), 0), seen(text.size(), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      text[static_cast<size_t>(y * w + x)] = page.getPixelAt(x, y) != behind.getPixelAt(x, y);
  std::vector<Word> found;
  for (int start = 0; start < w * h; ++start) {
    if (!text[static_cast<size_t>(start)] || seen[static_cast<size_t>(start)]) continue;
    Word word;
    word.box = {start % w, start / w, 1, 1};
    std::queue<int> open;
    open.push(start);
    seen[static_cast<size_t>(start)] = 1;
    while (!open.empty()) {
      const int at = open.front();
      open.pop();
      const int x = at % w, y = at / w;
      word.box = word.box.getUnion({x, y, 1, 1});
      const double c = contrast(page.getPixelAt(x, y), behind.getPixelAt(x, y));
      if (c > word.contrast) word.contrast = c, word.colour = page.getPixelAt(x, y);
      for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
          const size_t next = static_cast<size_t>(ny * w + nx);
          if (!text[next] || seen[next]) continue;
          seen[next] = 1;
          open.push(static_cast<int>(next));
        }
    }
    // Specks of a few pixels (an accent's edge) are no word of their own.
    if (word.box.getWidth() * word.box.getHeight() >= 6) found.push_back(word);
  }
  return found;
}

std::unique_ptr<BundleTexts> textsIn(const char *language) {
  setenv("LANGUAGE", language, 1);
  auto texts = std::make_unique<BundleTexts>(LUMA_SETUP_BUILD_RESOURCES);
  unsetenv("LANGUAGE");
  // As the application does: Japanese needs a family with its characters.
  juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypefaceName(
      common::needsJapaneseFont(texts->text(TextTable::kCommon, "Input"))
          ? common::installedJapaneseFamily()
          : juce::String("DejaVu Sans"));
  return texts;
}

// The utility's window content as the application puts it together, over
// the recording library, in one language.
struct Utility {
  Utility(const char *language, int32_t controllers)
      : texts(textsIn(language)),
        content(controller, controller, pictures, *texts, "LUMA-K90"),
        controller(WindowConfig{"LUMA-K90", "LUMA-K90", 0x0009, folder.path() + "/settings.plist",
                                true, 0},
                   WindowParts{content, content.effectViews(), content.preferenceViews(),
                               presence, host, clock}) {
    presence.plug(controllers);
  }
  ~Utility() { unregisterChangeCallbacks(); }

  luma::test::TempFolder folder;
  BundlePictures pictures{juce::File(LUMA_SETUP_BUILD_RESOURCES)};
  std::unique_ptr<BundleTexts> texts;
  testing::FakePresence presence;
  testing::FakeHost host;
  testing::CountingClock clock;
  // Made before the controller it reports to, as in the application.
  WindowContent content;
  WindowController controller;
};

// The content as the window shows it: without the band above the tabs and
// at the window's scale.
juce::Image render(juce::Component &content, bool withText) {
  juce::Image image(juce::Image::RGB, FittedContent::kWidth, FittedContent::kHeight, true);
  NoTextRenderer noText(image);
  juce::Graphics withGlyphs(image);
  juce::Graphics noGlyphs(noText);
  juce::Graphics &g = withText ? withGlyphs : noGlyphs;
  g.addTransform(juce::AffineTransform::translation(0.0f, -FittedContent::kTopCut)
                     .scaled(FittedContent::kScale));
  content.paintEntireComponent(g, false);
  return image;
}

struct Language {
  const char *code;
  const char *folder;
};

TEST(PageContrast, EveryTextOnEveryTabInEveryLanguage) {
  auto &library = testing::installRecordingLibrary();
  library.outputs["VLT_GetFirmwareVersionIndex"] = {0x0210};
  for (const Language language : {Language{"en", "English"}, Language{"de", "German"},
                                  Language{"fr", "French"}, Language{"ja", "Japanese"}}) {
    SCOPED_TRACE(language.folder);
    Utility utility(language.code, 1);
    ASSERT_EQ(utility.texts->language(), language.folder);
    utility.controller.start();
    utility.content.ownerReady();
    utility.content.setVisible(true);
    utility.controller.tick();  // the connect handling
    for (int tab = 0; tab < 5; ++tab) {
      SCOPED_TRACE("tab " + std::to_string(tab));
      utility.content.selectTab(tab);
      utility.controller.changeTab(tab);
      const juce::Image page = render(utility.content, true);
      const juce::Image behind = render(utility.content, false);
      const std::vector<Word> found = words(page, behind);
      EXPECT_GT(found.size(), 8u) << "too few texts found to judge";
      int unavailable = 0;
      for (const Word &word : found) {
        // Unavailable texts are the page's light gray (its thin italic
        // strokes' cores come out up to a fifth lighter); they need 3 : 1.
        const int core = word.colour.getRed();
        const bool neutral = word.colour.getGreen() == core && word.colour.getBlue() == core;
        const int unavailableGray = style::kUnavailableText.getRed();
        const bool isUnavailable =
            neutral && core >= unavailableGray - 6 && core <= unavailableGray + 40;
        unavailable += isUnavailable;
        const double needed = isUnavailable ? 3.0 : 4.5;
        EXPECT_GE(word.contrast, needed)
            << "text at " << word.box.toString() << " in " << word.colour.toDisplayString(false);
      }
      if (tab == 2) {
        EXPECT_GT(unavailable, 0) << "no unavailable switch text on the FX page";
      }
    }
  }
  testing::installNoLibrary();
}

}  // namespace
}  // namespace luma::setup
