/*
 * Builds the run's status texts from plain numbers. ByteSizeText and TimeLeftText each format one
 * figure, and RunStatusText joins a RunStanding's figures with " · ", taking the system's decimal
 * separator when none is given. RunPercent and RunTitlePrefix make the title's prefix, and nothing
 * is kept between calls.
 */
#include "splitter/Partir/RunStatusText.h"

#include "winui/Text.h"

#include <cmath>

namespace {

const char kDot[] = " · ";

// Rounds once to whole tenths and splits them, so 1.24 gives 12 and then "1,2"; value is never
// negative here.
std::string Tenths(double value, char decimalSeparator) {
    const long long tenths = std::llround(value * 10);
    return std::to_string(tenths / 10) + decimalSeparator + std::to_string(tenths % 10);
}

} // namespace

std::string ByteSizeText(double bytes, char decimalSeparator) {
    static const char* const kUnits[] = {"bytes", "KB", "MB", "GB", "TB"};
    constexpr int kLast = sizeof kUnits / sizeof kUnits[0] - 1;
    if (bytes < 0)
        bytes = 0;
    int unit = 0;
    double value = bytes;
    // Rounded as it will be written, so that 999,96 MB reads "1,0 GB" and not "1000 MB".
    while (unit < kLast && (value >= 99.95 ? std::round(value) : value) >= 1000) {
        value /= 1024;
        ++unit;
    }
    // Plain bytes and values that round to 100 or more are written whole, the rest with one
    // decimal: 1536 bytes becomes 1.5 and "1,5 KB". Past TB nothing is divided, so a value may
    // pass 1000.
    std::string number =
        unit == 0 || value >= 99.95 ? std::to_string(std::llround(value)) : Tenths(value, decimalSeparator);
    return number + " " + kUnits[unit];
}

std::string TimeLeftText(double seconds) {
    const long long whole = static_cast<long long>(std::ceil(seconds < 0 ? 0 : seconds));
    std::string text = "quedan ";
    if (whole < 55) {
        // Rounded up to a multiple of 5 and never below 5: 12.3 s becomes 13, then "quedan 15 s".
        text += std::to_string(whole <= 5 ? 5 : (whole + 4) / 5 * 5);
        text += " s";
        return text;
    }
    // Minutes rounded up: 125 s gives 3 min, and 3601 s gives 61 min, written "1 h 1 min".
    const long long minutes = (whole + 59) / 60;
    if (minutes < 60) {
        text += std::to_string(minutes);
        text += " min";
        return text;
    }
    text += std::to_string(minutes / 60);
    text += " h";
    if (minutes % 60) {
        text += ' ';
        text += std::to_string(minutes % 60);
        text += " min";
    }
    return text;
}

std::string RunStatusText(const RunStanding& standing, char decimalSeparator) {
    std::string text;
    if (standing.files > 0)
        text = "Archivo " + std::to_string(standing.file) + " de " + std::to_string(standing.files) + kDot;
    text += ByteSizeText(static_cast<double>(standing.done), decimalSeparator) + " de " +
            ByteSizeText(static_cast<double>(standing.total), decimalSeparator);
    if (standing.bytesPerSecond)
        text += kDot + ByteSizeText(*standing.bytesPerSecond, decimalSeparator) + "/s";
    if (standing.secondsLeft)
        text += kDot + TimeLeftText(*standing.secondsLeft);
    return text;
}

std::string RunStatusText(const RunStanding& standing) {
    return RunStatusText(standing, winui::DecimalSeparator());
}

int RunPercent(int64_t done, int64_t total) {
    // Never 100 while the run goes on: done equal to total still gives 99, and 3 of 8 gives 37.
    if (total <= 0 || done >= total)
        return total <= 0 ? 0 : 99;
    const int percent = static_cast<int>(static_cast<double>(done) * 100.0 / static_cast<double>(total));
    return percent < 0 ? 0 : percent > 99 ? 99 : percent;
}

std::string RunTitlePrefix(int percent) {
    return std::to_string(percent) + " %" + kDot;
}
