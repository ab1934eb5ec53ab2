// Prints the shared failure sentence of each line of standard input,
// "FUNCTION RESULT CONTROLLER [DETAIL...]", so that the Python package's
// sentences can be held to it.
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>

#include "zds4_facts/failure_text.h"

int main() {
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream fields(line);
        std::string function, detail;
        uint32_t result = 0;
        int32_t controller = 0;
        if (!(fields >> function >> result >> controller)) {
            std::cerr << "failure_sentence: cannot read \"" << line << "\"\n";
            return 2;
        }
        std::getline(fields >> std::ws, detail);
        std::cout << zds4::facts::failureSentence(function, result, controller, detail) << "\n";
    }
    return 0;
}
