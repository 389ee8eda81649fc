#pragma once

#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <functional>

// Reads one JSON text in place, as the standard has it, without building a document: the reader
// asks for each value in turn and takes or skips it. A text that is not whole, well-formed JSON
// (a broken string, a bad escape, text that is not UTF-8, anything after the value) fails, and
// once failed every later read fails too. Reading a history's step lines this way costs a
// fraction of a generic document's round trip.
class JsonScan {
public:
    enum class Kind { Object, Array, String, Number, Literal, Broken };

    // A number as a JSON document keeps it: exact as a 64-bit integer when it is a whole number
    // in that range (1, 1.0 and 1e0 alike).
    struct Number {
        bool whole = false;
        std::int64_t value = 0;

        int toInt(int otherwise) const;
        std::int64_t toInteger(std::int64_t otherwise) const;
    };

    explicit JsonScan(QByteArrayView text);

    // What the next value is, without reading it.
    Kind next();

    // Each member of the object that comes next, in order: member(name), its name in UTF-8,
    // must read or skip its value. False when there is no object or it is broken, or member
    // returns false.
    bool members(const std::function<bool(QByteArrayView name)>& member);
    // Each element of the array that comes next: element() must read or skip it.
    bool elements(const std::function<bool()>& element);
    bool string(QString* text);
    bool number(Number* number);
    bool skip();

    // Whether the whole text was one value, read without a fault.
    bool finished();

private:
    bool fail();
    void skipSpace();
    bool take(char expected);
    bool skipValue(int depth);
    bool skipContainer(char open, int depth);
    bool rawString(QByteArrayView* raw, bool* escaped);
    bool decode(QByteArrayView raw, bool escaped, QString* text);

    QByteArrayView text_;
    qsizetype at_ = 0;
    bool failed_ = false;
};
