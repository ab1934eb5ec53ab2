#include "exchange/engines.h"
#include "exchange/setting_exchange.h"
#include "protocol/setting_tables.h"
#include "exchange/value_fields.h"
#include "protocol/frame_codec.h"

namespace zds4::exchange {
namespace {

struct RealFormat {
    using Row = RealSetting;
    using Value = double;
    static constexpr size_t kFieldLength = kRealFieldLength;
    static constexpr Dialect kDialect = Dialect::Real;

    // Written so that NaN lies outside every row's limits.
    static bool inLimits(Value v, const Row &row) { return v >= row.minimum && v <= row.maximum; }
    static bool encode(Value v, const Row &row, char *field) { return encodeReal(v, row.threeDecimals != 0, field); }
    static bool isWellFormed(const char *field) { return frame::isFixedPoint(field); }
    static Value decode(const char *field) { return decodeReal(field); }
    static void traceInvalidParameter() { ZDS4_TRACE_TAGGED("%s(), <ERROR : Invalid Parameter>\n"); }
    static void traceRefused(Value) { ZDS4_TRACE_TAGGED("%s(), <ERROR : Invalid Parameter>\n"); }
    static void traceWritten() { ZDS4_TRACE_TAGGED("*** %s()*** <Normal Complete>\n"); }
};

} // namespace

uint32_t realExchange(int32_t row, driver::FT_HANDLE handle, char target, uint32_t ioSelector, double *value,
                      bool bcc) {
    return settingExchange<RealFormat>(kRealSettings[static_cast<size_t>(row)], handle, target, ioSelector, value,
                                       bcc);
}

} // namespace zds4::exchange
