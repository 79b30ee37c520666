// Writes the circuit pictures of the built-in model library and "NONE.BMP"
// into the folder given as the first argument (the program folder's bmp
// folder, or a folder the set-up copies from).
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/ModelLibrary.h"
#include "tools/circuitpics/CircuitPicture.h"
#include "tools/circuitpics/MechanismPicture.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <bmp folder>\n", argv[0]);
        return 2;
    }
    // Text needs the GUI application; no screen is ever needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The model library's codes and those the reaction-model windows show.
    std::vector<std::string> codes = pellucor::SystemModelLibrary();
    for (const char* code : {"(CR(CR))", "(CR(LR)(LR))", "(CR(CR)(CR))", "(CR(LR)(LR)(LR))", "(CR(CR)(CR)(CR))",
                             "(CR(LR)(LR)(LR)(LR))", "(CR(CR)(CR)(CR)(CR))", "R(CR(LR))"})
        if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
    int failed = pellucor::circuitpics::WriteCircuitPictures(argv[1], codes);
    failed += pellucor::circuitpics::WriteMechanismPictures(argv[1]);
    if (failed) std::fprintf(stderr, "%d circuit pictures could not be written\n", failed);
    return failed ? 1 : 0;
}
