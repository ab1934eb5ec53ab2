// The 110 setting, state and action functions as the generated Python modules
// see them: the function list joined with each function's table row.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zds4::python {

struct Limit {
    double minimum;
    double maximum;
    std::string text; // "0 to 1", "-999.999999 to 999.999999", as the tool writes limits
};

struct FunctionRow {
    int ordinal;
    std::string name;   // ZDS4_HeadSetupMode
    std::string method; // head_setup_mode
    std::string engine; // Integer, Real, Long or Dual
    std::string kind;   // the argument list, as in the function list
    std::string target; // the target character, before any index is added
    std::string read;   // read mnemonic, empty when the function cannot read
    std::string write;  // write mnemonic, empty when it cannot write
    std::vector<Limit> limits; // one row; three for the memory copy
    bool threeDecimals;
    uint32_t recordLength; // dual-output reads: characters of the record
};

// In the order of the function list.
std::vector<FunctionRow> functionRows();

// ZDS4_HeadSetupMode -> head_setup_mode, ZDS4_GetLowerLimit1JudgeCount -> get_lower_limit1_judge_count.
std::string snakeCase(const std::string &name);

} // namespace zds4::python
