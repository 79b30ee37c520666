/*
 * Sets up Qt and the platform services, runs the one main window until it closes, then takes the
 * print services down. The services are locals declared before the window, so they outlive it.
 */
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
    QApplication::setApplicationDisplayName(profile.ApplicationTitle());
    // Qt adopts the user's locale; numbers in files are always C-locale.
    std::setlocale(LC_NUMERIC, "C");
    platform::qt::QtServices services;
    platform::qt::QtDesktopServices desktop;
    // Print jobs become PDF files; the desktop's print dialog names the file.
    platform::PdfPrinter printer("print.pdf");
    platform::QtPrintDialog printDialog;
    platform::InstallPrintServices({&printer, &printDialog});
    // The window exists only inside this block: it is destroyed before a handler shows its message
    // and before the print services are reset.
    try {
        mainwindow::TMainForm form(profile);
        form.CreateEntryWindows();
        QObject::connect(&form, &mainwindow::TMainForm::Closed, &app, &QApplication::quit);
        form.show();
        app.exec();
    } catch (const std::exception& e) {
        platform::ShowMessage(e.what(), programName);
    }
    // Reached after a normal end and after a caught exception, while printer and printDialog still
    // exist.
    platform::ResetPrintServices();
    return 0;
}

}  // namespace pellucor::apps
