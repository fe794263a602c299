#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Localization/CSVReader.h"

using Localization::CsvGrid;
using Localization::CSVReader;

namespace {

struct LineCase {
    const char* line;
    std::vector<std::string> parts;
};

class SplitCsvLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(SplitCsvLineTest, SplitsIntoKeyAndText) {
    EXPECT_EQ(CSVReader::SplitCsvLine(GetParam().line), GetParam().parts);
}

INSTANTIATE_TEST_SUITE_P(Lines, SplitCsvLineTest,
                         ::testing::Values(
                             // The text keeps every comma and space after the separator run.
                             LineCase{"title, Robot, pig", {"title", "Robot, pig"}},
                             LineCase{"  hint   two words", {"hint", "two words"}},
                             LineCase{"lonely", {"lonely"}}, LineCase{"key,", {"key"}},
                             LineCase{"key , ,  ", {"key"}}, LineCase{"", {}},
                             LineCase{" , ,, ", {}}, LineCase{",,key,text", {"key", "text"}},
                             // Trailing spaces belong to the text (kill-target names rely on it).
                             LineCase{"name,Enemies ", {"name", "Enemies "}},
                             // Tabs and other characters are no separators.
                             LineCase{"a\tb c", {"a\tb", "c"}},
                             // A carriage return is ordinary text.
                             LineCase{"key,text\r", {"key", "text\r"}},
                             LineCase{"key\r", {"key\r"}},
                             // Non-ASCII text passes through byte for byte.
                             LineCase{"killed,убито", {"killed", "убито"}}));

TEST(SplitCsvGridTest, ShapeIsWidestLineByLinesPlusOne) {
    const CsvGrid grid = CSVReader::SplitCsvGrid("key,text\nalpha,first one\nlonely\n");
    // Four lines ("key,text", "alpha,first one", "lonely", "") and one spare row.
    EXPECT_EQ(grid.Columns(), 2);
    EXPECT_EQ(grid.Rows(), 5);
    EXPECT_EQ(grid.At(0, 0), "key");
    EXPECT_EQ(grid.At(1, 0), "text");
    EXPECT_EQ(grid.At(0, 1), "alpha");
    EXPECT_EQ(grid.At(1, 1), "first one");
    EXPECT_EQ(grid.At(0, 2), "lonely");
    EXPECT_EQ(grid.At(1, 2), "");
    EXPECT_EQ(grid.At(0, 3), "");
    EXPECT_EQ(grid.At(0, 4), "");
}

TEST(SplitCsvGridTest, WidthFollowsTheLines) {
    EXPECT_EQ(CSVReader::SplitCsvGrid("").Columns(), 0);
    EXPECT_EQ(CSVReader::SplitCsvGrid("").Rows(), 2);
    EXPECT_EQ(CSVReader::SplitCsvGrid(" ,\n,\n").Columns(), 0);
    EXPECT_EQ(CSVReader::SplitCsvGrid("one\ntwo").Columns(), 1);
    EXPECT_EQ(CSVReader::SplitCsvGrid("one\ntwo").Rows(), 3);
}

TEST(SplitCsvGridTest, CarriageReturnStaysAtTheEndOfTheText) {
    const CsvGrid grid = CSVReader::SplitCsvGrid("key,text\r\na,b\r\n");
    EXPECT_EQ(grid.At(1, 0), "text\r");
    EXPECT_EQ(grid.At(1, 1), "b\r");
}

TEST(SplitCsvGridTest, DoubledQuotesCollapseAndNothingElse) {
    const CsvGrid grid = CSVReader::SplitCsvGrid(
        "h\n"
        "quote,He said \"\"hi\"\"\n"
        "wrapped,\"a, b\"\n"
        "three,x\"\"\"y\n"
        "four,\"\"\"\"\n"
        "\"\"key\"\",v\n");
    EXPECT_EQ(grid.At(1, 1), "He said \"hi\"");
    // Enclosing quotes are ordinary characters.
    EXPECT_EQ(grid.At(1, 2), "\"a, b\"");
    // Pairs are taken left to right: three quotes leave two, four leave two.
    EXPECT_EQ(grid.At(1, 3), "x\"\"y");
    EXPECT_EQ(grid.At(1, 4), "\"\"");
    // Keys are cleaned the same way.
    EXPECT_EQ(grid.At(0, 5), "\"key\"");
}

TEST(SplitCsvGridTest, CellsOutsideTheTableReadEmpty) {
    const CsvGrid grid = CSVReader::SplitCsvGrid("a,b");
    EXPECT_EQ(grid.At(2, 0), "");
    EXPECT_EQ(grid.At(0, 2), "");
    EXPECT_EQ(grid.At(-1, 0), "");
    EXPECT_EQ(grid.At(0, -1), "");
}

}  // namespace
