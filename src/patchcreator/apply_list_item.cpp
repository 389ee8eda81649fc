#include "patchcreator/apply_list_item.h"

#include "mods/mod_file.h"
#include "patchfiles/file_input.h"
#include "patchfiles/patch_formats.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QListWidgetItem>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("ApplyListItem", text);
}

// Only regular files, as a pipe or a device could hold the window up or never end.
constexpr PatchFiles::InputRules kReading{PatchFiles::kLargestInput, false};

// The lines of a row: what the file is, then what it says of itself.
QStringList rowLines(const QString& path) {
    const QString fileName = QFileInfo(path).fileName();
    const Outcome<QByteArray> bytes = PatchFiles::readInput(path, kReading);
    if (!bytes.ok()) {
        const QString reason = bytes.error().reason;
        return {fileName, reason.isEmpty() ? tr("Cannot be read; Check tells why")
                                           : tr("Cannot be read: %1").arg(reason)};
    }
    if (const PatchFiles::PatchFormat* format = PatchFiles::formatOf(bytes.value())) {
        return {fileName, tr("%1 patch").arg(QString::fromLatin1(format->name))};
    }
    const Result<Mods::Mod, Mods::ModError> mod = Mods::readMod(bytes.value());
    if (!mod.ok()) {
        return {fileName, tr("Neither a patch nor a mod Korvane can read; Check tells why")};
    }
    // A mod's own texts name it on one line each, whatever line breaks they hold; the
    // description keeps its lines.
    const Mods::ModInfo& info = mod.value().info;
    QStringList lines{info.name.simplified().isEmpty()
                          ? tr("%1 (a mod without a name)").arg(fileName)
                          : info.name.simplified()};
    if (!info.author.simplified().isEmpty()) {
        lines.append(tr("by %1").arg(info.author.simplified()));
    }
    if (!info.description.trimmed().isEmpty()) {
        lines.append(info.description.trimmed());
    }
    return lines;
}

}  // namespace

QListWidgetItem* applyListItem(const QString& path) {
    auto* item = new QListWidgetItem(rowLines(path).join(u'\n'));
    const QString shown = QDir::toNativeSeparators(path);
    item->setToolTip(shown);
    item->setData(Qt::AccessibleDescriptionRole, shown);
    item->setData(Qt::UserRole, path);
    return item;
}
