/*
 * Builds the lines of the help and history pages as vectors of strings, one entry per displayed
 * line. Section frames each heading between two rule lines, with a blank line before and after.
 * HelpText alternates Section calls with appends of that section's body, so the order of the calls
 * is the order on the page. The product and maker names come from maker.h at run time and are
 * joined into the fixed Spanish text. Wrapping the first piece in std::string is what lets + join
 * it to the literals.
 */
#include "splitter/Main/MainTexts.h"

#include "maker.h"

namespace {

// Printed above and below every section heading, so changing it changes the frame of every section
// at once.
const char kRule[] = "##############################";

// Appends five lines to the end of lines: blank, rule, heading, rule, blank. Each section
// therefore starts after a blank line, even when the previous body ended without one.
void Section(std::vector<std::string>& lines, const char* heading) {
    lines.push_back("");
    lines.push_back(kRule);
    lines.push_back(heading);
    lines.push_back(kRule);
    lines.push_back("");
}

} // namespace

// Opens with a blank line, then the product, the maker's label line and the group, before the
// first section.
std::vector<std::string> HelpText() {
    // The group is named as the restorer's About box names it.
    std::vector<std::string> lines{"", maker::kProduct, std::string(maker::kLabel) + ", 1999 - 2003", maker::kGroup};
    Section(lines, "¿ Qué hace este programa ?");
    // An insert at end() with a braced list appends its strings in order, so the body lands right
    // after the heading that Section has just written.
    lines.insert(lines.end(), {
                                  "Parte archivos grandes en trozos más pequeños, del tamaño que usted",
                                  "elija, para llevarlos en disquetes, CDs u otros soportes pequeños.",
                                  "Junto a los trozos deja un restaurador que los vuelve a unir,",
                                  "así que no hace falta tener este programa para recuperar el archivo.",
                              });
    Section(lines, "Prueba de velocidad");
    lines.insert(lines.end(), {
                                  "Un archivo de 24,1 megas partido en trozos de 1.400.000 bytes",
                                  "en un procesador a 200 MHz: " + std::string(maker::kProduct) + " tardó la mitad",
                                  "que otro partidor de archivos conocido con el mismo archivo.",
                              });
    Section(lines, "Comienzo del proyecto");
    lines.insert(lines.end(), {
                                  "El proyecto comenzó en el verano de 1999, para pasar archivos",
                                  "grandes de un ordenador a otro en disquetes.",
                              });
    Section(lines, "Modo de empleo");
    lines.insert(lines.end(), {
                                  "Para partir:",
                                  "1. Elija el archivo con el botón de la carpeta, arrástrelo a la ventana",
                                  "o envíelo a " + std::string(maker::kProduct) + " con \"Enviar a\" del explorador.",
                                  "2. Indique el tamaño de las partes (bytes, Kb, Mg o un valor fijo).",
                                  "3. Pulse \"Añadir\" para llevar el archivo a la lista.",
                                  "4. Pulse \"Partir\" y elija la carpeta donde irán las partes.",
                                  "",
                                  "Para restaurar:",
                                  "1. Reúna todas las partes en una misma carpeta.",
                                  "2. Ejecute el restaurador del archivo y pulse su botón de restaurar.",
                              });
    Section(lines, "Programación y licencia");
    lines.insert(lines.end(), {
                                  "Programado por " + std::string(maker::kLabel) + ".",
                                  "Este programa es gratuito: puede usarlo y regalarlo",
                                  "sin pagar nada a nadie.",
                              });
    Section(lines, "Nota");
    lines.insert(lines.end(), {
                                  "Existe un programa de nombre parecido para otro sistema",
                                  "operativo; no es obra de " + std::string(maker::kLabel) + ".",
                              });
    return lines;
}

// Fixed lines with no sections. Only the title line joins in the product name, and blank strings
// separate the entries.
std::vector<std::string> HistoryText() {
    return {
        "",
        "Historia de " + std::string(maker::kProduct),
        "",
        "1999",
        "Comienza el proyecto: primera versión, parte archivos en trozos",
        "del tamaño de un disquete.",
        "",
        "2000 - versión 2.0",
        "Corrección de errores y una interfaz mejor.",
        "Se puede elegir la carpeta donde se dejan las partes.",
        "",
        "2001 - versión 2.5",
        "Ventana del restaurador mejorada.",
        "Más velocidad al partir.",
        "",
        "2002 - versión 3.0",
        "Se puede detener o terminar una partición en cualquier momento.",
        "Tamaño de las partes en bytes, kilobytes o megabytes.",
    };
}
