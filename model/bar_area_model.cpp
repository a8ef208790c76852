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
    // Row 3 is added last: (r2 + r1) is the same sum as (r1 + r2), but adding row 3 to either of
    // the others first can round differently, or cancel a large pair and keep a small row whole.
    const double sum = (RowArea(m_rows[1]) + RowArea(m_rows[0])) + RowArea(m_rows[2]);
    if (!std::isfinite(sum))
        return ModelResult::ComputeOverflow;
    // A finite sum's two-decimal text always reads back: each row is at most a quarter of the
    // float maximum, so rounding it to 15 digits cannot carry the sum of three past the maximum.
    m_totalArea = number_text::ParseReal(number_text::FormatTwoDecimals(sum)).value();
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
