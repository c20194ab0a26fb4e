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
};
constexpr int kMessageCount = static_cast<int>(sizeof kMessages / sizeof kMessages[0]);
static_assert(kMessageCount == static_cast<int>(Message::WhyTooManyParts), "one text per message");

} // namespace

const char* MessageText(Message number) {
    int index = static_cast<int>(number) - 1;
    return index >= 0 && index < kMessageCount ? kMessages[index] : "";
}

std::string MessageWith(Message number, const std::string& value) {
    std::string text = MessageText(number);
    size_t at = text.find("%s");
    if (at == std::string::npos)
        at = text.find("%d");
    if (at != std::string::npos)
        text.replace(at, 2, value);
    return text;
}

std::string MessageWith(Message number, long long value) {
    return MessageWith(number, std::to_string(value));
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
