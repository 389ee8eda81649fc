/*
 * Turns the JSON object of a version 1 mod into field entries, gathering problems as it goes
 * rather than stopping at the first. Control goes from the top-level keys down to a section, then
 * to a screen's box or an injury slot, where the value is checked before an entry is appended. A
 * problem skips just the part it concerns, so one read can report several and still append the
 * good entries. Accepted texts are also kept aside, because conflicts between them can be judged
 * only once the whole object is read.
 */
#include "mods/mod_v1.h"

#include "fields/injury_slots.h"
#include "mods/game_edits.h"
#include "mods/mod_values.h"

#include <QCoreApplication>
#include <QJsonValue>

#include <algorithm>
#include <optional>

namespace Mods {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("ModFile", text);
}

// Holds references to the caller's mod and problem list, so it must not outlive them.
class ReaderV1 {
public:
    ReaderV1(Mod& mod, QList<ModProblem>& problems) : mod_(mod), problems_(problems) {}

    // QJsonObject iterates in key order, so entries are appended as injuries, texts, then wage
    // limit, whatever order the file's author wrote them in.
    void read(const QJsonObject& object) {
        for (auto entry = object.begin(); entry != object.end(); ++entry) {
            const QString key = entry.key();
            // Accepted here without a look at their values.
            if (key == QStringLiteral("format") || key == QStringLiteral("version")) {
                continue;
            }
            if (key == QStringLiteral("texts")) {
                readTexts(entry.value());
            } else if (key == QStringLiteral("injuries")) {
                readInjuries(entry.value());
            } else if (key == QStringLiteral("wageLimit")) {
                readWage(entry.value());
            } else {
                problem(key, tr("unknown key; a mod holds \"format\", \"version\", \"texts\", "
                                "\"injuries\" and \"wageLimit\""));
            }
        }
        // Runs after the loop because two boxes on different screens may be at odds. The entries
        // concerned are already in the mod by then; only the problem list shows the conflict.
        for (const QString& conflict : conflictingTexts(texts_)) {
            problems_.append({QStringLiteral("texts"), conflict});
        }
    }

private:
    void problem(const QString& key, const QString& reason) {
        problems_.append({key, QStringLiteral("%1: %2").arg(key, reason)});
    }

    // No old value is passed, so the entry carries none to compare with the game file.
    void add(const CatalogueField& field, const QString& value) {
        mod_.entries.append(fieldEntry(field, value));
    }

    std::optional<QJsonObject> object(const QString& key, const QJsonValue& value) {
        if (!value.isObject()) {
            problem(key, tr("must be an object"));
            return std::nullopt;
        }
        return value.toObject();
    }

    // The entry's object, holding only the named keys, with a string under "text" or "state".
    std::optional<QString> entryValue(const QString& key, const QJsonValue& value,
                                      const QString& valueKey, const QString& noteKey) {
        const auto entry = object(key, value);
        if (!entry) {
            return std::nullopt;
        }
        // Unknown keys don't end the loop, so each one is reported, along with a missing or
        // non-string value.
        bool good = true;
        for (auto part = entry->begin(); part != entry->end(); ++part) {
            if (part.key() != valueKey && part.key() != noteKey) {
                problem(key + QLatin1Char('.') + part.key(),
                        tr("unknown key; an entry holds \"%1\" and \"%2\"").arg(noteKey, valueKey));
                good = false;
            }
        }
        // A missing key gives an undefined value, which fails the string test too. The note key is
        // optional and its type goes unchecked.
        const QJsonValue text = entry->value(valueKey);
        if (!text.isString()) {
            problem(key + QLatin1Char('.') + valueKey, tr("must be a string"));
            return std::nullopt;
        }
        return good ? std::optional(text.toString()) : std::nullopt;
    }

    void readTexts(const QJsonValue& value) {
        const auto screens = object(QStringLiteral("texts"), value);
        if (!screens) {
            return;
        }
        for (auto screen = screens->begin(); screen != screens->end(); ++screen) {
            const QString screenKey = QStringLiteral("texts.") + screen.key();
            // Tested before the boxes are read, so a misspelt screen gives one problem instead of
            // one for each of its boxes.
            const bool known = std::ranges::any_of(
                knownTextFields(),
                [&](const CatalogueField& field) { return field.screen == screen.key(); });
            if (!known) {
                problem(screenKey, tr("unknown screen"));
                continue;
            }
            const auto boxes = object(screenKey, screen.value());
            if (!boxes) {
                continue;
            }
            for (auto box = boxes->begin(); box != boxes->end(); ++box) {
                readText(screen.key(), box.key(), box.value());
            }
        }
    }

    void readText(const QString& screen, const QString& box, const QJsonValue& value) {
        const QString key = QStringLiteral("texts.%1.%2").arg(screen, box);
        const CatalogueField* field = findKnownTextField(screen, box);
        if (!field) {
            problem(key, tr("unknown box of the screen \"%1\"").arg(screen));
            return;
        }
        const auto text = entryValue(key, value, QStringLiteral("text"), QStringLiteral("label"));
        if (!text) {
            return;
        }
        if (const QString reason = textEditProblem(*field, *text); !reason.isEmpty()) {
            problem(key, reason);
            return;
        }
        // Reached only by texts that passed their own check, so a rejected text can't also cause a
        // conflict.
        texts_.append({field, *text});
        add(*field, *text);
    }

    void readInjuries(const QJsonValue& value) {
        const auto injuries = object(QStringLiteral("injuries"), value);
        if (!injuries) {
            return;
        }
        for (auto entry = injuries->begin(); entry != injuries->end(); ++entry) {
            const QString key = QStringLiteral("injuries.") + entry.key();
            const CatalogueField* field = nullptr;
            // Slot numbers are compared as text: "1" finds slot 1, while "01" finds none and is
            // reported as unknown.
            for (const CatalogueField* candidate : modFields()) {
                if (candidate->kind == FieldKind::InjurySlot &&
                    QString::number(slotOf(*candidate).number) == entry.key()) {
                    field = candidate;
                }
            }
            if (!field) {
                problem(key,
                        tr("unknown injury slot; the slots are 1 to %1").arg(injurySlots().size()));
                continue;
            }
            const auto state =
                entryValue(key, entry.value(), QStringLiteral("state"), QStringLiteral("player"));
            if (!state) {
                continue;
            }
            if (const QString reason = valueProblem(*field, *state); !reason.isEmpty()) {
                problem(key + QStringLiteral(".state"), reason);
                continue;
            }
            add(*field, *state);
        }
    }

    void readWage(const QJsonValue& value) {
        // Dereferenced without a test, so the catalogue must keep a field under this key.
        const CatalogueField& field = *modField(QStringLiteral("wageLimit"));
        // Anything but a string, such as the number 5, becomes an empty name and is left to
        // valueProblem to judge.
        const QString name = value.isString() ? value.toString() : QString();
        if (const QString reason = valueProblem(field, name); !reason.isEmpty()) {
            problem(QStringLiteral("wageLimit"), reason);
            return;
        }
        add(field, name);
    }

    Mod& mod_;
    QList<ModProblem>& problems_;
    QList<TextEdit> texts_;
};

}  // namespace

// Both outputs are only appended to, and mod may hold entries even when problems were found, so
// callers must look at problems before using it.
void readModV1(const QJsonObject& object, Mod& mod, QList<ModProblem>& problems) {
    ReaderV1(mod, problems).read(object);
}

}  // namespace Mods
