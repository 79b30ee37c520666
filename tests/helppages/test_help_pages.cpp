// The help file: every element letter the circuit engine knows is in the
// element table with all its parameters, the pages it links to are written,
// and the technical-support topic is where the command asks for it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "core/CircuitCode.h"
#include "core/ElementKinds.h"
#include "tools/helppages/HelpPages.h"

using namespace pellucor;
namespace fs = std::filesystem;

namespace {

std::string Trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace

TEST(HelpPages, EveryElementLetterWithItsParameters) {
    const auto pages = helppages::HelpPages();
    const std::string& circuits = pages.at("Tavri320/circuits.html");
    int letters = 0;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const int count = ElementParamCount(letter);
        if (count == 0) continue;
        ++letters;
        const std::string row = "<tr><td><b>" + std::string(1, letter) + "</b></td>";
        const std::size_t at = circuits.find(row);
        ASSERT_NE(at, std::string::npos) << letter;
        const std::string line = circuits.substr(at, circuits.find("</tr>", at) - at);
        // The parameters in the order the code numbers them.
        std::size_t from = 0;
        for (int k = 0; k < count; ++k) {
            const std::string name = Trimmed(ElementKindTable(ElementFirstKind(letter) + k).ShortName);
            const std::size_t found = line.find(name, from);
            EXPECT_NE(found, std::string::npos) << letter << " " << name;
            if (found != std::string::npos) from = found + name.size();
        }
    }
    EXPECT_EQ(letters, 23);
    // A, K and Z name no element.
    for (char none : {'A', 'K', 'Z'}) EXPECT_EQ(circuits.find("<td><b>" + std::string(1, none) + "</b>"), std::string::npos);
}

TEST(HelpPages, WrittenPagesAndTheirLinks) {
    const fs::path dir = fs::path(PELLUCOR_TEST_OUTPUT_DIR) / "helppages";
    fs::remove_all(dir);
    ASSERT_TRUE(helppages::WriteHelpPages(dir.string()));
    ASSERT_TRUE(fs::is_regular_file(dir / "Tavri320.hlp"));
    ASSERT_TRUE(fs::is_regular_file(dir / "Tavri320" / "index.html"));
    const fs::path support = dir / "Tavri320" / ("topic" + std::to_string(helppages::TechSupportTopic) + ".html");
    ASSERT_TRUE(fs::is_regular_file(support));
    EXPECT_EQ(helppages::TechSupportTopic, 2870);
    // Every link of every page leads to a page that was written.
    const std::regex href("href=\"([^\"]+)\"");
    int links = 0;
    for (const auto& [name, text] : helppages::HelpPages()) {
        const fs::path base = (dir / name).parent_path();
        for (auto it = std::sregex_iterator(text.begin(), text.end(), href); it != std::sregex_iterator(); ++it) {
            ++links;
            EXPECT_TRUE(fs::is_regular_file(base / (*it)[1].str())) << name << " -> " << (*it)[1].str();
        }
        std::ifstream in(dir / name, std::ios::binary);
        std::stringstream got;
        got << in.rdbuf();
        EXPECT_EQ(got.str(), text) << name;
    }
    EXPECT_GT(links, 10);
}
