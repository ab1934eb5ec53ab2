// zds4: the controller from the command line. See zds4 --help.
#include <unistd.h>

#include <iostream>

#include "app.h"
#include "interrupt.h"
#include "output.h"

int main(int argc, char **argv) {
    zds4::cli::installInterruptHandler();
    // Standard output through a buffer that keeps the reason of a failed write
    // (a full disk, a closed pipe), so that the tool can say it and exit
    // non-zero.
    zds4::cli::FileBuffer stdoutBuffer(STDOUT_FILENO);
    std::ostream out(&stdoutBuffer);
    return zds4::cli::run(argc, argv, out, std::cerr, isatty(STDERR_FILENO) == 1);
}
