/*
 * Reads the console command line into a ConsoleCommand without touching any file, and supplies the
 * usage text. SwitchOf sorts each argument into a switch or a file, naming its word through kWords
 * with a case-blind comparison. ParseConsoleCommand then checks the switches: any help word wins
 * outright, and otherwise the first unknown word, missing value, repeat or clash ends parsing with
 * one Spanish sentence in a Wrong command. With no switch at all, the files pass unchanged to the
 * window mode. A split's part size is read by ReadSizeValue, either as a preset name or as a
 * number with an optional unit.
 */
#include "app/ConsoleCommand.h"

#include "splitter/Messages.h"
#include "splitter/PartSizes.h"
#include "winui/Utf8.h"

#include <windows.h>

namespace {

enum class Word { Unknown, Split, Join, Help, Size, Destination };

// The switch words, in the case they are written in; any case is taken.
struct WordName {
    const char* name;
    Word word;
};
// Both spellings of the size word map to Size, so a keyboard without "ñ" can still give it. WordOf
// returns the first entry that matches.
constexpr WordName kWords[] = {
    {"partir", Word::Split},        {"unir", Word::Join},   {"?", Word::Help},
    {"ayuda", Word::Help},          {"tamaño", Word::Size}, {"tamano", Word::Size},
    {"destino", Word::Destination},
};

// Equal in any case, by the system's own case table, so that "TAMAÑO" is "tamaño".
bool SameWord(const std::string& a, const char* b) {
    // Both sides are widened first because the ordinal case fold works on UTF-16 text, where "Ñ"
    // and "ñ" are one letter apart in case and not two different UTF-8 byte pairs.
    std::wstring wa = winui::Widen(a);
    std::wstring wb = winui::Widen(b);
    return CompareStringOrdinal(wa.c_str(), static_cast<int>(wa.size()), wb.c_str(), static_cast<int>(wb.size()),
                                TRUE) == CSTR_EQUAL;
}

Word WordOf(const std::string& name) {
    for (const WordName& entry : kWords)
        if (SameWord(name, entry.name))
            return entry.word;
    return Word::Unknown;
}

struct Switch {
    Word word = Word::Unknown;
    std::string name; // as written, without its "/" or "-"
    bool hasValue = false;
    std::string value; // after the first ":"
};

// The argument as a switch, or nothing when it is a file.
std::optional<Switch> SwitchOf(const std::string& argument) {
    // An empty argument, or one starting with neither "/" nor "-", is a file.
    if (argument.empty() || (argument[0] != '/' && argument[0] != '-'))
        return std::nullopt;
    Switch result;
    std::string body = argument.substr(1);
    // Only the first colon splits: "/destino:C:\x" gives the name "destino" and the value "C:\x".
    // With no colon, npos makes the name the whole body and leaves hasValue false.
    size_t colon = body.find(':');
    result.name = body.substr(0, colon);
    if (colon != std::string::npos) {
        result.hasValue = true;
        result.value = body.substr(colon + 1);
    }
    result.word = WordOf(result.name);
    // A "-" argument with an unknown word goes back as a file, so "-rf.bin" is kept. A "/"
    // argument stays a switch and is refused later as unknown.
    if (argument[0] == '-' && result.word == Word::Unknown)
        return std::nullopt;
    return result;
}

// Only ASCII letters of the text are lowered, so the unit must be passed in lowercase: "12MG" ends
// with "mg".
bool EndsWithUnit(const std::string& text, const char* unit) {
    size_t length = std::char_traits<char>::length(unit);
    if (text.size() < length)
        return false;
    for (size_t i = 0; i < length; ++i) {
        char c = text[text.size() - length + i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != unit[i])
            return false;
    }
    return true;
}

// The value of /tamaño: a preset by its name, or a number in the window's form with an optional unit.
PartSizeReading ReadSizeValue(const std::string& value) {
    const char* const presets[] = {"disquete", "cd", "fat32"};
    // The names are in the preset order that ReadPresetPartSize takes, since the index is passed
    // on as it is. The assert keeps the count in step with it.
    static_assert(sizeof presets / sizeof presets[0] == kPartSizePresetCount, "one name per preset");
    for (int i = 0; i < kPartSizePresetCount; ++i)
        if (SameWord(value, presets[i]))
            return ReadPresetPartSize(i);
    struct Unit {
        const char* suffix;
        double bytes;
    };
    // Every suffix is two letters, which the cut of two characters relies on: "1,5Mg" is read as
    // "1,5" times kMg. A value with no unit is taken as bytes.
    for (const Unit& unit : {Unit{"kb", kKb}, Unit{"mg", kMg}, Unit{"gb", kGb}})
        if (EndsWithUnit(value, unit.suffix))
            return ReadTypedPartSize(value.substr(0, value.size() - 2), unit.bytes);
    return ReadTypedPartSize(value, 1.0);
}

ConsoleCommand Wrong(std::string error) {
    ConsoleCommand command;
    command.mode = ConsoleMode::Wrong;
    command.error = std::move(error);
    return command;
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

} // namespace

// Switches and files are sorted first, so they may come in any order. The files keep their order
// relative to each other.
ConsoleCommand ParseConsoleCommand(const std::vector<std::string>& arguments) {
    std::vector<Switch> switches;
    std::vector<std::string> files;
    for (const std::string& argument : arguments) {
        if (std::optional<Switch> found = SwitchOf(argument))
            switches.push_back(*found);
        else
            files.push_back(argument);
    }
    ConsoleCommand command;
    // With no switch, the mode stays Window and every argument goes on as a file.
    if (switches.empty()) {
        command.files = files;
        return command;
    }
    // Help is looked for before anything else, so "/? /nope" shows the usage rather than an error.
    for (const Switch& found : switches) {
        if (found.word == Word::Help) {
            command.mode = ConsoleMode::Usage;
            return command;
        }
    }

    std::optional<Switch> size;
    std::optional<Switch> destination;
    bool split = false;
    bool join = false;
    // Switches are checked in the order written, and the first fault found is the one reported.
    for (const Switch& found : switches) {
        // The name is shown after "/" even when it was written with "-", and in the case it was
        // typed.
        const std::string written = "/" + found.name;
        switch (found.word) {
            case Word::Unknown:
                return Wrong("La opción " + Quoted(written) + " no existe.");
            case Word::Split:
            case Word::Join:
                if (found.hasValue)
                    return Wrong("La opción " + Quoted(written) + " no lleva valor.");
                // A second order is refused even when it repeats the first, as in "/partir
                // /partir".
                if (split || join)
                    return Wrong("Sólo puede haber una de las opciones \"/partir\" y \"/unir\".");
                (found.word == Word::Split ? split : join) = true;
                break;
            case Word::Size:
            case Word::Destination: {
                std::optional<Switch>& slot = found.word == Word::Size ? size : destination;
                // A colon with nothing after it counts as no value, so "/destino:" is refused.
                if (!found.hasValue || found.value.empty())
                    return Wrong("Falta el valor de la opción " + Quoted(written) + ": " + written + ":<valor>.");
                if (slot)
                    return Wrong("La opción " + Quoted(written) + " está más de una vez.");
                slot = found;
                break;
            }
            // No help switch reaches this point, since any one of them has already returned the
            // usage.
            case Word::Help:
                break;
        }
    }
    if (!split && !join)
        return Wrong("Falta la orden: \"/partir\" o \"/unir\".");
    if (destination)
        command.destination = destination->value;
    command.files = files;
    if (join) {
        // "/tamaño" with "/unir" is refused without its value being read. A join then needs
        // exactly one file.
        if (size)
            return Wrong("La opción " + Quoted("/" + size->name) + " sólo vale con \"/partir\".");
        if (files.size() != 1)
            return Wrong("\"/unir\" lleva un archivo: una de las partes, o el archivo .sha256 del juego.");
        command.mode = ConsoleMode::Join;
        return command;
    }
    // The file is checked before the size, so when both are missing the file's error is the one
    // shown.
    if (files.empty())
        return Wrong("Falta el archivo que partir.");
    if (!size)
        return Wrong("Falta el tamaño de las partes: /tamaño:<n>[Kb|Mg|Gb], o disquete, cd o fat32.");
    PartSizeReading reading = ReadSizeValue(size->value);
    // A refused size gives the message's text followed by the value as it was typed.
    if (reading.refusal)
        return Wrong(std::string(MessageText(*reading.refusal)) + ": " + Quoted(size->value) + ".");
    command.mode = ConsoleMode::Split;
    command.partBytes = reading.bytes;
    return command;
}

std::string UsageText() {
    return "Fragmo XL parte archivos grandes en partes numeradas y las vuelve a unir, sin ventana.\n"
           "\n"
           "  FragmoXL /partir <archivo>... /tamaño:<n>[Kb|Mg|Gb] [/destino:<carpeta>]\n"
           "      Parte cada archivo en partes de <n> bytes, Kb, Mg o Gb, y escribe junto a ellas su\n"
           "      restaurador, su suma SHA-256 y los scripts que las unen. <n> se escribe como en la\n"
           "      ventana, con el separador decimal del sistema; /tamaño:disquete, /tamaño:cd y\n"
           "      /tamaño:fat32 son los tamaños de su lista. Sin /destino, las partes quedan junto a\n"
           "      cada archivo.\n"
           "  FragmoXL /unir <parte o archivo .sha256> [/destino:<carpeta>]\n"
           "      Une el juego de partes al que pertenece el archivo y lo comprueba. Sin /destino, el\n"
           "      archivo queda junto a las partes.\n"
           "  FragmoXL /?  o  FragmoXL /ayuda\n"
           "      Muestra esta ayuda.\n"
           "\n"
           "Las opciones se escriben con / o con -, en mayúsculas o minúsculas; /tamano vale por\n"
           "/tamaño. La carpeta de destino debe existir. Nunca se sobrescribe un archivo.\n"
           "Ctrl+C o Ctrl+Break detiene el trabajo dentro de la parte que se escribe: de una partición\n"
           "quedan las partes completas; de una unión, nada.\n"
           "\n"
           "Códigos de salida:\n"
           "  0  todo se ha hecho (una unión que no se pudo comprobar lo dice, pero está hecha)\n"
           "  1  algún archivo no se ha podido partir o unir; cada uno se nombra\n"
           "  2  la línea de órdenes no es correcta; no se ha tocado nada\n"
           "  3  detenido con Ctrl+C o Ctrl+Break\n";
}
