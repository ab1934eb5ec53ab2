#include "exchange/engines.h"
#include "exchange/setting_exchange.h"
#include "protocol/setting_tables.h"
#include "exchange/value_fields.h"
#include "protocol/frame_codec.h"

namespace zds4::exchange {
namespace {

// Shared with the long engine, whose rows and trace texts are the same.
void traceIntegerInvalid() { ZDS4_TRACE_TAGGED("%s(), <ERROR : Invalid Prarameter>\n"); }
void traceIntegerRefused(long value) { ZDS4_TRACE_TAGGED("%s(), <ERROR : Invalid Prarameter. Set Data=%ld >\n", value); }
void traceIntegerWritten() { ZDS4_TRACE_TAGGED("*** %s() *** <Normal Complete>\n"); }

struct IntegerFormat {
    using Row = IntegerSetting;
    using Value = uint32_t;
    static constexpr size_t kFieldLength = kIntegerFieldLength;
    static constexpr Dialect kDialect = Dialect::IntegerLong;

    static bool inLimits(Value v, const Row &row) { return v >= row.minimum && v <= row.maximum; }
    static bool encode(Value v, const Row &, char *field) {
        encodeInteger(v, field);
        return true;
    }
    static bool isWellFormed(const char *field) { return frame::isDigitField(field, kFieldLength); }
    static Value decode(const char *field) { return decodeInteger(field); }
    static void traceInvalidParameter() { traceIntegerInvalid(); }
    static void traceRefused(Value v) { traceIntegerRefused(static_cast<long>(v)); }
    static void traceWritten() { traceIntegerWritten(); }
};

// Limits are compared as unsigned numbers, so every negative value is outside them.
struct LongFormat {
    using Row = LongSetting;
    using Value = int32_t;
    static constexpr size_t kFieldLength = kLongFieldLength;
    static constexpr Dialect kDialect = Dialect::IntegerLong;

    static bool inLimits(Value v, const Row &row) {
        const auto u = static_cast<uint32_t>(v);
        return u >= row.minimum && u <= row.maximum;
    }
    static bool encode(Value v, const Row &, char *field) {
        encodeLong(v, field);
        return true;
    }
    static bool isWellFormed(const char *field) { return frame::isSigned10(field); }
    static Value decode(const char *field) { return decodeLong(field); }
    static void traceInvalidParameter() { traceIntegerInvalid(); }
    static void traceRefused(Value v) { traceIntegerRefused(static_cast<long>(v)); }
    static void traceWritten() { traceIntegerWritten(); }
};

} // namespace

uint32_t integerExchange(int32_t row, driver::FT_HANDLE handle, char target, uint32_t ioSelector, uint32_t *value,
                         bool bcc) {
    return settingExchange<IntegerFormat>(kIntegerSettings[static_cast<size_t>(row)], handle, target, ioSelector,
                                          value, bcc);
}

uint32_t longExchange(int32_t row, driver::FT_HANDLE handle, char target, uint32_t ioSelector, int32_t *value,
                      bool bcc) {
    return settingExchange<LongFormat>(kLongSettings[static_cast<size_t>(row)], handle, target, ioSelector, value,
                                       bcc);
}

} // namespace zds4::exchange
