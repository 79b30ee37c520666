#pragma once
// The pages of the programs' help file "Tavri320.hlp": HTML written here so
// that the element table is produced from the circuit engine's own element
// table and can never disagree with what the programs fit.
//
// The help file itself is the contents page; the other pages lie in the
// folder of the same name without ".hlp" beside it ("Tavri320/"), each topic
// number as "topic<number>.html" (2870: technical support).
#include <map>
#include <string>

namespace pellucor::helppages {

inline constexpr const char* HelpFileName = "Tavri320.hlp";
inline constexpr int TechSupportTopic = 2870;

// File name (relative to the program folder) -> HTML text.
std::map<std::string, std::string> HelpPages();

// Writes every page below `programFolder`; false when a file could not be written.
bool WriteHelpPages(const std::string& programFolder);

}  // namespace pellucor::helppages
