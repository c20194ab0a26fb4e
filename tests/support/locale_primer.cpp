// Asks wine for the user's number format once, under the locale of the environment, before a test program
// starts (scripts/wine-run runs it). wine keeps those formats in the prefix's registry and brings them up to
// date with the environment's locale lazily; without this, the first program after a change of locale can read
// the separators of the previous one.
#include <windows.h>

int main() {
    wchar_t separator[8];
    return GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) > 1 ? 0 : 1;
}
