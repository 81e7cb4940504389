#include "shapes/exact_geometry.h"

#include <cmath>

namespace {

bool Greater(const Uint256& a, const Uint256& b) {
    return a.high != b.high ? a.high > b.high : a.low > b.low;
}

// q * 2^shift, for 0 <= shift and q below 2^(256 - shift).
Uint256 ShiftLeft(Uint128 q, int shift) {
    if (shift == 0)
        return {0, q};
    if (shift < 128)
        return {q >> (128 - shift), q << shift};
    return {q << (shift - 128), 0};
}

} // namespace

Uint256 Multiply(Uint128 x, Uint128 y) {
    const uint64_t x0 = uint64_t(x), x1 = uint64_t(x >> 64);
    const uint64_t y0 = uint64_t(y), y1 = uint64_t(y >> 64);
    const Uint128 p00 = Uint128(x0) * y0, p01 = Uint128(x0) * y1;
    const Uint128 p10 = Uint128(x1) * y0, p11 = Uint128(x1) * y1;
    // Below 3 * 2^64, so it cannot overflow.
    const Uint128 middle = (p00 >> 64) + uint64_t(p01) + uint64_t(p10);
    return {p11 + (p01 >> 64) + (p10 >> 64) + (middle >> 64), (middle << 64) | uint64_t(p00)};
}

ExactTolerance::ExactTolerance(double tolerance) {
    // Every value compared is at least 0 and every scale above it.
    if (tolerance < 0) {
        m_kind = kAlways;
        return;
    }
    if (!std::isfinite(tolerance)) {
        m_kind = kNever;
        return;
    }
    m_kind = kFinite;
    int exponent;
    double fraction = std::frexp(tolerance, &exponent);
    m_mantissa = uint64_t(std::ldexp(fraction, 53));
    m_exponent = exponent - 53;
}

bool ExactTolerance::ExceededBy(const Uint256& value, Uint128 scale) const {
    if (m_kind != kFinite)
        return m_kind == kAlways;
    // Below 2^53 * 2^66, and not 0 when the exponent is: only the zero
    // tolerance has a zero mantissa, and its exponent is -53.
    const Uint128 product = Uint128(m_mantissa) * scale;
    if (m_exponent >= 0) {
        // Shifted this far, the product passes every value.
        if (m_exponent > 255 - 119)
            return false;
        return Greater(value, ShiftLeft(product, m_exponent));
    }
    // value * 2^k > product exactly when value > floor(product / 2^k).
    const int k = -m_exponent;
    const Uint128 floor = k >= 128 ? 0 : product >> k;
    return value.high != 0 || value.low > floor;
}
