#include "restorer/outcome_text.h"

#include <windows.h>

namespace {

const wchar_t kDoneText[] = L"Archivo Restaurado";
const wchar_t kVerifiedText[] = L"Se ha comprobado que es idéntico al original.";
const wchar_t kFailedText[] = L"Se produjo un fallo a la hora de restaurar el archivo";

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
    const wchar_t* before;
    Subject subject;
    const wchar_t* after;
    Detail detail;
};

// In the order of JoinFault.
const FailureWording kWordings[] = {
    {L"", Subject::Nothing, L"", Detail::Nothing},
    {L"Falta la parte ", Subject::Part, L" en esta carpeta", Detail::Nothing},
    {L"No se puede abrir la parte ", Subject::Part, L": ", Detail::SystemText},
    {L"No se puede leer la parte ", Subject::Part, L": ", Detail::SystemText},
    {L"La parte ", Subject::Part, L" está vacía", Detail::Nothing},
    {L"La parte ", Subject::Part, L" no tiene el tamaño de la primera parte", Detail::Nothing},
    {L"La parte ", Subject::Part, L" es mayor que las anteriores", Detail::Nothing},
    {L"La parte ", Subject::Part, L" cambió de tamaño mientras se restauraba", Detail::Nothing},
    {L"La parte ", Subject::Part, L" está incompleta: ", Detail::BytesMissing},
    {L"La parte ", Subject::Part, L" es más larga de lo que era: ", Detail::BytesTooMany},
    {L"Este restaurador no tiene partes que unir, pero el archivo original tenía ", Subject::Nothing, L"",
     Detail::BytesOfOriginal},
    {L"Ya existe un archivo ", Subject::File, L" en esta carpeta", Detail::Nothing},
    {L"No se puede crear el archivo ", Subject::File, L": ", Detail::SystemText},
    {L"No se puede escribir la parte ", Subject::Part, L" en el archivo restaurado: ", Detail::SystemText},
    {L"El archivo restaurado no coincide con el original: alguna de las partes está dañada", Subject::Nothing, L"",
     Detail::Nothing},
    {L"La restauración se ha detenido", Subject::Nothing, L"", Detail::Nothing},
    {L"No se pudo reservar la memoria de la copia: ", Subject::Nothing, L"", Detail::SystemText},
    {L"No se pudo poner en marcha la restauración: ", Subject::Nothing, L"", Detail::SystemText},
    {L"Este restaurador no tiene los datos de ningún archivo", Subject::Nothing, L"", Detail::Nothing},
    {L"Los datos de comprobación de este restaurador no se pueden leer; no se ha creado ningún archivo",
     Subject::Nothing, L"", Detail::Nothing},
    {L"El nombre del archivo guardado en este restaurador no se puede leer; no se ha creado ningún archivo",
     Subject::Nothing, L"", Detail::Nothing},
    {L"El sistema de archivos de esta unidad no admite un archivo tan grande (como máximo 4294967295 bytes) y el "
     L"archivo restaurado tendría ",
     Subject::Nothing, L"", Detail::BytesOfOriginal},
};
static_assert(sizeof kWordings / sizeof kWordings[0] == static_cast<unsigned>(JoinFault::TooLargeForDrive) + 1,
              L"one wording per fault");

// L"1 byte" or L"n bytes", after the verb in its singular or plural.
void AddBytes(TextBuilder& out, uint64_t bytes, const wchar_t* singular, const wchar_t* plural) {
    out.Add(bytes == 1 ? singular : plural).AddDecimal(bytes).Add(bytes == 1 ? L" byte" : L" bytes");
}

void DescribeFailure(TextBuilder& out, const JoinOutcome& outcome, const wchar_t* fileName) {
    const FailureWording& wording = kWordings[static_cast<unsigned>(outcome.fault)];
    out.Add(wording.before);
    if (wording.subject != Subject::Nothing) {
        TextBuilder part(gPartName, kPartNameCapacity);
        MakePartName(part, fileName, outcome.part);
        out.Add(L"\"").Add(wording.subject == Subject::Part ? part.Text() : fileName).Add(L"\"");
    }
    out.Add(wording.after);
    switch (wording.detail) {
        case Detail::SystemText:
            out.Add(SystemText(outcome.error));
            break;
        case Detail::BytesMissing:
            AddBytes(out, outcome.bytes, L"le falta ", L"le faltan ");
            break;
        case Detail::BytesTooMany:
            AddBytes(out, outcome.bytes, L"le sobra ", L"le sobran ");
            break;
        case Detail::BytesOfOriginal:
            AddBytes(out, outcome.bytes, L"", L"");
            break;
        case Detail::Nothing:
            break;
    }
    out.Add(L".");
}

} // namespace

void DescribeOutcome(TextBuilder& out, const JoinOutcome& outcome, const wchar_t* fileName) {
    if (outcome.fault == JoinFault::None) {
        out.Add(kDoneText);
        if (outcome.verified)
            out.Add(L"\n").Add(kVerifiedText);
        return;
    }
    out.Add(kFailedText).Add(L"\n");
    DescribeFailure(out, outcome, fileName);
}
