#include "presentationslidecount.h"

#include <QByteArray>
#include <QFile>
#include <QXmlStreamReader>

#include <unzip.h>

#include <memory>

namespace {

// The largest part read: a slide list or a content part beyond it is not a presentation
// we convert.
constexpr qint64 kMaxPartBytes = 64LL * 1024 * 1024;

struct ZipCloser
{
    void operator()(void *zip) const { unzClose(zip); }
};

// The named part of a zip file, false when the file is no zip, lacks the part, or the part
// is larger than the limit.
bool readPart(const QString &path, const char *name, QByteArray &out)
{
    const std::unique_ptr<void, ZipCloser> zip(unzOpen64(QFile::encodeName(path).constData()));
    if (!zip || unzLocateFile(zip.get(), name, 1) != UNZ_OK) return false;
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip.get(), &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
    if (info.uncompressed_size > quint64(kMaxPartBytes)) return false;
    if (unzOpenCurrentFile(zip.get()) != UNZ_OK) return false;
    out.resize(int(info.uncompressed_size));
    qint64 done = 0;
    bool ok = true;
    while (done < out.size()) {
        const int got = unzReadCurrentFile(zip.get(), out.data() + done, unsigned(out.size() - done));
        if (got <= 0) {
            ok = false;
            break;
        }
        done += got;
    }
    // The stored size is checked too: a part that holds more than it says is refused.
    char extra = 0;
    if (ok && unzReadCurrentFile(zip.get(), &extra, 1) != 0) ok = false;
    if (unzCloseCurrentFile(zip.get()) != UNZ_OK) ok = false;
    return ok;
}

const QLatin1String kPresentationMl("http://schemas.openxmlformats.org/presentationml/2006/main");
const QLatin1String kOfficeNs("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QLatin1String kDrawNs("urn:oasis:names:tc:opendocument:xmlns:drawing:1.0");

struct XmlName
{
    QLatin1String ns, name;
    bool is(const QXmlStreamReader &reader) const { return reader.name() == name && reader.namespaceUri() == ns; }
};

// The item elements directly inside the first list element; kUnknown when the part is
// not well-formed or has no such list.
int countChildren(const QByteArray &xml, const XmlName &list, const XmlName &item)
{
    QXmlStreamReader reader(xml);
    int depth = 0, listDepth = -1, count = 0;
    bool listSeen = false;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (!listSeen && list.is(reader)) {
                listDepth = depth;
                listSeen = true;
            } else if (listDepth >= 0 && depth == listDepth + 1 && item.is(reader)) {
                ++count;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (depth == listDepth) listDepth = -1;
            --depth;
        }
    }
    if (reader.hasError() || !listSeen) return PresentationSlideCount::kUnknown;
    return count;
}

int countPages(const QByteArray &xml)
{
    return countChildren(xml, {kOfficeNs, QLatin1String("presentation")}, {kDrawNs, QLatin1String("page")});
}

} // namespace

int PresentationSlideCount::read(const QString &path)
{
    QByteArray part;
    if (readPart(path, "ppt/presentation.xml", part)) {
        // No slide list at all is a presentation without slides too.
        const int count =
            countChildren(part, {kPresentationMl, QLatin1String("sldIdLst")}, {kPresentationMl, QLatin1String("sldId")});
        if (count != kUnknown) return count;
        QXmlStreamReader reader(part);
        bool rootSeen = false, presentation = false;
        while (!reader.atEnd()) {
            if (reader.readNext() == QXmlStreamReader::StartElement && !rootSeen) {
                rootSeen = true;
                presentation = XmlName{kPresentationMl, QLatin1String("presentation")}.is(reader);
            }
        }
        return presentation && !reader.hasError() ? 0 : kUnknown;
    }
    if (readPart(path, "content.xml", part)) return countPages(part);
    // A flat OpenDocument file is the content itself.
    QFile file(path);
    if (file.size() > kMaxPartBytes || !file.open(QIODevice::ReadOnly)) return kUnknown;
    const QByteArray head = file.peek(512);
    if (!head.contains("<office:document") && !head.contains("opendocument")) return kUnknown;
    return countPages(file.readAll());
}
