#include "restore.h"
#include <windows.h>
#include "../maker.h"
#include "join.h"
#include "patch_image.h"
#include "text.h"

namespace {

// The first line, a second line that names the part or file and the reason, and the system's own wording.
constexpr unsigned kMessageCapacity = 1536;
constexpr unsigned kNameCapacity = 530;

const char kDoneText[] = "Archivo Restaurado";
const char kFailedText[] = "Se produjo un fallo a la hora de restaurar el archivo";

// Buffers of the message kept out of the stack frame, which has no room for large arrays here.
char gMessage[kMessageCapacity];
char gPartName[kNameCapacity];
char gSystemText[512];

// The system's description of an error, in the user's language, without the trailing line break.
const char* SystemText(unsigned long error) {
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                                  gSystemText, sizeof gSystemText, nullptr);
    while (length > 0 && (gSystemText[length - 1] == '\r' || gSystemText[length - 1] == '\n' ||
                          gSystemText[length - 1] == ' ' || gSystemText[length - 1] == '.'))
        --length;
    gSystemText[length] = 0;
    if (length == 0) {
        TextBuilder code(gSystemText, sizeof gSystemText);
        code.Add("error ").AddDecimal(error);
    }
    return gSystemText;
}

// How each fault reads on the failure message's second line: the text before the quoted name, whether that name
// is the part's (or the restored file's), the text after it, and whether the system's wording follows.
struct FailureWording {
    const char* before;
    bool namesPart;
    const char* after;
    bool systemText;
};

// In the order of JoinFault.
const FailureWording kWordings[] = {
    {"", false, "", false},
    {"Falta la parte ", true, " en esta carpeta", false},
    {"No se puede abrir la parte ", true, ": ", true},
    {"No se puede leer la parte ", true, ": ", true},
    {"La parte ", true, " está vacía", false},
    {"La parte ", true, " no tiene el tamaño de la primera parte", false},
    {"La parte ", true, " es mayor que las anteriores", false},
    {"La parte ", true, " cambió de tamaño mientras se restauraba", false},
    {"Ya existe un archivo ", false, " en esta carpeta", false},
    {"No se puede crear el archivo ", false, ": ", true},
    {"No se puede escribir la parte ", true, " en el archivo restaurado: ", true},
};
static_assert(sizeof kWordings / sizeof kWordings[0] == static_cast<unsigned>(JoinFault::TargetUnwritten) + 1,
              "one wording per fault");

// The second line of the failure message: what went wrong, and with which part or file.
void DescribeFailure(TextBuilder& out, const JoinOutcome& outcome, const char* fileName, int storedCount) {
    // A template that was never filled in names no file that could exist.
    if (outcome.fault == JoinFault::TargetUncreated && storedCount == -1) {
        out.Add("Este restaurador no tiene los datos de ningún archivo.");
        return;
    }
    const FailureWording& wording = kWordings[static_cast<unsigned>(outcome.fault)];
    TextBuilder part(gPartName, sizeof gPartName);
    MakePartName(part, fileName, outcome.part);
    out.Add(wording.before).Add("\"").Add(wording.namesPart ? part.Text() : fileName).Add("\"").Add(wording.after);
    if (wording.systemText)
        out.Add(SystemText(outcome.error));
    out.Add(".");
}

} // namespace

void RestoreParts() {
    const char* fileName = PatchedName();
    int storedCount = PatchedPartCount();
    JoinOutcome outcome;
    void* buffer = VirtualAlloc(nullptr, kJoinBufferSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (buffer == nullptr) {
        outcome.fault = JoinFault::TargetUncreated;
        outcome.part = 0;
        outcome.error = GetLastError();
    } else {
        outcome = JoinParts(fileName, storedCount, buffer, kJoinBufferSize);
        VirtualFree(buffer, 0, MEM_RELEASE);
    }

    TextBuilder message(gMessage, sizeof gMessage);
    if (outcome.fault == JoinFault::None) {
        message.Add(kDoneText);
    } else {
        message.Add(kFailedText).Add("\n");
        DescribeFailure(message, outcome, fileName, storedCount);
    }
    MessageBoxA(nullptr, message.Text(), maker::kLabel, MB_OK);
}
