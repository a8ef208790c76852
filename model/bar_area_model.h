#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// One row of steel reinforcing bars of the same diameter.
struct BarRow
{
    double Diameter = 0;
    std::int16_t Count = 0;
};

enum class ModelResult {
    Success,
    ConversionFailed, // the text is not a number of the kind asked for; nothing was stored
    ComputeOverflow, // the total is beyond the float range; the last total stays
};

// The arithmetic of the calculator: three rows of bars and their total cross-section area,
// rounded to two decimals. Each input keeps the last value that converted.
class BarAreaModel
{
public:
    static constexpr int kRowCount = 3;
    // The circle factor engineers use for bar areas here, not the full value of pi.
    static constexpr double kBarAreaPi = 3.1415;
    static constexpr double kAreaDivisor = 4;

    // row is 1, 2 or 3; text is the box's whole text.
    ModelResult SetDiameter(int row, std::string_view text);
    ModelResult SetCount(int row, std::string_view text);

    ModelResult ComputeTotal();
    std::string TotalText() const;

    const BarRow &Row(int row) const;
    double TotalArea() const { return m_totalArea; }

private:
    BarRow &RowAt(int row);

    std::array<BarRow, kRowCount> m_rows {};
    double m_totalArea = 0; // already rounded to two decimals
};
