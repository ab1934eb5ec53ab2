// zds4: the controller from the command line. See zds4 --help.
#include <unistd.h>

#include <iostream>

#include "app.h"
#include "interrupt.h"

int main(int argc, char **argv) {
    zds4::cli::installInterruptHandler();
    return zds4::cli::run(argc, argv, std::cout, std::cerr, isatty(STDERR_FILENO) == 1);
}
