#pragma once

#include <string>
#include <vector>

namespace Localization {

// A rectangular table of texts indexed [column, row], as cut out of a language table.
// Every cell starts empty; cells outside the table read as empty too.
class CsvGrid {
public:
    CsvGrid() = default;
    CsvGrid(int columns, int rows);

    int Columns() const { return columns_; }
    int Rows() const { return rows_; }

    // The cell at column x, row y, or the empty text when (x, y) lies outside the table.
    const std::string& At(int x, int y) const;
    // Writable cell; (x, y) must lie inside the table.
    void Set(int x, int y, std::string text);

private:
    int columns_ = 0;
    int rows_ = 0;
    std::vector<std::string> cells_;  // row-major: cells_[y * columns_ + x]
};

}  // namespace Localization
