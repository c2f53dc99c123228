/*
 * Opens a PDF with Poppler and hands out page sizes and pictures. A file that cannot be loaded or
 * is locked leaves m_document null, and later calls then return empty values.
 */
#include "pdfdocument.h"

#include <poppler-qt5.h>

PdfDocument::PdfDocument(const QString &path) : m_document(Poppler::Document::load(path))
{
    if (!m_document) return;
    if (m_document->isLocked()) {
        // Kept separately because the document is dropped next, after which a locked file would
        // look the same as an unreadable one.
        m_locked = true;
        m_document.reset();
        return;
    }
    m_document->setPaperColor(Qt::white);
    m_document->setRenderHint(Poppler::Document::Antialiasing, true);
    m_document->setRenderHint(Poppler::Document::TextAntialiasing, true);
    m_document->setRenderHint(Poppler::Document::HideAnnotations, true);
}

// Defined here because deleting the document needs Poppler's full class, which the header only
// declares.
PdfDocument::~PdfDocument() = default;

int PdfDocument::pageCount() const { return m_document ? m_document->numPages() : 0; }

QSizeF PdfDocument::pageSize(int index) const
{
    if (!m_document) return {};
    // Poppler hands the page over to the caller, who has to delete it.
    const std::unique_ptr<Poppler::Page> page(m_document->page(index));
    return page ? page->pageSizeF() : QSizeF();
}

QImage PdfDocument::render(int index, double xres, double yres, int x, int y, int w, int h) const
{
    if (!m_document) return {};
    const std::unique_ptr<Poppler::Page> page(m_document->page(index));
    if (!page) return {};
    const QImage image = page->renderToImage(xres, yres, x, y, w, h);
    return image.isNull() ? image : image.convertToFormat(QImage::Format_RGB32);
}
