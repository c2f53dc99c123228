#include "xmlfile.h"

#include "staletemporaries.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <QFile>
#include <QSaveFile>
#include <QString>

#include <sstream>

namespace pt = boost::property_tree;

namespace {

size_t skipPast(std::string_view s, size_t from, const char *terminator)
{
    const size_t at = s.find(terminator, from);
    return at == std::string_view::npos ? s.size() : at + std::char_traits<char>::length(terminator);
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
            // A start tag: find its end outside quoted attribute values.
            char quote = 0;
            size_t j = i + 1;
            for (; j < s.size(); ++j) {
                const char c = s[j];
                if (quote) {
                    if (c == quote) quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    break;
                }
            }
            const bool selfClosing = j < s.size() && j > i && s[j - 1] == '/';
            if (!selfClosing && ++depth > deepest) deepest = depth;
            if (selfClosing && depth + 1 > deepest) deepest = depth + 1;
            i = j + 1;
        }
    }
    return deepest;
}

bool readXmlUtf8(const std::wstring &path, pt::wptree &tree)
{
    try {
        QFile file(QString::fromStdWString(path));
        if (!file.open(QIODevice::ReadOnly)) return false;
        QByteArray bytes = file.readAll();
        // Files written on Windows in text mode end their lines with CR LF.
        bytes.replace("\r\n", "\n");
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

bool writeXmlUtf8(const std::wstring &path, const pt::wptree &tree, bool ownerOnly)
{
    try {
        std::wostringstream out;
        pt::write_xml(out, tree, pt::xml_writer_make_settings<std::wstring>(L'\t', 1, L"utf-8"));
        if (!out) return false;
        const QByteArray bytes = QString::fromStdWString(out.str()).toUtf8();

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
