// Bytes decoded into a session at the window: diameters and counts typed into the three rows,
// good and bad, of every magnitude, and the button pressed now and then.
#include "fuzz_check.h"

#include "model/bar_area_model.h"
#include "tests/reference/reference_number.h"
#include "tests/reference/reference_total.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace {

// A text for a box, and the value it must convert to.
struct Typed
{
    std::string text;
    std::optional<double> value; // nothing: the text must fail
    bool anyText = false; // junk, whose value is the reference's reading
};

std::string Printf17g(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// %.17g reads back as the same float for every finite value; "nan" and "inf" are no numbers.
Typed FormattedFloat(double value)
{
    Typed typed {Printf17g(value), std::nullopt};
    if (std::isfinite(value))
        typed.value = value;
    return typed;
}

Typed TypedDiameter(FuzzedDataProvider &input)
{
    switch (input.ConsumeIntegralInRange(0, 4)) {
    case 0: // any bit pattern, subnormals, infinities and NaNs included
        return FormattedFloat(std::bit_cast<double>(input.ConsumeIntegral<std::uint64_t>()));
    case 1: { // a decimal mantissa and exponent, overflowing and underflowing ones included
        const auto mantissa = input.ConsumeIntegral<std::int32_t>();
        const auto exponent = input.ConsumeIntegralInRange(-340, 320);
        const std::string text = std::to_string(mantissa) + "e" + std::to_string(exponent);
        const double value = std::strtod(text.c_str(), nullptr);
        Typed typed {text, std::nullopt};
        if (std::isfinite(value) && (value != 0 || mantissa == 0))
            typed.value = value;
        return typed;
    }
    case 2: { // a binary mantissa scaled by a power of two
        const auto mantissa = input.ConsumeIntegral<std::int32_t>();
        return FormattedFloat(std::ldexp(mantissa, input.ConsumeIntegralInRange(-1100, 1030)));
    }
    case 3: // what people type: a few digits and decimals
        return FormattedFloat(input.ConsumeIntegralInRange(-100000, 100000) / 100.0);
    default: { // anything, as the reference reads it
        std::string text = input.ConsumeRandomLengthString(24);
        const std::optional<double> value = ReferenceDiameter(text);
        return {std::move(text), value, true};
    }
    }
}

Typed TypedCount(FuzzedDataProvider &input)
{
    switch (input.ConsumeIntegralInRange(0, 4)) {
    case 0: { // whole numbers, in range and just beyond it
        const auto count = input.ConsumeIntegralInRange(-33000, 33000);
        Typed typed {std::to_string(count), std::nullopt};
        if (count >= -32768 && count <= 32767)
            typed.value = count;
        return typed;
    }
    case 1: { // any 32-bit number
        const auto count = input.ConsumeIntegral<std::int32_t>();
        Typed typed {std::to_string(count), std::nullopt};
        if (count >= -32768 && count <= 32767)
            typed.value = count;
        return typed;
    }
    case 2: { // a float: a count only when it is whole and in range
        Typed typed = TypedDiameter(input);
        if (typed.anyText) {
            // Only the digits tell whether junk such as 1.000000000000000001 is whole.
            const std::optional<std::int16_t> count = ReferenceCount(typed.text);
            typed.value = count ? std::optional<double>(*count) : std::nullopt;
        } else if (typed.value
            && (*typed.value != std::trunc(*typed.value) || *typed.value < -32768
                || *typed.value > 32767)) {
            typed.value.reset();
        }
        return typed;
    }
    case 3: { // a whole number written with a fraction or an exponent
        const auto count = input.ConsumeIntegralInRange(-3300, 3300);
        return {std::to_string(count) + "0.000e-1", static_cast<double>(count)};
    }
    default: { // anything, as the reference reads it
        std::string text = input.ConsumeRandomLengthString(24);
        const std::optional<std::int16_t> count = ReferenceCount(text);
        return {std::move(text), count ? std::optional<double>(*count) : std::nullopt, true};
    }
    }
}

bool SameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// What the model must hold, kept beside it.
struct Expected
{
    ReferenceRows rows {};
    double total = 0;
};

void CheckHolds(const BarAreaModel &model, const Expected &expected, const std::string &text)
{
    for (int row = 1; row <= 3; ++row) {
        FUZZ_CHECK(
            SameBits(model.Row(row).Diameter, expected.rows[std::size_t(row - 1)].diameter), text);
        FUZZ_CHECK(model.Row(row).Count == expected.rows[std::size_t(row - 1)].count, text);
    }
    FUZZ_CHECK(SameBits(model.TotalArea(), expected.total), text);
    FUZZ_CHECK(std::isfinite(model.TotalArea()), text);
}

void CheckTotalText(const BarAreaModel &model)
{
    const std::string text = model.TotalText();
    FUZZ_CHECK(!text.empty(), text);
    char *end = nullptr;
    const double readBack = std::strtod(text.c_str(), &end);
    FUZZ_CHECK(*end == '\0', text);
    FUZZ_CHECK(SameBits(readBack, model.TotalArea()), text);
    if (model.TotalArea() == 0)
        FUZZ_CHECK(text == "0", text);
    FUZZ_CHECK(text == ReferenceText(model.TotalArea()), text);
    // Plain notation has no trailing zeros after the point, and no point for a whole value.
    if (text.find('E') == std::string::npos && text.find('.') != std::string::npos)
        FUZZ_CHECK(text.back() != '0' && text.back() != '.', text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    BarAreaModel model;
    Expected expected;
    CheckHolds(model, expected, "(new model)");

    while (input.remaining_bytes() > 0) {
        const int action = input.ConsumeIntegralInRange(0, 4);
        const int row = input.ConsumeIntegralInRange(1, 3);
        ReferenceRow &reference = expected.rows[std::size_t(row - 1)];
        if (action <= 1) {
            const Typed typed = TypedDiameter(input);
            const ModelResult result = model.SetDiameter(row, typed.text);
            FUZZ_CHECK((result == ModelResult::Success) == typed.value.has_value(), typed.text);
            if (result == ModelResult::Success) {
                FUZZ_CHECK(SameBits(model.Row(row).Diameter, *typed.value), typed.text);
                reference.diameter = model.Row(row).Diameter;
            } else {
                FUZZ_CHECK(result == ModelResult::ConversionFailed, typed.text);
            }
            CheckHolds(model, expected, typed.text);
        } else if (action <= 3) {
            const Typed typed = TypedCount(input);
            const ModelResult result = model.SetCount(row, typed.text);
            FUZZ_CHECK((result == ModelResult::Success) == typed.value.has_value(), typed.text);
            if (result == ModelResult::Success) {
                FUZZ_CHECK(model.Row(row).Count == *typed.value, typed.text);
                reference.count = model.Row(row).Count;
            } else {
                FUZZ_CHECK(result == ModelResult::ConversionFailed, typed.text);
            }
            CheckHolds(model, expected, typed.text);
        } else {
            const ModelResult result = model.ComputeTotal();
            const std::optional<double> total = ReferenceRoundedTotal(ReferenceSum(expected.rows));
            const std::string what = "ComputeTotal, reference " + Printf17g(total.value_or(NAN));
            FUZZ_CHECK(
                result == (total ? ModelResult::Success : ModelResult::ComputeOverflow), what);
            if (total)
                expected.total = *total;
            CheckHolds(model, expected, what);
            CheckTotalText(model);
        }
    }
    return 0;
}
