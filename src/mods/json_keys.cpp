#include "mods/json_keys.h"

#include <QCoreApplication>
#include <QSet>
#include <QString>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("JsonKeys", text);
}

// One object or array the parser is inside, and where it lies in the document.
struct Container {
    bool object = false;
    QString place;        // "changes[2]"; empty for the document's top level
    QString key;          // object: the key whose value comes next
    qsizetype index = 0;  // array: the index of the value that comes next
    QSet<QString> keys;

    QString childPlace() const {
        if (!object) {
            return QStringLiteral("%1[%2]").arg(place, QString::number(index));
        }
        return place.isEmpty() ? key : place + QLatin1Char('.') + key;
    }
};

// Follows the parser's events with the place of every open object and array, and notes each
// key given twice in one object.
class KeyEvents : public nlohmann::json::json_sax_t {
public:
    QList<Mods::ModProblem> problems;

    bool null() override { return value(); }
    bool boolean(bool /*unused*/) override { return value(); }
    bool number_integer(number_integer_t /*unused*/) override { return value(); }
    bool number_unsigned(number_unsigned_t /*unused*/) override { return value(); }
    bool number_float(number_float_t /*unused*/, const string_t& /*unused*/) override {
        return value();
    }
    bool string(string_t& /*unused*/) override { return value(); }
    bool binary(binary_t& /*unused*/) override { return value(); }

    bool start_object(std::size_t /*unused*/) override { return start(true); }
    bool end_object() override { return end(); }
    bool start_array(std::size_t /*unused*/) override { return start(false); }
    bool end_array() override { return end(); }

    bool key(string_t& text) override {
        Container& inside = open_.back();
        inside.key = QString::fromStdString(text);
        if (inside.keys.contains(inside.key)) {
            const QString place = inside.childPlace();
            problems.append(
                {place, tr("%1: the key \"%2\" is given twice in one object; give it once")
                            .arg(place, inside.key)});
        }
        inside.keys.insert(inside.key);
        return true;
    }

    // Qt's parser took the text, but this one holds to the standard more closely (a \u escape
    // of half a UTF-16 pair, say): what follows could not be checked, so it is told.
    bool parse_error(std::size_t position, const std::string& /*unused*/,
                     const nlohmann::json::exception& error) override {
        const QString reason = QString::fromUtf8(error.what());
        problems.append({QString(), tr("not valid JSON at character %1: %2")
                                        .arg(QString::number(position),
                                             reason.mid(reason.indexOf(u']') + 1).trimmed())});
        return false;
    }

private:
    std::vector<Container> open_;

    // A value ends: in an array, the next one has the next index.
    bool value() {
        if (!open_.empty() && !open_.back().object) {
            ++open_.back().index;
        }
        return true;
    }

    bool start(bool object) {
        Container child;
        child.object = object;
        child.place = open_.empty() ? QString() : open_.back().childPlace();
        open_.push_back(std::move(child));
        return true;
    }

    bool end() {
        open_.pop_back();
        return value();
    }
};

}  // namespace

QList<Mods::ModProblem> repeatedKeys(QByteArrayView json) {
    KeyEvents events;
    // Not strict: Qt's parser has judged what follows the document already.
    nlohmann::json::sax_parse(json.begin(), json.end(), &events,
                              nlohmann::json::input_format_t::json, false);
    return events.problems;
}
