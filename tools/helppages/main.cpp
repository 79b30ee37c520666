// Writes the help file and its pages into the folder named on the command line.
#include <cstdio>

#include "tools/helppages/HelpPages.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: helppages <program folder>\n");
        return 2;
    }
    return pellucor::helppages::WriteHelpPages(argv[1]) ? 0 : 1;
}
