#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QString>

#include <cstddef>

// Qt 5.15's JSON parser loses memory on every object that repeats a key, so a peer that
// sends such objects could make the program grow without bound. Text from outside is
// scanned for repeated keys before Qt reads it, and refused like other malformed JSON.

enum class JsonKeyCheck
{
    Unique,      // no object repeats a key (the text may still be malformed otherwise)
    RepeatedKey, // some object names a key twice, escapes decoded
    TooDeep,     // nested deeper than Qt's parser allows
    BadKey,      // a key with malformed UTF-8, a malformed escape or a raw control character
    TooMany,     // more keys and values than the caller allows
};

// Qt's own nesting limit: anything deeper is refused by its parser as well.
constexpr int kMaxJsonDepth = 1024;

// One pass over the text; memory bounded by its size and the depth limit. With
// maxValues, a text with more keys and values than that is refused before its keys cost
// more (each counts by the bracket or comma before it, an upper bound).
JsonKeyCheck checkJsonKeys(const char *data, std::size_t size, std::size_t maxValues = 0);

// The document of outside text, or a null one when it is not well-formed JSON, repeats
// a key or holds more than maxValues keys and values (0: no limit); `problem` then says
// why (it quotes nothing of the text).
QJsonDocument parseOutsideJson(const QByteArray &text, QString *problem = nullptr, std::size_t maxValues = 0);
