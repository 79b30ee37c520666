#pragma once
// Tamberic, the reaction-mechanism program: its captions, the windows its
// main window and its entry create (in the order they are created; a window
// not built yet has an empty line and its commands say so), and its
// "Mechanistic" menu: the two example windows of the shared main window and
// a table of entries that each show a reaction-model window, served by one
// command.
#include <span>
#include <string>

#include "mainwindow/ProgramProfile.h"

namespace pellucor::apps {

// A "Mechanistic" entry that shows a reaction-model window (kinwin::ModelWindows):
// the entry's name, its caption and the global name of the window. The
// entry's handler is known by its name and "Click" ("PrimitivePassivation1Click"),
// as the main window's LastHandler reports it. A row without a name is a
// separator.
struct WindowCommand {
    const char* name = nullptr;
    const char* caption = nullptr;
    const char* window = nullptr;
};
// In the menu's order, after the two example windows.
std::span<const WindowCommand> ModelWindowCommands();

// Runs the entry whose handler is `handler` as its menu entry does; false
// when no entry of `form` has that handler.
bool RunWindowCommand(mainwindow::TMainForm& form, const std::string& handler);

class TambericProfile final : public mainwindow::ProgramProfile {
public:
    QString ApplicationTitle() const override;
    QString Caption() const override;
    std::string ProgramName() const override { return "Tamberic"; }
    mainwindow::WindowList OwnedWindows() const override;
    mainwindow::WindowList EntryWindows() const override;
    void BuildMechanisticMenu(mainwindow::TMainForm& form, QMenu& menu) const override;
};

}  // namespace pellucor::apps
