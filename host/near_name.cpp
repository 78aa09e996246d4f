/*
 * Picks a suggestion for a mistyped word by computing its edit distance to each candidate and
 * keeping the single closest one within a limit set by the word's length.
 */
#include "host/near_name.h"

#include <algorithm>

namespace zyld::host {
namespace {

// Edits between two words, a swap of neighbours counting as one (optimal string alignment).
std::size_t EditDistance(const std::string& a, const std::string& b) {
    // d[i][j] is the number of edits between the first i letters of a and the first j of b.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            // For "lsit" and "list" the swapped pair ends at i = j = 3, giving d[1][1] + 1 = 1
            // where plain changes would cost 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[a.size()][b.size()];
}

}  // namespace

std::optional<std::string> NearestName(const std::string& word,
                                       const std::vector<std::string>& names) {
    const std::size_t most = word.size() <= 4 ? 1 : 2;
    std::optional<std::string> nearest;
    // One above the limit, so a name farther away than most is never stored in nearest.
    std::size_t best = most + 1;
    bool tie = false;
    for (const std::string& name : names) {
        const std::size_t distance = EditDistance(word, name);
        if (distance < best) {
            best = distance;
            nearest = name;
            tie = false;
        } else if (distance == best) {
            tie = true;
        }
    }
    // A distance of 0 means the word is itself one of the names, which leaves nothing to suggest.
    if (tie || best == 0) return std::nullopt;
    return nearest;
}

}  // namespace zyld::host
