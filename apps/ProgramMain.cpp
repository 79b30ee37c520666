#include "apps/ProgramMain.h"

#include <QApplication>
#include <clocale>
#include <exception>

#include "mainwindow/MainForm.h"
#include "platform/Services.h"
#include "platform/gfx/PdfPrinter.h"
#include "platform/gfx/PrintServices.h"
#include "platform/qt/QtDesktop.h"
#include "platform/qt/QtServices.h"

namespace pellucor::apps {

int RunProgram(int argc, char** argv, const char* programName,
               const mainwindow::ProgramProfile& profile) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(programName);
    // No application display name: Qt would append it to every caption,
    // and the small boxes whose captions carry the message would cut them.
    // The application title is the main window's icon text instead.
    // Qt adopts the user's locale; numbers in files are always C-locale.
    std::setlocale(LC_NUMERIC, "C");
    // A program folder named by PELLUCOR_HOME is the working folder, which
    // a first start takes as the program folder.
    const bool entered = platform::qt::EnterNamedProgramFolder();
    platform::qt::QtServices services;
    if (!entered)
        platform::ShowMessage("The program folder " + platform::qt::NamedProgramFolder().value_or("") +
                                  " (PELLUCOR_HOME) cannot be used; the program starts in the folder it "
                                  "was started from.",
                              programName);
    platform::qt::QtDesktopServices desktop;
    // Print jobs become PDF files; the desktop's print dialog names the file.
    platform::PdfPrinter printer("print.pdf");
    platform::QtPrintDialog printDialog;
    platform::InstallPrintServices({&printer, &printDialog});
    try {
        mainwindow::TMainForm form(profile);
        form.CreateEntryWindows();
        QObject::connect(&form, &mainwindow::TMainForm::Closed, &app, &QApplication::quit);
        form.show();
        app.exec();
    } catch (const std::exception& e) {
        platform::ShowMessage(e.what(), programName);
    }
    platform::ResetPrintServices();
    return 0;
}

}  // namespace pellucor::apps
