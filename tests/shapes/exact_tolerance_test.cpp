// The exact tolerance test against Boost.Multiprecision's unbounded integers,
// over values and scales of every size it takes and tolerances across the
// whole double range.
#include <gtest/gtest.h>

#include <boost/multiprecision/cpp_int.hpp>
#include <cmath>
#include <cstdint>
#include <random>

#include "shapes/exact_geometry.h"

namespace {

using Big = boost::multiprecision::cpp_int;

Big FromWide(const Uint256& v) {
    auto part = [](Uint128 u) { return (Big(uint64_t(u >> 64)) << 64) | Big(uint64_t(u)); };
    return (part(v.high) << 128) | part(v.low);
}

Big FromNarrow(Uint128 u) {
    return FromWide({0, u});
}

// The integer part of tolerance * scale, for a tolerance of at least 0: its
// double is an integer times a power of two.
Big FloorOfProduct(double tolerance, const Big& scale) {
    int exponent;
    double fraction = std::frexp(tolerance, &exponent);
    Big product = Big(int64_t(std::ldexp(fraction, 53))) * scale;
    exponent -= 53;
    return exponent >= 0 ? Big(product << exponent) : Big(product >> -exponent);
}

// Random bits, below 2^bits.
Uint128 Below(std::mt19937_64& random, int bits) {
    Uint128 v = (Uint128(random()) << 64) | random();
    return bits >= 128 ? v : v & ((Uint128(1) << bits) - 1);
}

} // namespace

TEST(ExactTolerance, MultipliesInto256Bits) {
    std::mt19937_64 random(7);
    for (int k = 0; k < 2000; ++k) {
        Uint128 x = Below(random, 1 + int(random() % 128)),
                y = Below(random, 1 + int(random() % 128));
        ASSERT_EQ(FromWide(Multiply(x, y)), FromNarrow(x) * FromNarrow(y));
    }
}

// Each value is drawn near tolerance * scale, where the comparison turns.
TEST(ExactTolerance, DecidesAsExactArithmeticDoes) {
    std::mt19937_64 random(11);
    const double tolerances[] = {0,       5,       0.5,
                                 0.1,     1e-30,   std::ldexp(1.0, -1074),
                                 1e20,    3e38,    std::ldexp(1.0, 100),
                                 7.25e15, 1.0 / 3, 123456789.125};
    int checked = 0;
    for (double tolerance : tolerances) {
        ExactTolerance exact(tolerance);
        for (int k = 0; k < 500; ++k) {
            Uint128 scale = 1 + Below(random, int(random() % 66));
            Big target = FloorOfProduct(tolerance, FromNarrow(scale));
            Big limit = Big(1) << 131;
            Big value = target > limit ? Big(Below(random, 128)) : target;
            value += int(random() % 5) - 2;
            if (value < 0 || value >= limit)
                continue;
            Uint256 wide{Uint128(value >> 128), Uint128(value & ((Big(1) << 128) - 1))};
            // An integer exceeds tolerance * scale when it exceeds its floor.
            ASSERT_EQ(exact.ExceededBy(wide, scale),
                      value > FloorOfProduct(tolerance, FromNarrow(scale)))
                << "tolerance " << tolerance << ", value " << value << ", scale "
                << FromNarrow(scale);
            ++checked;
        }
    }
    EXPECT_GT(checked, 4000);
}

TEST(ExactTolerance, NegativeToleranceIsAlwaysExceededAndNonFiniteNever) {
    const Uint256 zero{0, 0}, large{Uint128(1) << 3, 0};
    EXPECT_TRUE(ExactTolerance(-1).ExceededBy(zero, 1));
    EXPECT_FALSE(ExactTolerance(INFINITY).ExceededBy(large, 1));
    EXPECT_FALSE(ExactTolerance(NAN).ExceededBy(large, 1));
    EXPECT_FALSE(ExactTolerance(0).ExceededBy(zero, 1));
    EXPECT_TRUE(ExactTolerance(0).ExceededBy({0, 1}, 1));
}
