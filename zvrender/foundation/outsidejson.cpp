#include "outsidejson.h"

#include <QJsonParseError>

#include <set>
#include <string>
#include <vector>

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void appendCodePoint(std::u16string &out, char32_t cp)
{
    if (cp >= 0x10000) {
        cp -= 0x10000;
        out.push_back(char16_t(0xD800 + (cp >> 10)));
        out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(char16_t(cp));
    }
}

// Reads one UTF-8 sequence starting at `p`; false on a malformed, overlong or surrogate
// sequence (Qt's parser refuses those too).
bool readUtf8(const unsigned char *&p, const unsigned char *end, char32_t &cp)
{
    const unsigned char b = *p++;
    int more = 0;
    char32_t min = 0;
    if (b < 0x80) {
        cp = b;
        return true;
    } else if ((b & 0xE0) == 0xC0) {
        cp = b & 0x1F, more = 1, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        cp = b & 0x0F, more = 2, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        cp = b & 0x07, more = 3, min = 0x10000;
    } else {
        return false;
    }
    if (end - p < more) return false;
    for (int i = 0; i < more; ++i, ++p) {
        if ((*p & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (*p & 0x3F);
    }
    return cp >= min && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
}

enum class StringRead { Done, Unterminated, Malformed };

// Reads the string whose opening quote precedes `p` and leaves `p` past its closing
// quote. With `key` set the text is decoded into the UTF-16 units Qt would hold, so that
// "a" and "\u0061" compare equal.
StringRead readString(const unsigned char *&p, const unsigned char *end, std::u16string *key)
{
    while (p < end) {
        const unsigned char c = *p;
        if (c == '"') {
            ++p;
            return StringRead::Done;
        }
        if (c == '\\') {
            if (end - p < 2) return StringRead::Unterminated;
            const unsigned char e = p[1];
            p += 2;
            if (!key) {
                // Only the quote matters when skipping; the rest is Qt's to judge.
                continue;
            }
            switch (e) {
            case '"': key->push_back(u'"'); break;
            case '\\': key->push_back(u'\\'); break;
            case '/': key->push_back(u'/'); break;
            case 'b': key->push_back(u'\b'); break;
            case 'f': key->push_back(u'\f'); break;
            case 'n': key->push_back(u'\n'); break;
            case 'r': key->push_back(u'\r'); break;
            case 't': key->push_back(u'\t'); break;
            case 'u': {
                if (end - p < 4) return StringRead::Malformed;
                int unit = 0;
                for (int i = 0; i < 4; ++i) {
                    const int h = hexValue(char(p[i]));
                    if (h < 0) return StringRead::Malformed;
                    unit = unit * 16 + h;
                }
                p += 4;
                // Qt keeps each escaped unit as it stands, lone surrogates included.
                key->push_back(char16_t(unit));
                break;
            }
            default: return StringRead::Malformed;
            }
            continue;
        }
        // JSON forbids raw control characters in strings. In a key Qt's parser
        // compares only up to a raw NUL, so "a<NUL>b" and "a<NUL>c" would be one key
        // repeated, with the loss that comes with it.
        if (key && c < 0x20) return StringRead::Malformed;
        if (!key || c < 0x80) {
            if (key) key->push_back(char16_t(c));
            ++p;
            continue;
        }
        char32_t cp = 0;
        if (!readUtf8(p, end, cp)) return StringRead::Malformed;
        appendCodePoint(*key, cp);
    }
    return StringRead::Unterminated;
}

struct Level
{
    bool object = false;
    bool expectingKey = false;
    std::set<std::u16string> keys;
};

} // namespace

JsonKeyCheck checkJsonKeys(const char *data, std::size_t size, std::size_t maxValues)
{
    const auto *p = reinterpret_cast<const unsigned char *>(data);
    const unsigned char *end = p + size;
    std::vector<Level> levels;
    std::size_t values = 0;
    const auto tooMany = [&] { return maxValues != 0 && ++values > maxValues; };
    while (p < end) {
        const unsigned char c = *p++;
        switch (c) {
        case '{':
        case '[':
            if (tooMany()) return JsonKeyCheck::TooMany;
            if (levels.size() >= std::size_t(kMaxJsonDepth)) return JsonKeyCheck::TooDeep;
            levels.emplace_back();
            levels.back().object = c == '{';
            levels.back().expectingKey = c == '{';
            break;
        case '}':
        case ']':
            // A mismatched closer is malformed; Qt's parser says so.
            if (!levels.empty()) levels.pop_back();
            break;
        case ',':
            if (tooMany()) return JsonKeyCheck::TooMany;
            if (!levels.empty() && levels.back().object) levels.back().expectingKey = true;
            break;
        case '"': {
            Level *level = levels.empty() ? nullptr : &levels.back();
            if (level && level->object && level->expectingKey) {
                level->expectingKey = false;
                std::u16string key;
                const StringRead read = readString(p, end, &key);
                if (read == StringRead::Malformed) return JsonKeyCheck::BadKey;
                if (read == StringRead::Unterminated) return JsonKeyCheck::Unique;
                if (!level->keys.insert(std::move(key)).second) return JsonKeyCheck::RepeatedKey;
            } else if (readString(p, end, nullptr) != StringRead::Done) {
                return JsonKeyCheck::Unique;
            }
            break;
        }
        default: break;
        }
    }
    return JsonKeyCheck::Unique;
}

QJsonDocument parseOutsideJson(const QByteArray &text, QString *problem, std::size_t maxValues)
{
    const auto refuse = [problem](const QString &why) {
        if (problem) *problem = why;
        return QJsonDocument();
    };
    switch (checkJsonKeys(text.constData(), std::size_t(text.size()), maxValues)) {
    case JsonKeyCheck::Unique: break;
    case JsonKeyCheck::RepeatedKey: return refuse(QStringLiteral("an object repeats a key"));
    case JsonKeyCheck::TooDeep: return refuse(QStringLiteral("too deeply nested"));
    case JsonKeyCheck::BadKey: return refuse(QStringLiteral("a key is malformed"));
    case JsonKeyCheck::TooMany: return refuse(QStringLiteral("too many keys and values"));
    }
    QJsonParseError error;
    QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError) return refuse(error.errorString());
    if (problem) problem->clear();
    return document;
}
