// The four exchange engines: each performs one read or write of one setting
// row with the controller. The caller has written the function-name tag; the
// engines touch the last-error pair only through the controller error code.
#pragma once

#include <cstdint>

#include "link/driver.h"

namespace zds4::exchange {

// Rows of kIntegerSettings. ioSelector 0 reads into *value, 1 writes *value.
uint32_t integerExchange(int32_t row, driver::FT_HANDLE handle, char target, uint32_t ioSelector,
                         uint32_t *value, bool bcc);

// Rows of kRealSettings; values travel as sign, three digits, '.', six digits.
uint32_t realExchange(int32_t row, driver::FT_HANDLE handle, char target, uint32_t ioSelector, double *value,
                      bool bcc);

// Rows of kLongSettings; values travel as a sign and ten digits.
uint32_t longExchange(int32_t row, driver::FT_HANDLE handle, char target, uint32_t ioSelector, int32_t *value,
                      bool bcc);

// Rows of kDualOutputSettings, always a read: the reply's data field is copied
// into record (22 or 34 characters, not terminated) and checked there.
uint32_t dualOutputRead(int32_t row, driver::FT_HANDLE handle, char target, char *record, bool bcc);

} // namespace zds4::exchange
