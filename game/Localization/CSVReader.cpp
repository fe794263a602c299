/*
 * Turns the text of a language table into a grid of keys and texts in two passes: the first splits
 * each line and finds the widest, the second fills a grid of that size. Doubled quotes are
 * collapsed last, cell by cell, so quotes play no part in where a line is cut.
 */
#include "game/Localization/CSVReader.h"

#include <algorithm>

namespace Localization {

namespace {

constexpr char kLineSeparator = '\n';

bool IsSeparator(char c) {
    return c == ',' || c == ' ';
}

// The views point into the given text, which must outlive them. Text ending in a line feed gives a
// last empty line, so two ended lines yield three entries.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(kLineSeparator, start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

}  // namespace

std::vector<std::string> CSVReader::SplitCsvLine(std::string_view line) {
    std::vector<std::string> parts;
    const size_t n = line.size();
    size_t keyStart = 0;
    while (keyStart < n && IsSeparator(line[keyStart])) {
        ++keyStart;
    }
    if (keyStart == n) {
        return parts;
    }
    size_t keyEnd = keyStart;
    while (keyEnd < n && !IsSeparator(line[keyEnd])) {
        ++keyEnd;
    }
    parts.emplace_back(line.substr(keyStart, keyEnd - keyStart));
    // "KEY, Hello, world" gives "KEY" and "Hello, world": only the separators between key and text
    // are dropped here.
    size_t textStart = keyEnd;
    while (textStart < n && IsSeparator(line[textStart])) {
        ++textStart;
    }
    if (textStart < n) {
        parts.emplace_back(line.substr(textStart));
    }
    return parts;
}

CsvGrid CSVReader::SplitCsvGrid(std::string_view csvText) {
    const std::vector<std::string_view> lines = SplitLines(csvText);

    std::vector<std::vector<std::string>> split;
    split.reserve(lines.size());
    size_t width = 0;
    for (std::string_view line : lines) {
        split.push_back(SplitCsvLine(line));
        width = std::max(width, split.back().size());
    }

    CsvGrid grid(static_cast<int>(width), static_cast<int>(lines.size()) + 1);
    for (size_t y = 0; y < split.size(); ++y) {
        for (size_t x = 0; x < split[y].size(); ++x) {
            grid.Set(static_cast<int>(x), static_cast<int>(y), CollapseDoubledQuotes(split[y][x]));
        }
    }
    return grid;
}

std::string CSVReader::CollapseDoubledQuotes(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        out.push_back(text[i]);
        // Skipping the partner means quotes are taken in pairs from the left: three in a row
        // become two, four also two.
        if (text[i] == '"' && i + 1 < text.size() && text[i + 1] == '"') {
            ++i;
        }
    }
    return out;
}

}  // namespace Localization
