/*
 * Keeps one shared pair of plain pointers to the printer and dialog in use; installing copies the
 * pointers only, so the installed objects must outlive their use.
 */
#include "platform/gfx/PrintServices.h"

#include <memory>

#include "platform/gfx/PdfPrinter.h"

namespace pellucor::platform {

namespace {

class YesDialog final : public PrintDialogService {
public:
    bool Execute(Printer&) override { return true; }
};

PrintServices& Installed() {
    static PrintServices s;
    return s;
}

}  // namespace

PrintServices& Printing() {
    PrintServices& s = Installed();
    // Each member is checked on its own: installing only a printer still brings in the yes dialog.
    if (!s.printer) {
        static std::unique_ptr<PdfPrinter> pdf;
        if (!pdf) pdf = std::make_unique<PdfPrinter>("print.pdf");
        s.printer = pdf.get();
    }
    if (!s.dialog) {
        static YesDialog yes;
        s.dialog = &yes;
    }
    return s;
}

void InstallPrintServices(const PrintServices& services) { Installed() = services; }

void ResetPrintServices() { Installed() = {}; }

}  // namespace pellucor::platform
