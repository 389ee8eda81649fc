/*
 * Walks a JSON text with one cursor, at_, that only moves forward, while the caller's callbacks
 * take each value where it stands. A read skips leading space, checks the grammar and leaves the
 * cursor just past what it read, so members and elements count on their callback to consume
 * exactly one value before they look for a comma or a closing bracket. Strings go in two stages:
 * rawString finds the closing quote, then decode resolves the escapes and checks the UTF-8. A
 * fault sets failed_, which nothing clears, so finished() stays false even when a callback ignores
 * a failed read.
 */
#include "history/json_scan.h"

#include <QStringDecoder>

#include <charconv>
#include <cmath>
#include <limits>

namespace {

// As deep as a JSON document nests before it refuses a text.
constexpr int kDeepest = 1024;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The value of one hexadecimal digit in either case, so 'b' and 'B' both give 11; -1 for any other
// character, which decode takes as a bad escape.
int hexDigit(char c) {
    if (isDigit(c)) {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

bool isAscii(QByteArrayView raw) {
    for (char c : raw) {
        // The cast matters where char is signed: a byte of a longer UTF-8 sequence would be
        // negative there and pass for ASCII.
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

// Bytes that must be UTF-8 as a text; false when they are not.
bool fromUtf8(QByteArrayView raw, QString* text) {
    if (isAscii(raw)) {
        *text = QString::fromLatin1(raw);
        return true;
    }
    // Stateless makes a sequence cut off at the end of raw an error, rather than a start kept for
    // a next call. hasError tells of the bytes only once the conversion into text has run, so the
    // order of these lines counts.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    *text = decoder.decode(raw);
    return !decoder.hasError();
}

bool isUtf8(QByteArrayView raw) {
    QString ignored;
    return isAscii(raw) || fromUtf8(raw, &ignored);
}

bool appendUtf8(QByteArrayView raw, QString* text) {
    QString part;
    const bool sound = fromUtf8(raw, &part);
    text->append(part);
    return sound;
}

}  // namespace

// A fraction or a number past int's range gives otherwise, never a truncated value: 3000000000 is
// whole but does not fit a 32-bit int.
int JsonScan::Number::toInt(int otherwise) const {
    const bool fits = whole && value >= std::numeric_limits<int>::min() &&
                      value <= std::numeric_limits<int>::max();
    return fits ? int(value) : otherwise;
}

std::int64_t JsonScan::Number::toInteger(std::int64_t otherwise) const {
    return whole ? value : otherwise;
}

JsonScan::JsonScan(QByteArrayView text) : text_(text) {}

bool JsonScan::fail() {
    failed_ = true;
    return false;
}

// The four characters JSON allows between tokens; any other, a non-breaking space for instance, is
// left for the next read to refuse.
void JsonScan::skipSpace() {
    while (at_ < text_.size()) {
        const char c = text_[at_];
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
            return;
        }
        ++at_;
    }
}

bool JsonScan::take(char expected) {
    skipSpace();
    if (failed_ || at_ >= text_.size() || text_[at_] != expected) {
        return fail();
    }
    ++at_;
    return true;
}

// Judges by the first character alone and leaves failed_ as it is: 't' answers Literal even for
// "tree", and it is the read or skip that follows which finds the fault.
JsonScan::Kind JsonScan::next() {
    skipSpace();
    if (failed_ || at_ >= text_.size()) {
        return Kind::Broken;
    }
    const char c = text_[at_];
    if (c == '{') {
        return Kind::Object;
    }
    if (c == '[') {
        return Kind::Array;
    }
    if (c == '"') {
        return Kind::String;
    }
    if (c == '-' || isDigit(c)) {
        return Kind::Number;
    }
    if (c == 't' || c == 'f' || c == 'n') {
        return Kind::Literal;
    }
    return Kind::Broken;
}

bool JsonScan::members(const std::function<bool(QByteArrayView name)>& member) {
    if (!take('{')) {
        return false;
    }
    skipSpace();
    if (at_ < text_.size() && text_[at_] == '}') {
        ++at_;
        return true;
    }
    // After a comma the loop asks for another name at once, so a trailing comma, as in {"a":1,},
    // fails in rawString on the closing brace.
    while (true) {
        QByteArrayView raw;
        bool escaped = false;
        if (!rawString(&raw, &escaped)) {
            return false;
        }
        // A name is nearly always plain: only an escaped one is decoded.
        QByteArray decoded;
        if (escaped) {
            QString name;
            if (!decode(raw, true, &name)) {
                return false;
            }
            // The view given to member points into decoded here, and into the text itself for a
            // plain name. decoded lasts for this turn of the loop only, so a member that needs the
            // name later must copy it.
            decoded = name.toUtf8();
            raw = decoded;
        } else if (!isUtf8(raw)) {
            return fail();
        }
        if (!take(':') || !member(raw)) {
            return fail();
        }
        skipSpace();
        if (at_ < text_.size() && text_[at_] == ',') {
            ++at_;
            continue;
        }
        return take('}');
    }
}

bool JsonScan::elements(const std::function<bool()>& element) {
    if (!take('[')) {
        return false;
    }
    skipSpace();
    if (at_ < text_.size() && text_[at_] == ']') {
        ++at_;
        return true;
    }
    while (true) {
        if (!element()) {
            return fail();
        }
        skipSpace();
        if (at_ < text_.size() && text_[at_] == ',') {
            ++at_;
            continue;
        }
        return take(']');
    }
}

bool JsonScan::rawString(QByteArrayView* raw, bool* escaped) {
    if (!take('"')) {
        return false;
    }
    // raw becomes a view of the bytes between the quotes, escapes still in place, and holds only
    // as long as the scanned text does.
    const char* const first = text_.data() + at_;
    const char* const end = text_.data() + text_.size();
    *escaped = false;
    for (const char* c = first; c < end; ++c) {
        if (*c == '"') {
            *raw = QByteArrayView(first, c);
            at_ = c + 1 - text_.data();
            return true;
        }
        // Control characters must be escaped in a JSON string. Without the cast, bytes from 0x80
        // up would be negative where char is signed and be refused here too.
        if (static_cast<unsigned char>(*c) < 0x20) {
            return fail();
        }
        if (*c == '\\') {
            if (c + 1 == end) {
                break;
            }
            *escaped = true;
            // Steps over the character after the backslash so that an escaped quote does not end
            // the string; whether the escape is a valid one is left to decode.
            ++c;
        }
    }
    return fail();
}

bool JsonScan::decode(QByteArrayView raw, bool escaped, QString* text) {
    if (!escaped) {
        return fromUtf8(raw, text) || fail();
    }
    text->clear();
    // from marks the start of the plain run not yet copied. Each backslash flushes the run before
    // it, and the tail is flushed after the loop. A backslash byte is never part of a longer UTF-8
    // sequence, so cutting the runs there splits no character.
    qsizetype from = 0;
    qsizetype i = 0;
    while (i < raw.size()) {
        if (raw[i] != '\\') {
            ++i;
            continue;
        }
        if (!appendUtf8(raw.sliced(from, i - from), text) || i + 1 >= raw.size()) {
            return fail();
        }
        const char code = raw[i + 1];
        i += 2;
        switch (code) {
            case '"':
            case '\\':
            case '/':
                text->append(QLatin1Char(code));
                break;
            case 'b':
                text->append(QLatin1Char('\b'));
                break;
            case 'f':
                text->append(QLatin1Char('\f'));
                break;
            case 'n':
                text->append(QLatin1Char('\n'));
                break;
            case 'r':
                text->append(QLatin1Char('\r'));
                break;
            case 't':
                text->append(QLatin1Char('\t'));
                break;
            case 'u': {
                if (i + 4 > raw.size()) {
                    return fail();
                }
                char16_t unit = 0;
                // Builds one UTF-16 unit from four digits: 0041 goes 0, 0, 4, then 4 * 16 + 1 =
                // 65, an 'A'. A character beyond 16 bits comes as two such escapes, whose units
                // appended in turn form its surrogate pair.
                for (qsizetype k = i; k < i + 4; ++k) {
                    const int digit = hexDigit(raw[k]);
                    if (digit < 0) {
                        return fail();
                    }
                    unit = char16_t(unit * 16 + digit);
                }
                text->append(QChar(unit));
                i += 4;
                break;
            }
            default:
                return fail();
        }
        from = i;
    }
    return appendUtf8(raw.sliced(from), text) || fail();
}

bool JsonScan::string(QString* text) {
    QByteArrayView raw;
    bool escaped = false;
    return rawString(&raw, &escaped) && decode(raw, escaped, text);
}

bool JsonScan::number(Number* number) {
    skipSpace();
    const qsizetype start = at_;
    const auto digits = [this] {
        const qsizetype first = at_;
        while (at_ < text_.size() && isDigit(text_[at_])) {
            ++at_;
        }
        return at_ > first;
    };
    if (at_ < text_.size() && text_[at_] == '-') {
        ++at_;
    }
    // A leading zero stands alone: for 012 the number ends after the 0, and the caller then fails
    // on the 1, where it expects a comma, a bracket or the end.
    if (at_ < text_.size() && text_[at_] == '0') {
        ++at_;
    } else if (!digits()) {
        return fail();
    }
    bool integer = true;
    if (at_ < text_.size() && text_[at_] == '.') {
        ++at_;
        integer = false;
        if (!digits()) {
            return fail();
        }
    }
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
        ++at_;
        integer = false;
        if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) {
            ++at_;
        }
        if (!digits()) {
            return fail();
        }
    }
    const char* first = text_.data() + start;
    const char* last = text_.data() + at_;
    // Digits too many for 64 bits make from_chars report an error and fall through to the double
    // below, so a huge integer is still well-formed but not whole.
    if (integer && std::from_chars(first, last, number->value).ec == std::errc()) {
        number->whole = true;
        return true;
    }
    double real = 0;
    // A number no double can hold, such as 1e400, is an error here and fails the text.
    const std::from_chars_result read = std::from_chars(first, last, real);
    if (read.ec != std::errc()) {
        return fail();
    }
    // 2^63 is the first double past the 64-bit range; every double below it converts exactly.
    constexpr double kPastRange = 9223372036854775808.0;
    number->whole =
        std::isfinite(real) && std::trunc(real) == real && real >= -kPastRange && real < kPastRange;
    // 2.50e1 is 25 and so whole; 2.5 is valid JSON but leaves whole false and value 0, and toInt
    // and toInteger then give their fallback.
    number->value = number->whole ? std::int64_t(real) : 0;
    return true;
}

// Bounds the recursion, which goes from here through members or elements to skipValue and back, so
// deep nesting fails instead of using up the stack. In [[1]] the outer array has depth 0, the
// inner one 1.
bool JsonScan::skipContainer(char open, int depth) {
    if (depth > kDeepest) {
        return fail();
    }
    if (open == '{') {
        return members([this, depth](QByteArrayView) { return skipValue(depth + 1); });
    }
    return elements([this, depth] { return skipValue(depth + 1); });
}

bool JsonScan::skipValue(int depth) {
    switch (next()) {
        case Kind::Object:
            return skipContainer('{', depth);
        case Kind::Array:
            return skipContainer('[', depth);
        // Skipped strings and numbers are read in full and thrown away, so a fault in a value the
        // caller does not want still fails the text.
        case Kind::String: {
            QString ignored;
            return string(&ignored);
        }
        case Kind::Number: {
            Number ignored;
            return number(&ignored);
        }
        case Kind::Literal:
            for (const QByteArrayView word : {"true", "false", "null"}) {
                // Only the word's own letters are matched: in "nullx" the cursor stops before the
                // x, which then fails the caller's next step or finished().
                if (text_.sliced(at_).startsWith(word)) {
                    at_ += word.size();
                    return true;
                }
            }
            return fail();
        case Kind::Broken:
            return fail();
    }
    return fail();
}

bool JsonScan::skip() {
    return skipValue(0);
}

// To be asked last, once the value has been read: space may follow it, but any other character
// left over makes this false.
bool JsonScan::finished() {
    skipSpace();
    return !failed_ && at_ == text_.size();
}
