#include "mods/json_keys.h"

#include <QCoreApplication>
#include <QSet>
#include <QString>

#include <vector>

namespace {

// One object or array the scan is inside, and where it lies in the document.
struct Container {
    bool object = false;
    QString place;        // "changes[2]"; empty for the document's top level
    QString key;          // object: the key whose value comes next
    qsizetype index = 0;  // array: the index of the value that comes next
    bool expectsKey = false;
    QSet<QString> keys;

    QString childPlace() const {
        if (!object) {
            return QStringLiteral("%1[%2]").arg(place).arg(index);
        }
        return place.isEmpty() ? key : place + QLatin1Char('.') + key;
    }
};

int hexDigitValue(char digit) {
    if (digit >= '0' && digit <= '9') {
        return digit - '0';
    }
    if (digit >= 'a' && digit <= 'f') {
        return digit - 'a' + 10;
    }
    if (digit >= 'A' && digit <= 'F') {
        return digit - 'A' + 10;
    }
    return -1;
}

// Reads the string whose opening quote is at json[at]: its text with the escapes resolved,
// and the position after its closing quote (json.size() when it never closes).
QString readString(QByteArrayView json, qsizetype& at) {
    QString text;
    QByteArray run;
    ++at;
    while (at < json.size() && json[at] != '"') {
        if (json[at] != '\\' || at + 1 >= json.size()) {
            run.append(json[at++]);
            continue;
        }
        text += QString::fromUtf8(run);
        run.clear();
        const char escaped = json[at + 1];
        at += 2;
        switch (escaped) {
            case 'b':
                text += QLatin1Char('\b');
                break;
            case 'f':
                text += QLatin1Char('\f');
                break;
            case 'n':
                text += QLatin1Char('\n');
                break;
            case 'r':
                text += QLatin1Char('\r');
                break;
            case 't':
                text += QLatin1Char('\t');
                break;
            case 'u': {
                int code = 0;
                for (int digit = 0; digit < 4 && at < json.size(); ++digit, ++at) {
                    code = code * 16 + std::max(0, hexDigitValue(json[at]));
                }
                text += QChar(char16_t(code));
                break;
            }
            default:
                text += QLatin1Char(escaped);
                break;
        }
    }
    text += QString::fromUtf8(run);
    at = std::min(at + 1, json.size());
    return text;
}

// Moves past the string whose opening quote is at json[at], without reading it: a value, which
// most of a mod's text is.
void skipString(QByteArrayView json, qsizetype& at) {
    ++at;
    while (at < json.size() && json[at] != '"') {
        at += json[at] == '\\' ? 2 : 1;
    }
    at = std::min(at + 1, json.size());
}

}  // namespace

QList<Mods::ModProblem> repeatedKeys(QByteArrayView json) {
    QList<Mods::ModProblem> problems;
    std::vector<Container> open;
    qsizetype at = 0;
    while (at < json.size()) {
        const char byte = json[at];
        Container* inside = open.empty() ? nullptr : &open.back();
        const bool key = inside && inside->object && inside->expectsKey;
        if (byte == '"' && !key) {
            skipString(json, at);
            continue;
        }
        if (byte == '"') {
            const QString text = readString(json, at);
            inside->expectsKey = false;
            inside->key = text;
            if (inside->keys.contains(text)) {
                const QString place = inside->childPlace();
                problems.append({place, QCoreApplication::translate("JsonKeys",
                                                                    "%1: the key \"%2\" is given "
                                                                    "twice in one object; give it "
                                                                    "once")
                                            .arg(place, text)});
            }
            inside->keys.insert(text);
            continue;
        }
        if (byte == '{' || byte == '[') {
            Container child;
            child.object = byte == '{';
            child.expectsKey = child.object;
            child.place = inside ? inside->childPlace() : QString();
            open.push_back(child);
        } else if ((byte == '}' || byte == ']') && inside) {
            open.pop_back();
        } else if (byte == ',' && inside) {
            if (inside->object) {
                inside->expectsKey = true;
            } else {
                ++inside->index;
            }
        }
        ++at;
    }
    return problems;
}
