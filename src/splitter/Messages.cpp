/*
 * Keeps every splitter message in one array read by Message number. It turns a number into text in
 * several ways: the raw text, the text with its placeholders filled by one value or several, and
 * byte counts grouped with dots. ShowMessageNo and ShowMessageText both end in the application's
 * ShowMessageBox, under the single caption that BoxCaption builds.
 */
#include "splitter/Messages.h"

#include "maker.h"
#include "winui/Application.h"

namespace {

// By number, from 1.
const char* const kMessages[] = {
    "Seleccione el directorio de destino de los trozos de: %s",
    "El archivo esta marcado como \"Solo lectura\", ¿ desea seguir de todos modos ?",
    "Restaurador de ",
    ".exe",
    "Archivos a partir: \"%d\"",
    "Se harán un total de \"%d\" partes",
    "El programa no puede acceder al archivo",
    "Inserte un número correcto para especificar el tamaño de los trozos",
    "No ha elegido ninguna ruta donde colocar las partes, ¿ desea usar la ruta donde esta el archivo original ?",
    "El tamaño de las partes debe ser de al menos 1 byte",
    "El tamaño de las partes no puede pasar de 4.294.967.295 bytes (4 GB menos 1 byte)",
    "Con ese tamaño de las partes el archivo daría más de 2.147.483.647 partes: elija un tamaño mayor",
    "\"%s\" no es un archivo: sólo se pueden partir archivos",
    "No se han añadido a la lista estos archivos:\n\n%s",
    "Para añadir varios archivos a la vez, indique antes el tamaño de las partes. Sólo se ha tomado el primero; "
    "estos no se han tomado:\n\n%s",
    "no es un archivo",
    "el programa no puede acceder al archivo",
    "daría más de 2.147.483.647 partes",
    "Se han unido las partes en \"%s\".\n\nSe ha comprobado que es idéntico al original.",
    "Se han unido las partes en \"%s\".\n\nEstá completo, pero no se ha podido comprobar que sea idéntico al "
    "original: junto a las partes no hay ninguna suma SHA-256 ni ningún restaurador con sus datos de comprobación.",
    "El archivo unido no coincide con el original: alguna de las partes de \"%s\" está dañada.\n\nNo se ha "
    "guardado nada.",
    "No se pueden unir las partes de \"%s\":\n\n%s",
    "Ya existe un archivo \"%s\": no se ha tocado y no se ha escrito nada.\n\nElija otra carpeta de destino.",
    "El sistema de archivos de la unidad de destino no admite un archivo tan grande: \"%s\" tendría %s bytes y "
    "caben como máximo %s. No se ha escrito nada.",
    "No hay sitio en la unidad de destino: \"%s\" necesita %s bytes y sólo quedan %s libres. No se ha escrito "
    "nada.",
    "No se han podido unir las partes: %s (%s).\n\nNo se ha dejado ningún archivo a medias.",
    "Se ha detenido la unión de las partes. No se ha dejado ningún archivo a medias.",
    "no hay memoria suficiente para copiar las partes",
    "no se pudo crear un archivo temporal en \"%s\"",
    "no se pudo abrir la parte \"%s\"",
    "no se pudo leer la parte \"%s\"",
    "la parte \"%s\" cambió mientras se unía",
    "no se pudo escribir \"%s\"",
    "no se pudo terminar de escribir \"%s\"",
    "no se pudo dar su nombre a \"%s\"",
    "Falta la parte \"%s\"",
    "La parte \"%s\" tiene %s bytes y debería tener %s",
    "La última parte, \"%s\", tiene %s bytes: más que las demás (%s)",
    "La parte \"%s\" está vacía",
    "Las partes suman %s bytes y el archivo original tenía %s",
    "Los números de las partes pasan de 2.147.483.647 partes",
    "\"%s\" no tiene ninguna suma para este archivo: no se ha usado",
    "Los datos de comprobación de \"%s\" no se pueden leer: no se han usado",
    "… y %s más",
    "La suma SHA-256 de \"%s\"",
    "El tamaño y el CRC-32 guardados en \"%s\"",
    "Sólo el tamaño de las partes: no se podrá comprobar que el archivo sea idéntico al original",
    "No se pudo borrar el archivo temporal \"%s\": bórrelo usted.",
};
// Two adjacent literals with no comma between them form one entry, as several texts here do. A
// comma missing elsewhere would merge two texts and shift every later number, and the check below
// catches that.
constexpr int kMessageCount = static_cast<int>(sizeof kMessages / sizeof kMessages[0]);
// Ties the array's length to JoinLeftBehind's number, so that Message values 1 to 48 line up with
// the entries one for one.
static_assert(kMessageCount == static_cast<int>(Message::JoinLeftBehind), "one text per message");

} // namespace

const char* MessageText(Message number) {
    // Message::ChooseFolder (1) reads entry 0. A number below 1 or past the array's last entry
    // gives an empty text instead of a read outside the array.
    int index = static_cast<int>(number) - 1;
    return index >= 0 && index < kMessageCount ? kMessages[index] : "";
}

std::string MessageWith(Message number, const std::string& value) {
    std::string text = MessageText(number);
    // Only the first placeholder is replaced, and "%d" is looked for only when the text has no
    // "%s". For example, FilesToSplit with "3" gives Archivos a partir: "3".
    size_t at = text.find("%s");
    if (at == std::string::npos)
        at = text.find("%d");
    if (at != std::string::npos)
        text.replace(at, 2, value);
    return text;
}

std::string MessageWith(Message number, long long value) {
    // std::to_string writes no group separators, so 1234 goes in as 1234; callers that want dots
    // pass GroupedNumber's result instead.
    return MessageWith(number, std::to_string(value));
}

std::string MessageWith(Message number, std::initializer_list<std::string> values) {
    std::string text = MessageText(number);
    size_t from = 0;
    for (const std::string& value : values) {
        const size_t at = text.find("%s", from);
        if (at == std::string::npos)
            break;
        text.replace(at, 2, value);
        // Searching on from after the inserted value keeps a "%s" inside a value from being filled
        // again. Values beyond the text's placeholders are dropped, and placeholders beyond the
        // values stay as "%s".
        from = at + value.size();
    }
    return text;
}

std::string GroupedNumber(unsigned long long value) {
    std::string digits = std::to_string(value);
    // Dots go in from the right, so the positions still to the left stay valid. For example,
    // 4294967295 has 10 digits, and dots are inserted before indices 7, 4 and 1, giving
    // 4.294.967.295. Three digits or fewer get no dot.
    for (size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, 1, '.');
    return digits;
}

const std::string& BoxCaption() {
    static const std::string caption = std::string(maker::kProduct) + " [ " + maker::kLabel + " ]";
    return caption;
}

int ShowMessageNo(Message number, UINT flags) {
    return ShowMessageText(MessageText(number), flags);
}

int ShowMessageText(const std::string& text, UINT flags) {
    return winui::Application::Instance().ShowMessageBox(text, BoxCaption(), flags);
}
