// Runs the programs a test starts at another display scale. wine takes the DPI from the user's LogPixels
// value when a program starts, so a program started while a DisplayScale lives draws at its DPI; the value goes
// back to what it was on every way out of the scope (scripts/test also sets 96 when it starts).
#pragma once

#include <windows.h>

namespace testsupport {

class DisplayScale {
public:
    explicit DisplayScale(DWORD dpi) {
        DWORD size = sizeof(previous_);
        if (RegGetValueW(HKEY_CURRENT_USER, kKey, kValue, RRF_RT_REG_DWORD, nullptr, &previous_, &size) !=
            ERROR_SUCCESS)
            previous_ = 96;
        ok_ = Set(dpi);
    }
    DisplayScale(const DisplayScale&) = delete;
    DisplayScale& operator=(const DisplayScale&) = delete;
    ~DisplayScale() { Set(previous_); }

    // False when the value could not be written: the programs would draw at the old DPI.
    bool ok() const { return ok_; }

private:
    static constexpr const wchar_t* kKey = L"Control Panel\\Desktop";
    static constexpr const wchar_t* kValue = L"LogPixels";

    static bool Set(DWORD dpi) {
        return RegSetKeyValueW(HKEY_CURRENT_USER, kKey, kValue, REG_DWORD, &dpi, sizeof(dpi)) == ERROR_SUCCESS;
    }

    DWORD previous_ = 96;
    bool ok_ = false;
};

} // namespace testsupport
