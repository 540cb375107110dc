// The Windows README is the player's only manual outside the game: its key table
// must list every key the F1 table lists, with the gamepad button beside the key
// it stands for.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "present/screen_texts.h"
#include "state/language.h"

namespace {

// A template that cannot be opened gives an empty list rather than an error, which leaves
// readme_key_rows without rows.
std::vector<std::string> readme_lines() {
    std::ifstream in(std::string(KORVANE_SOURCE_DIR) + "/windows/README.txt.in");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The key table's columns start at fixed places: key, gamepad, what it does.
constexpr size_t PAD_COLUMN = 18, WHAT_COLUMN = 40;

// Raw slices of a line, padding included: keys is 18 characters wide and pad 22, from 40 - 18.
struct Row {
    std::string keys, pad;
};

// Reads from the heading that starts with "Key " to the next empty line. The heading itself is no
// row, and neither is a line of 40 characters or fewer, which has nothing in the third column.
std::vector<Row> readme_key_rows() {
    std::vector<Row> rows;
    bool in_table = false;
    for (const std::string& line : readme_lines()) {
        if (line.rfind("Key ", 0) == 0)
            in_table = true;
        else if (in_table && line.empty())
            break;
        else if (in_table && line.size() > WHAT_COLUMN)
            rows.push_back({line.substr(0, PAD_COLUMN), line.substr(PAD_COLUMN, WHAT_COLUMN - PAD_COLUMN)});
    }
    return rows;
}

// "Space / Right" -> {"Space", "Right"}; "F (hold)" -> {"F"}.
std::vector<std::string> key_names(std::string label) {
    // Erases to the end of the label, so the mark has to come last.
    if (size_t held = label.find(" (hold)"); held != std::string::npos) label.erase(held);
    std::vector<std::string> names;
    std::stringstream s(label);
    for (std::string name; std::getline(s, name, '/');) {
        name.erase(0, name.find_first_not_of(' '));
        name.erase(name.find_last_not_of(' ') + 1);
        names.push_back(name);
    }
    return names;
}

// Compares whole names between commas, so asking for "F" does not match a column that holds only
// "F1".
bool names_key(const std::string& column, const std::string& key) {
    std::stringstream s(column);
    for (std::string name; std::getline(s, name, ',');) {
        name.erase(0, name.find_first_not_of(' '));
        name.erase(name.find_last_not_of(' ') + 1);
        if (name == key || name == key + " (held)") return true;
    }
    return false;
}

// The pointer looks into rows, so it lasts only as long as that vector stays alive and unchanged.
const Row* row_of(const std::vector<Row>& rows, const std::string& key) {
    for (const Row& r : rows)
        if (names_key(r.keys, key)) return &r;
    return nullptr;
}

TEST(WindowsReadme, ListsEveryKeyOfTheF1Table) {
    const auto rows = readme_key_rows();
    ASSERT_FALSE(rows.empty());
    for (const auto& row : korvane::help_texts(korvane::LANGUAGE_EN).rows) {
        if (!row[0] || !*row[0] || std::string(row[0]) == "Gamepad") continue;
        for (const std::string& key : key_names(row[0]))
            EXPECT_NE(row_of(rows, key), nullptr) << key << " (F1 table: " << row[0] << ")";
    }
    // names_key accepts F with or without "(held)", so the loop above cannot tell them apart; the
    // mark needs its own check.
    const Row* f = row_of(rows, "F");
    ASSERT_NE(f, nullptr);
    EXPECT_NE(f->keys.find("(held)"), std::string::npos) << "F works while held";
}

TEST(WindowsReadme, GivesEachKeyItsGamepadButton) {
    const auto rows = readme_key_rows();
    int pairs = 0;
    // The F1 table's gamepad lines: "A = Space, B = Z, Y = F".
    for (const auto& row : korvane::help_texts(korvane::LANGUAGE_EN).rows) {
        std::string text = row[1] ? row[1] : "";
        if (*row[0] != 0 || text.find(" = ") == std::string::npos) continue;
        std::stringstream s(text);
        for (std::string pair; std::getline(s, pair, ',');) {
            size_t eq = pair.find(" = ");
            // For " B = Z" the name starts at 1 and eq is 2, so the button is "B" and the key
            // begins at 2 + 3 = 5.
            std::string button = pair.substr(pair.find_first_not_of(' '), eq - pair.find_first_not_of(' '));
            std::string key = pair.substr(eq + 3);
            if (key == "Esc") key = "Escape";
            const Row* r = row_of(rows, key);
            ASSERT_NE(r, nullptr) << key;
            EXPECT_NE(r->pad.find(button), std::string::npos) << key << " should list " << button;
            ++pairs;
        }
    }
    // Without a minimum, a table whose gamepad lines were no longer recognised would pass with
    // nothing compared.
    EXPECT_GE(pairs, 6);
}

}  // namespace
