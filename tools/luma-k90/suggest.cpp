/*
 * Folds words to lower case without white space and picks, by edit distance, the one candidate
 * close enough to count as a mistyping. nearest sets the allowed number of edits from the typed
 * word's length, and didYouMean wraps its answer in the tail of an error message.
 */
#include "tools/luma-k90/suggest.h"

#include <algorithm>
#include <cctype>
#include <numeric>

namespace luma::cli {

std::string folded(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (!std::isspace(static_cast<unsigned char>(c)))
      out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

namespace {

// Edits (insert, delete, replace, swap of neighbours) from a to b.
size_t distance(const std::string &a, const std::string &b) {
  // A full (a+1) by (b+1) table: d[i][j] holds the edits between the first i characters of a and
  // the first j of b.
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  std::iota(d[0].begin(), d[0].end(), size_t{0});
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      // A swap of two neighbours costs one edit, so "levle" is 1 from "level", not 2.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

}  // namespace

std::string nearest(std::string_view typed, const std::vector<std::string> &candidates) {
  const std::string word = folded(typed);
  if (word.empty()) return {};
  // One slip in a short word, about one in three in a longer one.
  const size_t allowed = std::max<size_t>(1, word.size() / 3);
  std::string best;
  // Starting one above the limit means only distances up to `allowed` are taken: a 5-letter word
  // allows 1 edit, a 9-letter word 3.
  size_t bestDistance = allowed + 1;
  for (const std::string &candidate : candidates) {
    const size_t d = distance(word, folded(candidate));
    // Strict less-than: on a tie the earlier candidate stays.
    if (d < bestDistance) {
      bestDistance = d;
      best = candidate;
    }
  }
  return best;
}

std::string didYouMean(std::string_view typed, const std::vector<std::string> &candidates) {
  const std::string found = nearest(typed, candidates);
  return found.empty() ? std::string() : "; did you mean '" + found + "'?";
}

}  // namespace luma::cli
