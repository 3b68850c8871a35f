// A well-known name on the user's session bus, held as long as the object
// lives: the way to run one instance of a program per session.
#pragma once

#include <string>

typedef struct sd_bus sd_bus;

namespace luma::platform {

class SessionBusName {
 public:
  enum class Result {
    Owned,           // this process holds the name now
    OwnedByAnother,  // another process of the session holds it
    NoBus,           // no session bus, or it refused: nothing is known
  };

  explicit SessionBusName(const std::string &name);
  ~SessionBusName();
  SessionBusName(const SessionBusName &) = delete;
  SessionBusName &operator=(const SessionBusName &) = delete;

  Result result() const { return result_; }

 private:
  sd_bus *bus_ = nullptr;
  Result result_ = Result::NoBus;
};

}  // namespace luma::platform
