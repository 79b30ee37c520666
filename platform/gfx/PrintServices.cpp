#include "platform/gfx/PrintServices.h"

#include <memory>

#include "platform/Services.h"
#include "platform/gfx/PdfPrinter.h"

namespace pellucor::platform {

namespace {

// Until a program or a test installs its dialog, nobody can confirm a print
// job: none is printed, and no file appears where nobody asked for one.
class NobodyDialog final : public PrintDialogService {
public:
    bool Execute(Printer&) override {
        ReportError("Printing: no print dialog is installed; nothing was printed.");
        return false;
    }
};

PrintServices& Installed() {
    static PrintServices s;
    return s;
}

}  // namespace

PrintServices& Printing() {
    PrintServices& s = Installed();
    if (!s.printer) {
        static std::unique_ptr<PdfPrinter> pdf;
        if (!pdf) pdf = std::make_unique<PdfPrinter>("print.pdf");
        s.printer = pdf.get();
    }
    if (!s.dialog) {
        static NobodyDialog nobody;
        s.dialog = &nobody;
    }
    return s;
}

void InstallPrintServices(const PrintServices& services) { Installed() = services; }

void ResetPrintServices() { Installed() = {}; }

}  // namespace pellucor::platform
