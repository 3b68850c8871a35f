// "did you mean ...?": the nearest of a list of known words to a mistyped
// one, for the error messages of names and values.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace luma::cli {

// Lower case without spaces, so that "dub echo", "DUB ECHO" and "DubEcho" match.
std::string folded(std::string_view text);

// The candidate nearest to `typed` (case and spaces ignored), when it is
// close enough to be a slip of the fingers; empty otherwise.
std::string nearest(std::string_view typed, const std::vector<std::string> &candidates);

// "; did you mean 'level'?" or "" when nothing is near.
std::string didYouMean(std::string_view typed, const std::vector<std::string> &candidates);

}  // namespace luma::cli
