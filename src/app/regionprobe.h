#pragma once

#include <QString>
#include <memory>

// The system's regional format, which the program checks on Windows only.
class RegionProbe
{
public:
    virtual ~RegionProbe() = default;
    // The culture name, e.g. "de-CH"; callers trim it.
    virtual QString cultureName() = 0;
    // Opens the system's regional settings panel and returns at once.
    virtual void openRegionSettings() = 0;
};

// The probe of this platform, or nullptr where the program checks no region.
std::unique_ptr<RegionProbe> PlatformRegionProbe();
