#include "restorer/outcome_text.h"

#include <windows.h>

namespace {

// The texts are UTF-8, half the room of UTF-16, and widened as they are written. The box's first lines and the
// table of wordings are placed by the 32-bit linker script before the initialised data, where the import tables
// leave room; the wordings' own texts follow the code.
[[gnu::section(".rdata$box")]] const char kDoneText[] = "Archivo Restaurado";
[[gnu::section(".rdata$box")]] const char kVerifiedText[] = "Se ha comprobado que es idéntico al original.";
[[gnu::section(".rdata$box")]] const char kFailedText[] = "Se produjo un fallo a la hora de restaurar el archivo";

// Room for a 512-unit name, the point and ten digits.
constexpr unsigned kPartNameCapacity = 530;

// Buffers kept out of the stack frame, which has no room for large arrays here.
wchar_t gPartName[kPartNameCapacity];
wchar_t gSystemText[512];

// The system's description of an error, in the user's language, without the trailing line break.
const wchar_t* SystemText(unsigned long error) {
    DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                                  gSystemText, sizeof gSystemText / sizeof gSystemText[0], nullptr);
    while (length > 0 && (gSystemText[length - 1] == L'\r' || gSystemText[length - 1] == L'\n' ||
                          gSystemText[length - 1] == L' ' || gSystemText[length - 1] == L'.'))
        --length;
    gSystemText[length] = 0;
    if (length == 0) {
        TextBuilder code(gSystemText, sizeof gSystemText / sizeof gSystemText[0]);
        code.Add(L"error ").AddDecimal(error);
    }
    return gSystemText;
}

// What a failure's second line names, in quotation marks, after its first words.
enum class Subject { Nothing, Part, File };
// What follows the name: nothing more, the system's wording, or a count of bytes.
enum class Detail { Nothing, SystemText, BytesMissing, BytesTooMany, BytesOfOriginal };

struct FailureWording {
    const char* before;
    Subject subject;
    const char* after;
    Detail detail;
};

// In the order of JoinFault.
[[gnu::section(".rdata$box")]] const FailureWording kWordings[] = {
    {"", Subject::Nothing, "", Detail::Nothing},
    {"Falta la parte ", Subject::Part, " en esta carpeta", Detail::Nothing},
    {"No se puede abrir la parte ", Subject::Part, ": ", Detail::SystemText},
    {"No se puede leer la parte ", Subject::Part, ": ", Detail::SystemText},
    {"La parte ", Subject::Part, " está vacía", Detail::Nothing},
    {"La parte ", Subject::Part, " no tiene el tamaño de la primera parte", Detail::Nothing},
    {"La parte ", Subject::Part, " es mayor que las anteriores", Detail::Nothing},
    {"La parte ", Subject::Part, " cambió de tamaño mientras se restauraba", Detail::Nothing},
    {"La parte ", Subject::Part, " está incompleta: ", Detail::BytesMissing},
    {"La parte ", Subject::Part, " es más larga de lo que era: ", Detail::BytesTooMany},
    {"Este restaurador no tiene partes que unir, pero el archivo original tenía ", Subject::Nothing, "",
     Detail::BytesOfOriginal},
    {"Ya existe un archivo ", Subject::File, " en esta carpeta", Detail::Nothing},
    {"No se puede crear el archivo ", Subject::File, ": ", Detail::SystemText},
    {"No se puede escribir la parte ", Subject::Part, " en el archivo restaurado: ", Detail::SystemText},
    {"El archivo restaurado no coincide con el original: alguna de las partes está dañada", Subject::Nothing, "",
     Detail::Nothing},
    {"La restauración se ha detenido", Subject::Nothing, "", Detail::Nothing},
    {"No se pudo reservar la memoria de la copia: ", Subject::Nothing, "", Detail::SystemText},
    {"No se pudo poner en marcha la restauración: ", Subject::Nothing, "", Detail::SystemText},
    {"Este restaurador no tiene los datos de ningún archivo", Subject::Nothing, "", Detail::Nothing},
    {"Los datos de comprobación de este restaurador no se pueden leer; no se ha creado ningún archivo",
     Subject::Nothing, "", Detail::Nothing},
    {"El nombre del archivo guardado en este restaurador no se puede leer; no se ha creado ningún archivo",
     Subject::Nothing, "", Detail::Nothing},
    {"El sistema de archivos de esta unidad no admite un archivo tan grande (como máximo 4294967295 bytes) y el "
     "archivo restaurado tendría ",
     Subject::Nothing, "", Detail::BytesOfOriginal},
};
static_assert(sizeof kWordings / sizeof kWordings[0] == static_cast<unsigned>(JoinFault::TooLargeForDrive) + 1,
              "one wording per fault");

// "1 byte" or "n bytes", after the verb in its singular or plural.
void AddBytes(TextBuilder& out, uint64_t bytes, const char* singular, const char* plural) {
    out.AddUtf8(bytes == 1 ? singular : plural).AddDecimal(bytes).AddUtf8(bytes == 1 ? " byte" : " bytes");
}

void DescribeFailure(TextBuilder& out, const JoinOutcome& outcome, const wchar_t* fileName) {
    const FailureWording& wording = kWordings[static_cast<unsigned>(outcome.fault)];
    out.AddUtf8(wording.before);
    if (wording.subject != Subject::Nothing) {
        TextBuilder part(gPartName, kPartNameCapacity);
        MakePartName(part, fileName, outcome.part);
        out.Add(L"\"").Add(wording.subject == Subject::Part ? part.Text() : fileName).Add(L"\"");
    }
    out.AddUtf8(wording.after);
    switch (wording.detail) {
        case Detail::SystemText:
            out.Add(SystemText(outcome.error));
            break;
        case Detail::BytesMissing:
            AddBytes(out, outcome.bytes, "le falta ", "le faltan ");
            break;
        case Detail::BytesTooMany:
            AddBytes(out, outcome.bytes, "le sobra ", "le sobran ");
            break;
        case Detail::BytesOfOriginal:
            AddBytes(out, outcome.bytes, "", "");
            break;
        case Detail::Nothing:
            break;
    }
    out.Add(L".");
}

} // namespace

void DescribeOutcome(TextBuilder& out, const JoinOutcome& outcome, const wchar_t* fileName) {
    if (outcome.fault == JoinFault::None) {
        out.AddUtf8(kDoneText);
        if (outcome.verified)
            out.Add(L"\n").AddUtf8(kVerifiedText);
        return;
    }
    out.AddUtf8(kFailedText).Add(L"\n");
    DescribeFailure(out, outcome, fileName);
}
