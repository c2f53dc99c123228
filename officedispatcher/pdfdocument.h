#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>

#include <memory>

namespace Poppler {
class Document;
}

// A PDF opened with Poppler the way every conversion renders it: white paper,
// antialiased, annotations hidden. Encrypted documents count as not opened.
class PdfDocument
{
public:
    explicit PdfDocument(const QString &path);
    ~PdfDocument();
    PdfDocument(const PdfDocument &) = delete;
    PdfDocument &operator=(const PdfDocument &) = delete;

    bool isOpen() const { return m_document != nullptr; }
    bool wasLocked() const { return m_locked; }
    int pageCount() const;
    // Size in points; invalid when the page cannot be loaded.
    QSizeF pageSize(int index) const;
    // The page at xres x yres dots per inch, or the part of it at (x, y, w, h) in
    // pixels of that resolution; RGB32 (no alpha) or null when the page cannot be loaded.
    QImage render(int index, double xres, double yres, int x = -1, int y = -1, int w = -1, int h = -1) const;

private:
    std::unique_ptr<Poppler::Document> m_document;
    bool m_locked = false;
};
