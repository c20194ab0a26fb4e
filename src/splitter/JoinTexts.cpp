/*
 * Turns the outcome of finding and joining a set of parts into user-facing text, all drawn from
 * the message table. JoinProblemText words one problem, and JoinProblemsText puts each on its own
 * line with a closing count of those not kept. JoinCheckText names the file the check comes from.
 * JoinResultText picks one message per way a join can end; a failed join delegates to
 * OperationText, which names the step that failed, and the system error text is added after it.
 */
#include "splitter/JoinTexts.h"

#include "splitter/Messages.h"
#include "splitter/Partir/RunFailureText.h"
#include "splitter/Thread/PartNaming.h"

namespace {

// Gives grouped digits only, with no unit word, unlike the helper of the same name on the join
// page that appends "byte" or "bytes".
std::string Bytes(uint64_t value) {
    return GroupedNumber(value);
}

// Parts are named by file name only, while the temporary and target files keep their full path.
std::string OperationText(const JoinResult& result) {
    switch (result.operation) {
        case JoinOperation::AllocateBuffer:
            return MessageText(Message::JoinNoMemory);
        case JoinOperation::CreateTemporary:
            return MessageWith(Message::JoinCreateTemporary, result.path);
        case JoinOperation::OpenPart:
            return MessageWith(Message::JoinOpenPart, FileNameOf(result.path));
        case JoinOperation::ReadPart:
            return MessageWith(Message::JoinReadPart, FileNameOf(result.path));
        case JoinOperation::PartChanged:
            return MessageWith(Message::JoinPartChanged, FileNameOf(result.path));
        case JoinOperation::WriteTarget:
            return MessageWith(Message::JoinWriteTarget, result.path);
        case JoinOperation::FinishTarget:
            return MessageWith(Message::JoinFinishTarget, result.path);
        case JoinOperation::RenameTarget:
            return MessageWith(Message::JoinRenameTarget, result.path);
        case JoinOperation::None:
            break;
    }
    // JoinOperation::None, or any value outside the cases, falls back to the no-memory message.
    return MessageText(Message::JoinNoMemory);
}

} // namespace

std::string JoinProblemText(const JoinProblem& problem) {
    switch (problem.kind) {
        case JoinProblemKind::MissingPart:
            return MessageWith(Message::JoinMissingPart, problem.name);
        case JoinProblemKind::WrongSize:
            return MessageWith(Message::JoinWrongSize, {problem.name, Bytes(problem.size), Bytes(problem.expected)});
        case JoinProblemKind::LastPartTooLarge:
            return MessageWith(Message::JoinLastTooLarge, {problem.name, Bytes(problem.size), Bytes(problem.expected)});
        case JoinProblemKind::EmptyPart:
            return MessageWith(Message::JoinEmptyPart, problem.name);
        case JoinProblemKind::SizeDiffers:
            return MessageWith(Message::JoinSizeDiffers, {Bytes(problem.size), Bytes(problem.expected)});
        case JoinProblemKind::TooManyParts:
            return MessageText(Message::JoinTooManyParts);
        case JoinProblemKind::ChecksumUnreadable:
            return MessageWith(Message::JoinChecksumUnusable, problem.name);
        case JoinProblemKind::RestorerUnreadable:
            return MessageWith(Message::JoinRestorerUnusable, problem.name);
    }
    // A kind outside the enum gives empty text.
    return std::string();
}

std::string JoinProblemsText(const JoinSet& set) {
    std::string lines;
    for (const JoinProblem& problem : set.problems) {
        // The separator goes only between entries, so there is no leading or trailing newline; two
        // problems and problemsMore 3 give "A\nB\n" followed by the "more" message with 3.
        if (!lines.empty())
            lines += '\n';
        lines += JoinProblemText(problem);
    }
    if (set.problemsMore > 0)
        lines += '\n' + MessageWith(Message::JoinMoreProblems, GroupedNumber(static_cast<uint64_t>(set.problemsMore)));
    return lines;
}

std::string JoinCheckText(const JoinSet& set) {
    switch (set.check.source) {
        case JoinCheckSource::Sha256File:
            return MessageWith(Message::JoinCheckSha256, FileNameOf(set.check.path));
        case JoinCheckSource::Restorer:
            return MessageWith(Message::JoinCheckRestorer, FileNameOf(set.check.path));
        case JoinCheckSource::SizeOnly:
            break;
    }
    // SizeOnly, and any source not listed above, means only the sizes can be checked.
    return MessageText(Message::JoinCheckSizeOnly);
}

std::string JoinResultText(const JoinResult& result) {
    std::string text;
    // Verified, Unproven and TargetExists show the full target path; the other ends show only this
    // file name.
    const std::string name = FileNameOf(result.target);
    switch (result.end) {
        case JoinEnd::Verified:
            text = MessageWith(Message::JoinedVerified, result.target);
            break;
        case JoinEnd::Unproven:
            text = MessageWith(Message::JoinedUnproven, result.target);
            break;
        case JoinEnd::Damaged:
            text = MessageWith(Message::JoinDamaged, name);
            break;
        case JoinEnd::NotWhole:
            // The second placeholder is filled with an empty string.
            text = MessageWith(Message::JoinNotWhole, {name, std::string()});
            break;
        case JoinEnd::TargetExists:
            text = MessageWith(Message::JoinTargetExists, result.target);
            break;
        case JoinEnd::TooLargeForDrive:
            text = MessageWith(Message::JoinTooLarge, {name, Bytes(result.size), Bytes(result.room)});
            break;
        case JoinEnd::NoRoom:
            text = MessageWith(Message::JoinNoRoom, {name, Bytes(result.size), Bytes(result.room)});
            break;
        case JoinEnd::Failed:
            // For example, ReadPart on "C:\d\datos.bin.3" gives the read-part message with
            // "datos.bin.3", followed by the text of result.error.
            text = MessageWith(Message::JoinFailed, {OperationText(result), SystemErrorText(result.error)});
            break;
        case JoinEnd::Stopped:
            text = MessageText(Message::JoinStopped);
            break;
    }
    // Files left behind are reported after a blank line, whatever the end, including a verified
    // join.
    if (!result.leftBehind.empty())
        text += "\n\n" + MessageWith(Message::JoinLeftBehind, result.leftBehind);
    return text;
}
