#pragma once

// Documents are measured in millimetres and drawn in pixels of 1/96 inch, the unit
// of font sizes in templates.
inline constexpr double kReportDpi = 96.0;
inline constexpr double kMmPerInch = 25.4;

inline constexpr double mmToPx(double mm)
{
    return mm * kReportDpi / kMmPerInch;
}

inline constexpr double pxToMm(double px)
{
    return px * kMmPerInch / kReportDpi;
}
