// The map of the code (README.md's layout table, docs/ARCHITECTURE.md's table of libraries and
// the paths every page names) is compared with the build and the tree, so it cannot drift.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
// The source tree, fixed when the test is compiled, so the checks do not depend on the working
// directory.
const fs::path Root = PELLUCOR_SOURCE_DIR;

// A file that cannot be opened gives an empty string, not an error. The callers notice through
// their own checks for an empty table or a missing file.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A carriage return at the end of a line is dropped, so headings and empty lines compare equal in
// a checkout with "\r\n" line ends too.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Starts behind the leading bar and stores a cell at each later one, so "| a | b |" gives " a "
// and " b ", blanks kept. Text after the last bar is dropped.
std::vector<std::string> Cells(const std::string& row) {
    std::vector<std::string> cells;
    std::string cell;
    for (size_t i = 1; i < row.size(); ++i) {
        if (row[i] == '|') {
            cells.push_back(cell);
            cell.clear();
        } else {
            cell += row[i];
        }
    }
    return cells;
}

std::vector<std::string> Backticked(const std::string& text) {
    std::vector<std::string> found;
    static const std::regex tick("`([^`]+)`");
    for (std::sregex_iterator it(text.begin(), text.end(), tick), end; it != end; ++it)
        found.push_back((*it)[1].str());
    return found;
}

// The rows of the first table after the heading line `heading` (header and rule skipped).
std::vector<std::vector<std::string>> TableAfter(const std::string& text, const std::string& heading) {
    std::vector<std::vector<std::string>> rows;
    const auto lines = Lines(text);
    size_t i = 0;
    while (i < lines.size() && lines[i] != heading) ++i;
    // No such heading gives no rows, which the callers must tell apart from a table that is in
    // order. The heading has to match the whole line.
    if (i == lines.size()) return rows;
    while (i < lines.size() && (lines[i].empty() || lines[i][0] != '|')) ++i;
    // May step past the end when the table is cut short; the loop's own bound then yields no rows.
    i += 2;
    for (; i < lines.size() && !lines[i].empty() && lines[i][0] == '|'; ++i) rows.push_back(Cells(lines[i]));
    return rows;
}

// Used for both sides of the comparison: what the build reports and what the table documents.
struct Library {
    std::string folder;
    std::set<std::string> links;
};

// Each line of the target map is a name, a folder and then any number of links, parted by blanks:
// "a b c d" is library a in folder b linking c and d. Blank lines are skipped, and a repeated name
// replaces the earlier entry.
std::map<std::string, Library> LibrariesOfTheBuild() {
    std::map<std::string, Library> libraries;
    std::istringstream in(ReadText(PELLUCOR_TARGET_MAP));
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string name;
        Library library;
        fields >> name >> library.folder;
        for (std::string link; fields >> link;) library.links.insert(link);
        if (!name.empty()) libraries[name] = library;
    }
    return libraries;
}

// A backticked token counts as a path only if its first part is listed here. Paths below a new top
// folder go unchecked until it is added.
const std::set<std::string> SourceTops = {"apps", "bench", "chart", "circuitapp", "cmake", "core",
                                          "dialogs", "docs", "fuzz", "kinetics", "kk", "mainwindow",
                                          "platform", "scripts", "tests", "tools"};

// Without a slash, find returns npos and the whole string comes back: "core/x" and "core" both
// give "core".
std::string TopFolder(const std::string& path) { return path.substr(0, path.find('/')); }

// Compared in both directions, so a library or link missing from the table fails, and so does one
// the build no longer has.
TEST(ProjectMap, TheLibraryTableIsTheBuildsLinks) {
    const auto build = LibrariesOfTheBuild();
    ASSERT_FALSE(build.empty()) << "no target map at " << PELLUCOR_TARGET_MAP;
    std::map<std::string, Library> documented;
    for (const auto& row : TableAfter(ReadText(Root / "docs/ARCHITECTURE.md"), "## Libraries and their links")) {
        // Stops the test before the cells are indexed; a short row would be read past its end.
        ASSERT_GE(row.size(), 3u);
        const auto names = Backticked(row[0]);
        const auto folders = Backticked(row[1]);
        ASSERT_EQ(names.size(), 1u) << row[0];
        ASSERT_EQ(folders.size(), 1u) << row[1];
        Library library{folders[0], {}};
        for (const auto& link : Backticked(row[2])) library.links.insert(link);
        documented[names[0]] = library;
    }
    for (const auto& [name, library] : build) {
        auto it = documented.find(name);
        if (it == documented.end()) {
            ADD_FAILURE() << name << " (" << library.folder << ") is built but not in the table";
            // Without an entry there is nothing to compare, and `it` must not be dereferenced.
            continue;
        }
        EXPECT_EQ(it->second.folder, library.folder) << name;
        for (const auto& link : library.links)
            EXPECT_TRUE(it->second.links.count(link)) << name << " links " << link << ", the table does not say so";
        for (const auto& link : it->second.links)
            EXPECT_TRUE(library.links.count(link)) << "the table says " << name << " links " << link << "; it does not";
    }
    for (const auto& [name, library] : documented)
        EXPECT_TRUE(build.count(name)) << name << " is in the table but not built";
}

TEST(ProjectMap, TheReadmeLayoutNamesEveryFolderThatIsBuilt) {
    std::set<std::string> listed;
    for (const auto& row : TableAfter(ReadText(Root / "README.md"), "## Layout")) {
        ASSERT_GE(row.size(), 2u);
        const auto folder = Backticked(row[0]);
        ASSERT_EQ(folder.size(), 1u) << row[0];
        EXPECT_TRUE(fs::is_directory(Root / folder[0])) << folder[0] << " is listed but is no folder";
        // Only the top folder is kept, so a row for a folder further down also covers its top
        // folder.
        listed.insert(TopFolder(folder[0]));
    }
    ASSERT_FALSE(listed.empty()) << "README.md has no layout table";
    for (const auto& [name, library] : LibrariesOfTheBuild())
        EXPECT_TRUE(listed.count(TopFolder(library.folder))) << name << " lives in " << library.folder
                                                             << ", which the layout table does not list";
    // Looks at the tree as well as the target map, to catch a top folder that has a CMakeLists.txt
    // but no library in the map.
    for (const auto& entry : fs::directory_iterator(Root)) {
        if (entry.is_directory() && fs::exists(entry.path() / "CMakeLists.txt")) {
            EXPECT_TRUE(listed.count(entry.path().filename().string()))
                << entry.path().filename() << " is built but not in the layout table";
        }
    }
}

// Every path a page of the map names in backticks is there: a folder, a file, or a unit
// named without its ending.
TEST(ProjectMap, EveryNamedPathExists) {
    std::vector<fs::path> pages = {Root / "README.md", Root / "bench/NOTES.md"};
    for (const auto& entry : fs::directory_iterator(Root / "docs")) {
        if (entry.path().extension() == ".md") pages.push_back(entry.path());
    }
    // Asks for at least one slash and allows one at the end. Tokens with blanks, colons or
    // wildcards do not match and are passed over, as is a bare file name.
    static const std::regex pathLike(R"(^[A-Za-z_]+(/[A-Za-z0-9_.+-]*)+$)");
    size_t checked = 0;
    for (const auto& page : pages) {
        ASSERT_TRUE(fs::exists(page)) << page;
        for (const auto& token : Backticked(ReadText(page))) {
            if (!std::regex_match(token, pathLike) || !SourceTops.count(TopFolder(token))) continue;
            const fs::path path = Root / token;
            const bool there = fs::exists(path) || fs::exists(path.string() + ".h") ||
                               fs::exists(path.string() + ".cpp");
            EXPECT_TRUE(there) << page.filename() << " names " << token << ", which is not in the tree";
            ++checked;
        }
    }
    // Guards the filter itself: if the pattern or the folder list stopped matching, the loop would
    // check nothing and still pass.
    EXPECT_GT(checked, 50u) << "the pages name hardly any paths: is the pattern still right?";
}

TEST(ProjectMap, TheIndexLinksEveryLayerPage) {
    const std::string index = ReadText(Root / "docs/ARCHITECTURE.md");
    std::set<std::string> linked;
    // Matches links to a page in the same folder only; a target with a slash or an anchor is not
    // counted as a link to that page.
    static const std::regex link(R"(\]\(([A-Za-z0-9_-]+\.md)\))");
    for (std::sregex_iterator it(index.begin(), index.end(), link), end; it != end; ++it) {
        linked.insert((*it)[1].str());
        EXPECT_TRUE(fs::exists(Root / "docs" / (*it)[1].str())) << "the index links " << (*it)[1] << ", which is missing";
    }
    for (const auto& entry : fs::directory_iterator(Root / "docs")) {
        const auto name = entry.path().filename().string();
        // The index need not link itself; each other page directly in docs must be linked from it.
        if (entry.path().extension() == ".md" && name != "ARCHITECTURE.md") {
            EXPECT_TRUE(linked.count(name)) << "docs/" << name << " is not linked from the index";
        }
    }
}

}  // namespace
