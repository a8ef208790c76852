#include "model/bar_area_model.h"

#include "model/number_text.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <utility>

namespace {

// Evaluated strictly left to right: ((count * pi) * d) * d, then / 4.
double RowArea(const BarRow &row)
{
    return static_cast<double>(row.Count) * BarAreaModel::kBarAreaPi * row.Diameter * row.Diameter
        / BarAreaModel::kAreaDivisor;
}

} // namespace

ModelResult BarAreaModel::SetDiameter(int row, std::string_view text)
{
    BarRow &target = RowAt(row);
    const std::optional<double> diameter = number_text::ParseReal(text);
    if (!diameter)
        return ModelResult::ConversionFailed;
    target.Diameter = *diameter;
    return ModelResult::Success;
}

ModelResult BarAreaModel::SetCount(int row, std::string_view text)
{
    BarRow &target = RowAt(row);
    const std::optional<std::int16_t> count = number_text::ParseCount(text);
    if (!count)
        return ModelResult::ConversionFailed;
    target.Count = *count;
    return ModelResult::Success;
}

ModelResult BarAreaModel::ComputeTotal()
{
    // The second row is added first: the order of the additions shows in the last bits.
    const double sum = (RowArea(m_rows[1]) + RowArea(m_rows[0])) + RowArea(m_rows[2]);
    if (!std::isfinite(sum))
        return ModelResult::ComputeOverflow;
    // Each row is at most a quarter of the float maximum, so rounding to 15 digits cannot carry
    // the sum past it; should it ever, that is an overflow too, never an infinite total.
    const std::optional<double> rounded =
        number_text::ParseReal(number_text::FormatTwoDecimals(sum));
    if (!rounded)
        return ModelResult::ComputeOverflow;
    m_totalArea = *rounded;
    return ModelResult::Success;
}

std::string BarAreaModel::TotalText() const
{
    return number_text::FormatGeneral(m_totalArea);
}

const BarRow &BarAreaModel::Row(int row) const
{
    if (row < 1 || row > kRowCount)
#if defined(__cpp_exceptions)
        throw std::out_of_range("bar row must be 1, 2 or 3");
#else
        std::abort(); // the web core, built without exceptions: no caller ever passes another row
#endif
    return m_rows[static_cast<std::size_t>(row - 1)];
}

BarRow &BarAreaModel::RowAt(int row)
{
    return const_cast<BarRow &>(std::as_const(*this).Row(row));
}
