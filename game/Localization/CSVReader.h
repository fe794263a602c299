#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/Localization/CsvGrid.h"

namespace Localization {

// Cuts a language table into lines and every line into a key and a text.
//
// A line is a key, a run of separators (comma or space) and the text up to the end of the
// line; the text keeps any further commas and spaces. There is no other quoting: only a pair
// of double quotes collapses to one.
class CSVReader {
public:
    // The table of the whole text, [column, row]: one row per line plus one spare row, as many
    // columns as the widest line has parts (0, 1 or 2). Lines end at a line feed; a carriage
    // return before it stays in the text.
    static CsvGrid SplitCsvGrid(std::string_view csvText);

    // The key and the text of one line, dropping empty parts: no part for an empty line or one
    // of separators only, one part for a line without a separator or with nothing after it.
    static std::vector<std::string> SplitCsvLine(std::string_view line);

private:
    static std::string CollapseDoubledQuotes(const std::string& text);
};

}  // namespace Localization
