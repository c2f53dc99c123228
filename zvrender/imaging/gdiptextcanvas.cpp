/*
 * Draws and measures text with Qt on an image the canvas owns, and hands the result out as
 * straight-alpha bytes. One painter stays open on the image from construction to release, and the
 * drawing methods share it, so each puts back the clip or composition mode it changes. Font and
 * colour are kept in the canvas and applied at each text call. The image holds premultiplied
 * pixels; conversion happens only when a buffer is attached or pixels are copied out. A canvas
 * whose image could not be made stays without a painter, and its drawing methods then do nothing.
 */
#include "gdiptextcanvas.h"

#include "foundation/log.h"
#include "foundation/picturesizelimit.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {
std::atomic<int> startCount{0};
}

bool startupGdiplus()
{
    // The cast yields null both when there is no application object and when it is one without GUI
    // support.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        logStdout("Text rendering startup failed: no GUI application\n");
        return false;
    }
    ++startCount;
    return true;
}

bool isFontFamilyInstalled(const std::wstring &family)
{
    return !family.empty() && QFontDatabase().hasFamily(QString::fromStdWString(family));
}

GdipTextCanvas::GdipTextCanvas(int width, int height)
{
    // Returning early leaves the painter unset, which is what isValid reports and the drawing
    // methods test.
    if (!pictureSizeFits(width, height)) return;
    m_image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    if (m_image.isNull()) return;
    m_image.fill(Qt::transparent);
    m_painter = std::make_unique<QPainter>(&m_image);
    m_painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
}

GdipTextCanvas::~GdipTextCanvas()
{
    release();
}

std::unique_ptr<GdipTextCanvas> GdipTextCanvas::makeDefault()
{
    return std::make_unique<GdipTextCanvas>(1024, 256);
}

bool GdipTextCanvas::isValid() const
{
    return m_painter && m_painter->isActive();
}

int GdipTextCanvas::width() const
{
    return m_image.width();
}

int GdipTextCanvas::height() const
{
    return m_image.height();
}

void GdipTextCanvas::setFont(const std::wstring &family, int pixelSize, bool bold, bool italic, bool underline)
{
    QFont font;
    // Qt resolves a family that is not installed through the style hint, and keeps
    // the system's aliases (Arial to a metric-compatible family).
    font.setStyleHint(QFont::SansSerif);
    const QString name = family.empty() ? QStringLiteral("sans-serif") : QString::fromStdWString(family);
    font.setFamily(name);
    // A new font starts as a copy of the application's, whose family list the program
    // sets; left in place, metrics would take a family from that list while a painter
    // draws with the family named here, and the text would not fit what was measured.
    font.setFamilies({name});
    // Qt refuses pixel sizes of zero or less and would leave the font's previous size in place.
    font.setPixelSize(pixelSize > 0 ? pixelSize : 1);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    m_font = font;
}

int GdipTextCanvas::measureText(const std::wstring &text, int &width, int &height) const
{
    // Measuring against the image gives the metrics the painter will use on it; without a valid
    // canvas, Qt's default metrics serve, so measuring still works.
    const QFontMetricsF metrics(m_font, isValid() ? static_cast<const QPaintDevice *>(&m_image) : nullptr);
    width = static_cast<int>(std::ceil(metrics.horizontalAdvance(QString::fromStdWString(text))));
    // The height handed back includes the font's leading; the returned line height does not.
    height = static_cast<int>(std::ceil(metrics.lineSpacing()));
    return static_cast<int>(std::ceil(metrics.height()));
}

int GdipTextCanvas::measureTextBlock(const std::wstring &text, int &width, int &height) const
{
    const QFontMetricsF metrics(m_font, isValid() ? static_cast<const QPaintDevice *>(&m_image) : nullptr);
    // The split keeps empty parts, so a trailing line feed adds a line, and an empty text still
    // gives one line, which is why the height below tests for it.
    const QStringList lines = QString::fromStdWString(text).split(QLatin1Char('\n'));
    qreal widest = 0;
    for (const QString &line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
    width = static_cast<int>(std::ceil(widest));
    // Rounding comes after the multiplication: three lines spaced 18.4 apart give 55.2 and so 56,
    // not 3 x 19 = 57.
    height = text.empty() ? 0 : static_cast<int>(std::ceil(metrics.lineSpacing() * lines.size()));
    return static_cast<int>(std::ceil(metrics.height()));
}

void GdipTextCanvas::drawTextBlock(const std::wstring &text, int x, int y, int width, int height)
{
    if (!isValid() || text.empty()) return;
    const QFontMetricsF metrics(m_font, &m_image);
    const QStringList lines = QString::fromStdWString(text).split(QLatin1Char('\n'));
    const qreal blockHeight = metrics.lineSpacing() * lines.size();
    // With y 10, height 100 and two lines spaced 20 apart, the block is 40 high and starts at 40.
    // A block taller than the rectangle starts above it and loses both ends to the clip.
    qreal top = y + (height - blockHeight) / 2;
    // The clip must not outlive this call: the painter is shared, and a later clear or fill would
    // reach only this rectangle.
    m_painter->save();
    m_painter->setClipRect(QRect(x, y, width, height));
    m_painter->setFont(m_font);
    m_painter->setPen(m_color);
    for (const QString &line : lines) {
        const qreal left = x + (width - metrics.horizontalAdvance(line)) / 2;
        // Drawing at a point places the baseline there, so the ascent is added to get from the
        // line's top to it.
        m_painter->drawText(QPointF(left, top + metrics.ascent()), line);
        top += metrics.lineSpacing();
    }
    m_painter->restore();
}

std::unique_ptr<GdipTextCanvas> GdipTextCanvas::attachBuffer(std::uint8_t *buffer, int width, int height)
{
    auto canvas = std::make_unique<GdipTextCanvas>(width, height);
    if (!buffer) return canvas;
    // Ownership is taken before the validity check, so the buffer is freed with the canvas even
    // when no image could be made.
    canvas->m_buffer = std::shared_ptr<std::uint8_t>(buffer, std::default_delete<std::uint8_t[]>());
    if (!canvas->isValid()) return canvas;
    // This image only wraps the caller's bytes without copying them; drawing it converts straight
    // alpha to the premultiplied form of the canvas.
    const QImage straight(buffer, width, height, width * 4, QImage::Format_ARGB32);
    canvas->m_painter->setCompositionMode(QPainter::CompositionMode_Source);
    canvas->m_painter->drawImage(0, 0, straight);
    canvas->m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    return canvas;
}

void GdipTextCanvas::fill(std::uint32_t argb)
{
    if (!isValid()) return;
    // Source mode replaces pixels, alpha included, where the usual mode would blend: filling twice
    // with 0x80ff0000 leaves alpha at 0x80. Text drawn later needs blending, so the mode is set
    // back.
    m_painter->setCompositionMode(QPainter::CompositionMode_Source);
    m_painter->fillRect(m_image.rect(), QColor::fromRgba(argb));
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void GdipTextCanvas::setColor(std::uint32_t argb)
{
    m_color = QColor::fromRgba(argb);
}

void GdipTextCanvas::drawText(const std::wstring &text, int x, int y, int width, int height, int horizontalAlign,
                              int verticalAlign)
{
    if (!isValid()) return;
    const int horizontal = horizontalAlign == 1 ? Qt::AlignHCenter : horizontalAlign == 2 ? Qt::AlignRight : Qt::AlignLeft;
    const int vertical = verticalAlign == 1 ? Qt::AlignVCenter : verticalAlign == 2 ? Qt::AlignBottom : Qt::AlignTop;
    m_painter->save();
    m_painter->setClipRect(QRect(x, y, width, height));
    m_painter->setFont(m_font);
    m_painter->setPen(m_color);
    m_painter->drawText(QRectF(x, y, width, height), Qt::TextSingleLine | horizontal | vertical,
                        QString::fromStdWString(text));
    m_painter->restore();
}

// Refreshes the canvas's buffer from the image at each call, so bytes written into it from outside
// are overwritten. The address stays the same between calls and is valid until release. Without an
// image it returns an attached buffer as it is, or null.
std::uint8_t *GdipTextCanvas::pixels()
{
    if (m_image.isNull()) return m_buffer.get();
    const size_t bytes = size_t(m_image.width()) * m_image.height() * 4;
    if (!m_buffer) m_buffer = std::shared_ptr<std::uint8_t>(new std::uint8_t[bytes], std::default_delete<std::uint8_t[]>());
    copyPixels(m_buffer.get());
    return m_buffer.get();
}

void GdipTextCanvas::clear()
{
    if (!isValid()) return;
    // In the blending mode a transparent colour would change nothing, so erasing needs source
    // mode.
    m_painter->setCompositionMode(QPainter::CompositionMode_Source);
    m_painter->fillRect(m_image.rect(), Qt::transparent);
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void GdipTextCanvas::setColorRgba(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
{
    m_color = QColor(red, green, blue, alpha);
}

void GdipTextCanvas::drawTextAt(const std::wstring &text, double x, double y)
{
    if (!isValid()) return;
    // Font and pen need no restoring, as each text method sets both before it draws.
    m_painter->setFont(m_font);
    m_painter->setPen(m_color);
    const QFontMetricsF metrics(m_font, &m_image);
    m_painter->drawText(QPointF(x, y + metrics.ascent()), QString::fromStdWString(text));
}

// The destination must hold width x height x 4 bytes. Channels are written one at a time, so their
// order does not depend on the machine's byte order. Unpremultiplying divides by alpha: at alpha
// 51, a stored red of 51 comes out as 255.
void GdipTextCanvas::copyPixels(std::uint8_t *destination) const
{
    if (!destination || m_image.isNull()) return;
    const int width = m_image.width(), height = m_image.height();
    for (int y = 0; y < height; ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(m_image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb premultiplied = row[x];
            // Untouched pixels keep the cleared transparent white, whose colour the
            // premultiplied form cannot hold.
            const QRgb straight = qAlpha(premultiplied) == 0 ? qRgba(255, 255, 255, 0) : qUnpremultiply(premultiplied);
            *destination++ = static_cast<std::uint8_t>(qBlue(straight));
            *destination++ = static_cast<std::uint8_t>(qGreen(straight));
            *destination++ = static_cast<std::uint8_t>(qRed(straight));
            *destination++ = static_cast<std::uint8_t>(qAlpha(straight));
        }
    }
}

void GdipTextCanvas::release()
{
    // The painter has to end before the image it draws on is replaced. Calling this again finds
    // nothing left to do, so an explicit release followed by the destructor is fine.
    if (m_painter) {
        if (m_painter->isActive()) m_painter->end();
        m_painter.reset();
    }
    m_font = QFont();
    m_image = QImage();
    m_buffer.reset();
}
