// zds4: the controller from the command line. See zds4 --help.
// The arguments come in UTF-16 (wmain, linked with -municode) and go on in
// UTF-8, so that any file name reaches the wide-character calls whole; a
// console is written in UTF-16 (sys::writeSome).
#include <io.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app.h"
#include "interrupt.h"
#include "output.h"
#include "wide_text.h"

int wmain(int argc, wchar_t **wargv) {
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i)
        arguments.push_back(zds4::cli::sys::utf8Of(wargv[i]));
    std::vector<char *> argv;
    for (std::string &a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    zds4::cli::installInterruptHandler();
    // Both streams through buffers of the tool's own, which show UTF-8 text on a console as it is meant.
    zds4::cli::FileBuffer stdoutBuffer(_fileno(stdout));
    std::ostream out(&stdoutBuffer);
    zds4::cli::FileBuffer stderrBuffer(_fileno(stderr));
    std::ostream err(&stderrBuffer);
    err.setf(std::ios::unitbuf); // every message at once, as std::cerr writes it
    return zds4::cli::run(argc, argv.data(), out, err, _isatty(_fileno(stderr)) != 0);
}
