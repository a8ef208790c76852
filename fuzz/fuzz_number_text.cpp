// Any bytes as the text of a diameter box and of a count box.
#include "fuzz_check.h"

#include "model/bar_area_model.h"
#include "model/number_text.h"
#include "tests/reference/reference_number.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr double kEarlierDiameter = 7.25;
constexpr std::int16_t kEarlierCount = -123;

bool SameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// A model whose three rows already hold values that converted, as after the window's Load.
BarAreaModel FilledModel()
{
    BarAreaModel model;
    for (int row = 1; row <= BarAreaModel::kRowCount; ++row) {
        model.SetDiameter(row, "7.25");
        model.SetCount(row, "-123");
    }
    return model;
}

void CheckOtherRowsKept(const BarAreaModel &model, int changedRow, std::string_view text)
{
    for (int row = 1; row <= BarAreaModel::kRowCount; ++row) {
        if (row == changedRow)
            continue;
        FUZZ_CHECK(SameBits(model.Row(row).Diameter, kEarlierDiameter), text);
        FUZZ_CHECK(model.Row(row).Count == kEarlierCount, text);
    }
}

void CheckDiameter(std::string_view text, int row)
{
    BarAreaModel model = FilledModel();
    const ModelResult result = model.SetDiameter(row, text);
    FUZZ_CHECK(result == ModelResult::Success || result == ModelResult::ConversionFailed, text);
    const double stored = model.Row(row).Diameter;
    if (result == ModelResult::Success) {
        FUZZ_CHECK(std::isfinite(stored), text);
    } else {
        FUZZ_CHECK(SameBits(stored, kEarlierDiameter), text);
    }
    FUZZ_CHECK(model.Row(row).Count == kEarlierCount, text);
    CheckOtherRowsKept(model, row, text);

    const std::optional<double> parsed = number_text::ParseReal(text);
    FUZZ_CHECK(parsed.has_value() == (result == ModelResult::Success), text);
    FUZZ_CHECK(!parsed || SameBits(*parsed, stored), text);
}

void CheckCount(std::string_view text, int row)
{
    BarAreaModel model = FilledModel();
    const ModelResult result = model.SetCount(row, text);
    FUZZ_CHECK(result == ModelResult::Success || result == ModelResult::ConversionFailed, text);
    const std::int16_t stored = model.Row(row).Count;
    if (result != ModelResult::Success)
        FUZZ_CHECK(stored == kEarlierCount, text);
    FUZZ_CHECK(SameBits(model.Row(row).Diameter, kEarlierDiameter), text);
    CheckOtherRowsKept(model, row, text);

    const std::optional<std::int16_t> parsed = number_text::ParseCount(text);
    FUZZ_CHECK(parsed.has_value() == (result == ModelResult::Success), text);
    FUZZ_CHECK(!parsed || *parsed == stored, text);
    // A count is a whole number in -32768 ... 32767, which a 64-bit float holds exactly: the same
    // text read as a diameter must give that very number.
    if (parsed) {
        const std::optional<double> real = number_text::ParseReal(text);
        FUZZ_CHECK(real.has_value(), text);
        FUZZ_CHECK(*real == static_cast<double>(*parsed), text);
    }
}

// The reference reads every text as the model must: whether it is a number, and its value as a
// diameter (strtod's, to the last bit: beyond the float range either way, overflow or a nonzero
// text that reads as zero, is not a diameter) and as a count.
void CheckAgainstReference(std::string_view text)
{
    const std::optional<double> real = number_text::ParseReal(text);
    const std::optional<double> reference = ReferenceDiameter(text);
    FUZZ_CHECK(real.has_value() == reference.has_value(), text);
    FUZZ_CHECK(!real || SameBits(*real, *reference), text);
    FUZZ_CHECK(number_text::ParseCount(text) == ReferenceCount(text), text);
}

// For a plain ASCII decimal, strtod is a second judge of a count, apart from the reference's
// decimal digits.
void CheckCountAgainstStrtod(std::string_view text, const ReferenceNumber &number)
{
    const double value = Strtod(number.ascii);
    const bool allZero = number.significant.empty();

    // Whether a count is whole is decided on its decimal digits, so strtod, which rounds, can
    // only judge texts that its double tells apart from every whole number: with at most 15
    // significant digits (DBL_DIG) distinct decimals stay distinct doubles, as long as the value
    // is not below the normal range, where that guarantee ends (1e-400 reads as 0). Beyond 15
    // digits strtod reads 32767.00000000000000001 as 32767 though the text is not whole.
    const bool belowNormalRange =
        !allZero && std::fpclassify(value) != FP_NORMAL && std::isfinite(value);
    if (number.significant.size() > 15 || belowNormalRange)
        return;
    const bool wholeInRange =
        std::isfinite(value) && value == std::trunc(value) && value >= -32768.0 && value <= 32767.0;
    const std::optional<std::int16_t> count = number_text::ParseCount(text);
    FUZZ_CHECK(count.has_value() == wholeInRange, text);
    FUZZ_CHECK(!count || static_cast<double>(*count) == value, text);
}

// Spaces around a number, and the full-width forms of its characters, change nothing.
void CheckSameAsPlain(std::string_view plain, const std::string &variant)
{
    const std::optional<double> real = number_text::ParseReal(plain);
    const std::optional<double> variantReal = number_text::ParseReal(variant);
    FUZZ_CHECK(real.has_value() == variantReal.has_value(), variant);
    FUZZ_CHECK(!real || SameBits(*real, *variantReal), variant);
    FUZZ_CHECK(number_text::ParseCount(plain) == number_text::ParseCount(variant), variant);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const int row = static_cast<int>(size % 3) + 1;
    CheckDiameter(text, row);
    CheckCount(text, row);
    CheckAgainstReference(text);
    // A plain ASCII decimal: the number is the whole text, with no space and no full-width form.
    if (const std::optional<ReferenceNumber> number = ReadNumber(text);
        number && number->ascii == text) {
        CheckCountAgainstStrtod(text, *number);
        CheckSameAsPlain(text, " \t" + std::string(text) + "\n ");
        CheckSameAsPlain(text, "\u3000" + FullWidthTwin(text) + "\u3000");
    }
    return 0;
}
