// Who makes Fragmo XL: the one place for the maker's label, mail address and web page. Plain constants, so
// the restorer (no C runtime) can include it too.
#pragma once

namespace maker {
inline constexpr char kLabel[] = "Taller Nube Norte";
inline constexpr char kMail[] = "fragmo@nubenorte.example";
inline constexpr char kWebPage[] = "https://nubenorte.example/fragmo/";
inline constexpr char kProduct[] = "Fragmo XL";
inline constexpr char kVersion[] = "3.0";
inline constexpr char kGroup[] = "Grupo Nube Norte";
inline constexpr char kGroupPage[] = "https://nubenorte.example/";
inline constexpr char kChannel[] = "#nubenorte";
} // namespace maker
