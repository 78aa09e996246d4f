#pragma once

#include <vector>

namespace zyld::host {

// The widths of a table's columns so that a row fits in width columns, with gap columns between
// neighbours: while it does not, the widest column gives up one column, never below its least.
// The natural widths when they fit, or when every column is down to its least.
std::vector<int> FitColumns(std::vector<int> natural, const std::vector<int>& least, int gap,
                            int width);

}  // namespace zyld::host
