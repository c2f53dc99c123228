#include "xmlfile.h"

#include "staletemporaries.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <QFile>
#include <QSaveFile>
#include <QString>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <stdexcept>

namespace pt = boost::property_tree;

namespace {

size_t skipPast(std::string_view s, size_t from, const char *terminator)
{
    const size_t at = s.find(terminator, from);
    return at == std::string_view::npos ? s.size() : at + std::char_traits<char>::length(terminator);
}

// Where c is first found in s[from, to), or to.
size_t findBefore(std::string_view s, size_t from, size_t to, char c)
{
    if (from >= to) return to;
    const void *at = std::memchr(s.data() + from, c, to - from);
    return at ? size_t(static_cast<const char *>(at) - s.data()) : to;
}

// The '>' that ends the start tag whose '<' is at i, outside quoted attribute values (a
// value may hold '>'), or s.size(). Values are skipped whole, a search for each quote:
// attribute-heavy files are mostly inside start tags.
size_t startTagEnd(std::string_view s, size_t i)
{
    const size_t n = s.size();
    size_t j = i + 1;
    size_t gt = findBefore(s, j, n, '>');
    for (;;) {
        const size_t dq = findBefore(s, j, gt, '"');
        const size_t quote = findBefore(s, j, dq, '\'');
        if (quote == gt) return gt; // no value opens before the '>'
        const size_t close = findBefore(s, quote + 1, n, s[quote]);
        if (close == n) return n; // a value never closed
        j = close + 1;
        if (j > gt) gt = findBefore(s, j, n, '>');
    }
}

} // namespace

int xmlNestingDepth(std::string_view s)
{
    int depth = 0;
    int deepest = 0;
    size_t i = 0;
    while ((i = s.find('<', i)) != std::string_view::npos) {
        if (s.compare(i, 4, "<!--") == 0) {
            i = skipPast(s, i + 4, "-->");
        } else if (s.compare(i, 9, "<![CDATA[") == 0) {
            i = skipPast(s, i + 9, "]]>");
        } else if (s.compare(i, 2, "<?") == 0) {
            i = skipPast(s, i + 2, "?>");
        } else if (s.compare(i, 2, "<!") == 0) {
            i = skipPast(s, i + 2, ">");
        } else if (s.compare(i, 2, "</") == 0) {
            --depth;
            i = skipPast(s, i + 2, ">");
        } else {
            const size_t j = startTagEnd(s, i);
            const bool selfClosing = j < s.size() && j > i && s[j - 1] == '/';
            if (!selfClosing && ++depth > deepest) deepest = depth;
            if (selfClosing && depth + 1 > deepest) deepest = depth + 1;
            i = j + 1;
        }
    }
    return deepest;
}

namespace {

// The tree of UTF-8 XML text; false when it is malformed or nested too deeply.
bool parseXmlUtf8(QByteArray bytes, pt::wptree &tree)
{
    try {
        // Files written on Windows in text mode end their lines with CR LF.
        if (std::memchr(bytes.constData(), '\r', size_t(bytes.size()))) bytes.replace("\r\n", "\n");
        if (xmlNestingDepth(std::string_view(bytes.constData(), size_t(bytes.size()))) > kMaxXmlDepth) return false;

        QString text = QString::fromUtf8(bytes);
        if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
        std::wistringstream in(text.toStdWString());
        pt::wptree parsed;
        pt::read_xml(in, parsed);
        tree.swap(parsed);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace

bool isXmlCharacter(wchar_t c)
{
    const auto u = static_cast<std::uint32_t>(c);
    return u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u <= 0xD7FF) || (u >= 0xE000 && u <= 0xFFFD) ||
           (u >= 0x10000 && u <= 0x10FFFF);
}

std::wstring xmlText(const pt::wptree &tree, wchar_t indent, int indentCount)
{
    std::wostringstream out;
    pt::write_xml(out, tree, pt::xml_writer_make_settings<std::wstring>(indent, indentCount, L"utf-8"));
    if (!out) throw std::runtime_error("the XML writer failed");
    std::wstring text = out.str();
    // Markup is ASCII: what is replaced here can only be in a name or a value.
    for (wchar_t &c : text)
        if (!isXmlCharacter(c)) c = L'\xFFFD';
    return text;
}

bool readXmlUtf8(const std::wstring &path, pt::wptree &tree)
{
    QFile file(QString::fromStdWString(path));
    if (!file.open(QIODevice::ReadOnly)) return false;
    return parseXmlUtf8(file.readAll(), tree);
}

bool writeXmlUtf8(const std::wstring &path, const pt::wptree &tree, bool ownerOnly)
{
    try {
        const QByteArray bytes = QString::fromStdWString(xmlText(tree, L'\t', 1)).toUtf8();
        pt::wptree check;
        if (!parseXmlUtf8(bytes, check)) return false;

        sweepSaveTemporariesOnce(QString::fromStdWString(path));
        QSaveFile file(QString::fromStdWString(path));
        if (!file.open(QIODevice::WriteOnly)) return false;
        if (ownerOnly) file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (file.write(bytes) != bytes.size()) {
            file.cancelWriting();
            return false;
        }
        return file.commit(); // flushes to disk before the rename
    } catch (const std::exception &) {
        return false;
    }
}
