#pragma once
// The printer the windows print on and the dialog that sets it up before a
// job. The programs install a PDF printer (the job goes to a file the print
// dialog names) and the desktop's dialog; tests install a recording printer
// and a scripted dialog (platform/testing/GfxDoubles.h).
#include "platform/gfx/Printer.h"

namespace pellucor::platform {

struct PrintServices {
    Printer* printer = nullptr;
    PrintDialogService* dialog = nullptr;
};

// Never null members: until something is installed, a PDF printer writing
// "print.pdf" in the working folder and a dialog that says yes.
PrintServices& Printing();
void InstallPrintServices(const PrintServices& services);
// Back to the defaults.
void ResetPrintServices();

}  // namespace pellucor::platform
