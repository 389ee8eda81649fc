/*
 * Puts a PatchError into the words shown to the player. One function picks a sentence by the
 * error's kind and fills in the path, sizes or reason. The other serves a list of patches and
 * mods: it looks first at the fields that tell which file of the list failed and how, and hands
 * the rest to the first. Both only read the error, so the code that creates it must set the fields
 * its kind needs.
 */
#include "patchcreator/patch_error_message.h"

#include "gamefile/edition.h"
#include "patchformat/patch_error.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// Qt looks texts up by this context, so it must match the one in the translations; a text without
// a translation comes back unchanged.
QString tr(const char* text) {
    return QCoreApplication::translate("PatchFiles", text);
}

}  // namespace

QString patchErrorMessage(const PatchError& error) {
    using Kind = PatchError::Kind;
    const QString path = QDir::toNativeSeparators(error.path);
    switch (error.kind) {
        case Kind::Unreadable:
        case Kind::SizeUnknown:
            // Both values go into one arg call, which fills the places in a single pass: a file
            // named a%2.bps keeps its %2, where chained calls would put the reason there.
            return tr("%1 could not be read: %2.").arg(path, error.reason);
        // Here size is the limit that was passed, not the file's length.
        case Kind::TooLarge:
            return tr("%1 is larger than any game file or patch (more than %2 bytes).")
                .arg(path, QString::number(error.size));
        case Kind::WrongEdition:
            // The window has always refused a file larger than any game file or patch as such,
            // whatever else it is.
            if (error.size > kLargestGameFile) {
                // For this kind size is the file's own length, so the limit comes from the
                // constant.
                return tr("%1 is larger than any game file or patch (more than %2 bytes).")
                    .arg(path, QString::number(kLargestGameFile));
            }
            return tr("%1 is not a game file of the 16 MB edition: it is %2 bytes long, not %3.")
                .arg(path, QString::number(error.size), QString::number(kEdition16Length));
        case Kind::UncheckedEdition:
            return tr("%1 is not a game file of the 16 MB edition, and this IPS patch cannot tell "
                      "which file it was made for.")
                .arg(path);
        case Kind::NotAPatch:
            return tr("%1 is neither a BPS nor an IPS patch.").arg(path);
        case Kind::Identical:
            return tr("The two files are the same, so a patch would change nothing.");
        case Kind::OutputRefused:
            return tr("%1 was not written: %2.").arg(path, error.reason);
        case Kind::WriteFailed:
            return tr("%1 could not be written: %2. The file is as it was.")
                .arg(path, error.reason);
        case Kind::PartlyWritten:
            return tr("%1 has been written, but not every step succeeded: %2.")
                .arg(path, error.reason);
        case Kind::PartlyPatched:
            return tr("%1 has been patched, but not every step succeeded: %2.")
                .arg(path, error.reason);
        case Kind::ChangedSinceCheck:
            return tr("%1 has changed since the patch was checked. Check the patch again.")
                .arg(path);
        case Kind::DamagedPatch:
        case Kind::WrongFile:
        case Kind::AlreadyApplied:
        case Kind::WrongLength:
        case Kind::CannotMake:
            break;
    }
    // The patch's own problems are told in full sentences already.
    return error.reason;
}

QString stackFailureMessage(const PatchError& failure) {
    using Kind = PatchError::Kind;
    const QString path = QDir::toNativeSeparators(failure.path);
    // Comes first because a broken mod also has the kind DamagedPatch, for which patchErrorMessage
    // would give the problems without the file's name.
    if (!failure.modProblems.isEmpty()) {
        return tr("%1 is a Korvane mod that cannot be used:\n%2")
            .arg(path, failure.modProblems.join(u'\n'));
    }
    // An index of 0 or more marks a file of the list, where mods are welcome too, so the text
    // names them.
    if (failure.item >= 0 && failure.kind == Kind::NotAPatch) {
        return tr("%1 is neither a BPS or IPS patch nor a Korvane mod.").arg(path);
    }
    // Set for a patch at index 1 or later. The text opens with itemPath, since path may be the
    // game file.
    if (failure.afterEarlierItems) {
        return tr("%1 does not fit the game file as the files above it in the list leave it: %2")
            .arg(QDir::toNativeSeparators(failure.itemPath), patchErrorMessage(failure));
    }
    return patchErrorMessage(failure);
}
