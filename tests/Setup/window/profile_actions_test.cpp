// The Profiles menu's actions against a stand-in for the command line: the
// command each sends, the names it reads, and the one line it reports when
// the command refuses or cannot run.
#include <gtest/gtest.h>

#include "Setup/window/profile_actions.h"

namespace luma::setup {
namespace {

// Stands in for the process runner. It keeps the argv the action built and hands back `answer`,
// where nullopt plays a command that could not be started. The lambda captures `this`, so the
// ProfileActions from actions() has to be used while this Fake lives, as each loop does.
struct Fake {
  std::optional<platform::ProcessOutput> answer;
  std::vector<std::string> argv;
  ProfileActions actions() {
    return ProfileActions("/root/bin/luma-k90", [this](const std::vector<std::string> &a) {
      argv = a;
      return answer;
    });
  }
};

// A clean exit gives ok with no message. A nonzero exit whose last line is JSON with a string
// "error" gives that string. Any other output, such as a crash line or an out-of-range number,
// gives "luma-k90 profile use ended with" plus the code. A command that never started gives the
// full path.
TEST(ProfileActionsTest, SendsTheCommandAndReadsItsAnswer) {
  struct Case {
    std::optional<platform::ProcessOutput> answer;
    bool ok;
    std::string message;
  } cases[] = {
      {platform::ProcessOutput{0, "{\"profile\":\"club\"}\n"}, true, ""},
      // Errors come as the last line, after any trace the command printed.
      {platform::ProcessOutput{2,
                               "trace\n{\"code\":2,\"error\":\"profile use: 'club': made by a "
                               "newer version\"}\n"},
       false, "profile use: 'club': made by a newer version"},
      {platform::ProcessOutput{1, "Segmentation fault\n"}, false,
       "luma-k90 profile use ended with 1"},
      {platform::ProcessOutput{2, "{\"error\": 1e400}\n"}, false,
       "luma-k90 profile use ended with 2"},
      {std::nullopt, false, "/root/bin/luma-k90 could not be started"},
  };
  for (const Case &c : cases) {
    Fake fake{c.answer, {}};
    const ProfileOutcome outcome = fake.actions().use("club");
    // Every case sends the same argv whatever came back: the path, --json, then the profile verb
    // and the name.
    EXPECT_EQ(fake.argv,
              (std::vector<std::string>{"/root/bin/luma-k90", "--json", "profile", "use", "club"}));
    EXPECT_EQ(outcome.ok, c.ok);
    EXPECT_EQ(outcome.message, c.message);
  }
  // remove sends "delete" as the verb and passes a name containing a space as a single argument.
  Fake fake{platform::ProcessOutput{0, ""}, {}};
  fake.actions().remove("a b");
  EXPECT_EQ(fake.argv[3], "delete");
  EXPECT_EQ(fake.argv[4], "a b");
}

// Only a zero exit carrying a JSON array yields names. Non-string items are dropped, so ["club",
// 7] gives {"club"}. A number that cannot be read empties the list, and a nonzero exit or no
// process gives none.
TEST(ProfileActionsTest, NamesFromTheListOrNone) {
  struct Case {
    std::optional<platform::ProcessOutput> answer;
    std::vector<std::string> names;
  } cases[] = {
      {platform::ProcessOutput{0, "[\"club\",\"late set\"]\n"}, {"club", "late set"}},
      {platform::ProcessOutput{0, "[]\n"}, {}},
      {platform::ProcessOutput{0, "[\"club\", 7]\n"}, {"club"}},
      {platform::ProcessOutput{0, "[123123e100000]\n"}, {}},
      {platform::ProcessOutput{1, "[\"club\"]\n"}, {}},
      {std::nullopt, {}},
  };
  for (const Case &c : cases) {
    Fake fake{c.answer, {}};
    EXPECT_EQ(fake.actions().names(), c.names);
    EXPECT_EQ(fake.argv,
              (std::vector<std::string>{"/root/bin/luma-k90", "--json", "profile", "list"}));
  }
}

}  // namespace
}  // namespace luma::setup
