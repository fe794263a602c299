// Checks every shipped language table as a file: it reads cleanly, it holds exactly the keys
// of the English table, once each, and every key has a real text.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/Localization/LanguageList.h"
#include "game/Localization/CSVReader.h"

namespace {

// Keeps one language file in two forms: the untouched bytes for the encoding checks and the parsed
// rows for the key and text checks. A row with both cells filled goes to entries, a row with only
// a key goes to keyOnlyLines.
struct Table {
    std::string raw;
    std::vector<std::pair<std::string, std::string>> entries;  // in file order, duplicates kept
    std::vector<int> keyOnlyLines;                             // 1-based line numbers
};

std::string TablePath(std::string_view language) {
    return std::string(SNOUT_SOURCE_DIR) + "/content/Localization/" + std::string(language) +
           ".txt";
}

bool ReadFile(const std::string& path, std::string& out) {
    // Binary mode keeps a carriage return in the data on platforms whose text mode would drop it,
    // so the clean-text test can find it.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

Table LoadTable(std::string_view language) {
    Table table;
    // A fatal ASSERT cannot be used in a function that returns a value. After a failed read raw
    // stays empty, the table has no entries, and the calling test runs on.
    EXPECT_TRUE(ReadFile(TablePath(language), table.raw)) << TablePath(language);
    const Localization::CsvGrid grid = Localization::CSVReader::SplitCsvGrid(table.raw);
    for (int y = 1; y < grid.Rows(); ++y) {
        if (grid.At(0, y).empty()) {
            continue;
        }
        if (grid.At(1, y).empty()) {
            table.keyOnlyLines.push_back(y + 1);
            continue;
        }
        table.entries.emplace_back(grid.At(0, y), grid.At(1, y));
    }
    return table;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        unsigned cp = 0;
        // The high bits of the lead byte give the number of continuation bytes, and the mask keeps
        // its payload bits. A stray continuation byte (0x80 to 0xBF) or a byte from 0xF8 up
        // matches no branch and is rejected.
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // Rejects a sequence cut off by the end of the string before its bytes are read: a
        // two-byte lead as the last character gives i + 1 == size.
        if (i + static_cast<size_t>(extra) >= s.size()) {
            return false;
        }
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80) {
                return false;
            }
            // Each continuation byte adds six bits: C3 A9 starts with 0x03 and becomes (0x03 << 6)
            // | 0x29 = 0xE9.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Smallest code point that needs each sequence length, indexed by extra. C0 80 decodes to
        // 0, below 0x80, so it is overlong. Index 0 is only a filler, since ASCII bytes never get
        // here.
        const unsigned minimum[] = {0, 0x80, 0x800, 0x10000};
        if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

// The set merges repeated keys, so duplicates need their own test. A key without a text is not in
// entries and therefore counts as missing.
std::set<std::string> KeySet(const Table& table) {
    std::set<std::string> keys;
    for (const auto& [key, text] : table.entries) {
        keys.insert(key);
    }
    return keys;
}

TEST(LanguageTablesTest, EveryTableIsCleanText) {
    for (std::string_view language : Content::ShippedLanguages()) {
        SCOPED_TRACE(std::string(language));
        const Table table = LoadTable(language);
        EXPECT_TRUE(IsValidUtf8(table.raw));
        // A carriage return would end up inside every text of the line it ends.
        EXPECT_EQ(table.raw.find('\r'), std::string::npos);
        EXPECT_EQ(table.raw.find('\t'), std::string::npos);
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test.
        EXPECT_EQ(table.raw.rfind("\xEF\xBB\xBF", 0), std::string::npos) << "byte-order mark";
        // A key without a text would show the missing-key marker.
        EXPECT_TRUE(table.keyOnlyLines.empty())
            << "first key-only line: " << table.keyOnlyLines.front();
        EXPECT_FALSE(table.entries.empty());
    }
}

TEST(LanguageTablesTest, NoKeyIsDefinedTwice) {
    for (std::string_view language : Content::ShippedLanguages()) {
        SCOPED_TRACE(std::string(language));
        std::map<std::string, int> count;
        // The loop's reference to the entries member keeps the whole temporary Table alive until
        // the loop ends.
        for (const auto& [key, text] : LoadTable(language).entries) {
            EXPECT_EQ(++count[key], 1) << "duplicate key " << key;
        }
    }
}

TEST(LanguageTablesTest, AllTablesHoldTheEnglishKeys) {
    const std::set<std::string> english = KeySet(LoadTable("English"));
    // An empty English set would make the first of the two comparisons below pass without checking
    // anything.
    ASSERT_FALSE(english.empty());
    for (std::string_view language : Content::ShippedLanguages()) {
        SCOPED_TRACE(std::string(language));
        const std::set<std::string> keys = KeySet(LoadTable(language));
        for (const std::string& key : english) {
            EXPECT_TRUE(keys.count(key)) << "missing " << key;
        }
        for (const std::string& key : keys) {
            EXPECT_TRUE(english.count(key)) << "not in English: " << key;
        }
    }
}

TEST(LanguageTablesTest, TranslationsAreNotCopiesOfEnglish) {
    std::map<std::string, std::string> english;
    for (const auto& [key, text] : LoadTable("English").entries) {
        english[key] = text;
    }
    for (std::string_view language : Content::ShippedLanguages()) {
        if (language == "English") {
            continue;
        }
        SCOPED_TRACE(std::string(language));
        const Table table = LoadTable(language);
        size_t same = 0;
        for (const auto& [key, text] : table.entries) {
            // Testing count first keeps operator[] from adding keys that English lacks. The limit
            // below is under a tenth: of 200 texts, 19 may match but 20 fail.
            same += english.count(key) && english[key] == text ? 1u : 0u;
        }
        // Short loan words ("OK", "XP", "Menu") may match; a copied table does not pass.
        EXPECT_LT(same * 10, table.entries.size()) << same << " texts equal the English ones";
    }
}

TEST(LanguageTablesTest, KillTargetNamesEndInASpace) {
    // The kill objective's line is the target name and the word for "killed" joined with
    // nothing between them, and a text cannot start with a space, so the name carries it.
    for (std::string_view language : Content::ShippedLanguages()) {
        SCOPED_TRACE(std::string(language));
        int names = 0;
        for (const auto& [key, text] : LoadTable(language).entries) {
            if (key.rfind("killName", 0) == 0) {
                ++names;
                // Exactly one trailing space is required. The size test comes first so that size()
                // - 2 cannot wrap around.
                EXPECT_TRUE(text.size() > 1 && text.back() == ' ' && text[text.size() - 2] != ' ')
                    << key << " = '" << text << "'";
            }
        }
        // Without this, a renamed key prefix would let the test pass with no name checked.
        EXPECT_GT(names, 0);
    }
}

TEST(LanguageTablesTest, LanguageNameIsTheLanguagesOwnName) {
    const std::map<std::string, std::string> expected = {
        {"English", "English"}, {"Russian", "Русский"}, {"German", "Deutsch"},
        {"French", "Français"}, {"Spanish", "Español"}, {"Portuguese", "Português"}};
    for (std::string_view language : Content::ShippedLanguages()) {
        SCOPED_TRACE(std::string(language));
        std::string name;
        for (const auto& [key, text] : LoadTable(language).entries) {
            if (key == "languageName") {
                name = text;
            }
        }
        // A newly shipped language needs an entry in expected. The fatal check stops the test
        // here, before at() would throw. A table without languageName leaves name empty and fails
        // the comparison.
        ASSERT_TRUE(expected.count(std::string(language)));
        EXPECT_EQ(name, expected.at(std::string(language)));
    }
}

}  // namespace
