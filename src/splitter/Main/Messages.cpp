/*
 * Holds the nine table texts and three refusals under one numbering. It builds the shared box
 * caption once, and shows a numbered text through the application's message box.
 */
#include "splitter/Main/Messages.h"

#include "maker.h"
#include "winui/Application.h"

namespace {

const char* const kMessages[kMessageCount] = {
    "Seleccione el directorio de destino de los trozos de: %s",
    "El archivo esta marcado como \"Solo lectura\", ¿ desea seguir de todos modos ?",
    "Restaurador de ",
    ".exe",
    "Archivos a partir: \"%d\"",
    "Se harán un total de \"%d\" partes",
    "El programa no puede acceder al archivo",
    "Inserte un número correcto para especificar el tamaño de los trozos",
    "No ha elegido ninguna ruta donde colocar las partes, ¿ desea usar la ruta donde esta el archivo original ?",
};

// The main window's refusals, numbers 10 and up.
const char* const kRefusals[] = {
    "El tamaño de las partes debe ser de al menos 1 byte",
    "El tamaño de las partes debe ser menor de 2 GB (2.147.483.648 bytes)",
    "El archivo es demasiado grande: sólo se pueden partir archivos de menos de 2 GB (2.147.483.648 bytes)",
};

} // namespace

// Numbers up to kMessageCount read the table from 1. Larger numbers continue into the refusals, so
// 10 gives kRefusals[0] and 12 gives kRefusals[2].
const char* MessageText(int number) {
    return number <= kMessageCount ? kMessages[number - 1] : kRefusals[number - kMessageCount - 1];
}

const std::string& BoxCaption() {
    // Built once, on the first call, and kept for the program's life, so the returned reference
    // stays valid.
    static const std::string caption = std::string(maker::kProduct) + " [ " + maker::kLabel + " ]";
    return caption;
}

int ShowMessageNo(int number, int flags) {
    return winui::Application::Instance().ShowMessageBox(MessageText(number), BoxCaption(),
                                                         static_cast<unsigned>(flags));
}
