/*
 * Stores the table in one flat row-major array and checks both coordinates on each read and write.
 */
#include "game/Localization/CsvGrid.h"

#include <cassert>
#include <utility>

namespace Localization {

namespace {
// Static, because At returns a reference that must outlive the call.
const std::string kEmpty;
}

// Sizes below 0 become 0; cells_ is declared last, so it is built from the clamped values: (-1, 3)
// gives no cells.
CsvGrid::CsvGrid(int columns, int rows)
    : columns_(columns < 0 ? 0 : columns),
      rows_(rows < 0 ? 0 : rows),
      cells_(static_cast<size_t>(columns_) * static_cast<size_t>(rows_)) {}

const std::string& CsvGrid::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= columns_ || y >= rows_) {
        return kEmpty;
    }
    return cells_[static_cast<size_t>(y) * static_cast<size_t>(columns_) + static_cast<size_t>(x)];
}

void CsvGrid::Set(int x, int y, std::string text) {
    assert(x >= 0 && y >= 0 && x < columns_ && y < rows_);
    if (x < 0 || y < 0 || x >= columns_ || y >= rows_) {
        return;
    }
    cells_[static_cast<size_t>(y) * static_cast<size_t>(columns_) + static_cast<size_t>(x)] =
        std::move(text);
}

}  // namespace Localization
