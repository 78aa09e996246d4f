/*
 * Narrows table columns one step at a time until a row fits.
 */
#include "host/table_layout.h"

#include <numeric>

namespace zyld::host {

std::vector<int> FitColumns(std::vector<int> natural, const std::vector<int>& least, int gap,
                            int width) {
    // Without this, size() - 1 would wrap around for an empty vector.
    if (natural.empty()) return natural;
    const int gaps = gap * static_cast<int>(natural.size() - 1);
    int total = std::accumulate(natural.begin(), natural.end(), gaps);
    while (total > width) {
        std::size_t widest = natural.size();
        for (std::size_t i = 0; i < natural.size(); ++i) {
            // Ties go to the leftmost column. Widths 10 and 4, gap 1 and width 12 give 7 and 4.
            if (natural[i] > least[i] &&
                (widest == natural.size() || natural[i] > natural[widest])) {
                widest = i;
            }
        }
        if (widest == natural.size()) break;
        --natural[widest];
        --total;
    }
    return natural;
}

}  // namespace zyld::host
