/*
 * Opens a picture file and serves its frames from one of three sources: GIFFrameReader, Qt's
 * reader stepped through an animation, or Qt's reader on a still. Opening picks the source and
 * makes one entry per frame in m_frames; for animations these first hold sizes and delays without
 * pixels. getFrame is the way to the pixels: it records the use, frees the frames unused for
 * longest and decodes an entry that is empty. The copying methods go through it, while
 * scaleFrameInto takes an entry as it stands.
 */
#include "imaging/wicframereader.h"

#include "foundation/log.h"
#include "foundation/picturesizelimit.h"
#include "foundation/stringconversion.h"
#include "imaging/gifframereader.h"

#include <QFile>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {

// A PNG whose animation control chunk comes before the image data: Qt reads only its
// default picture.
bool isAnimatedPng(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    // Only the first 65536 bytes are searched, so a control chunk further into the file is not
    // noticed.
    const QByteArray head = file.read(1 << 16);
    if (!head.startsWith("\x89PNG\r\n\x1a\n")) return false;
    const int control = head.indexOf("acTL");
    const int data = head.indexOf("IDAT");
    // When no image data lies within these bytes, the control chunk alone decides.
    return control > 0 && (data < 0 || control < data);
}

// The picture as straight-alpha B, G, R, A bytes with a stride of width x 4.
void storePixels(const QImage &picture, ImageFrame &frame)
{
    // ARGB32 keeps each pixel as a 32-bit word 0xAARRGGBB, which lies in memory as B, G, R, A on a
    // little-endian machine. The conversion also undoes premultiplied alpha.
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    frame.width = static_cast<uint32_t>(argb.width());
    frame.height = static_cast<uint32_t>(argb.height());
    const size_t rowBytes = size_t(argb.width()) * 4;
    frame.pixels.resize(rowBytes * argb.height());
    for (int y = 0; y < argb.height(); ++y)
        std::memcpy(frame.pixels.data() + rowBytes * y, argb.constScanLine(y), rowBytes);
}

void freePixels(ImageFrame &frame)
{
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity:
    // 8294400 bytes for a frame of 1920 x 1080.
    std::vector<uint8_t>().swap(frame.pixels);
}

} // namespace

WicFrameReader::WicFrameReader() = default;

WicFrameReader::~WicFrameReader()
{
    reset();
}

// Returns the reader to its state before any open. It also prepares the target of scaleFrameInto,
// which then has frames but no open file.
void WicFrameReader::reset()
{
    m_animation.reset();
    m_qtAnimation = false;
    m_path.clear();
    m_open = false;
    m_decoderFrameCount = 0;
    m_frames.clear();
    std::lock_guard<std::mutex> lock(m_recencyMutex);
    m_recency.clear();
}

bool WicFrameReader::open(const std::wstring &path)
{
    reset();
    const QString file = QString::fromStdWString(path);
    if (path.empty() || !QFile::exists(file)) return false;
    QImageReader reader(file);
    // An animated PNG goes on even if Qt cannot read it, because GIFFrameReader supplies its
    // frames.
    const bool apng = isAnimatedPng(file);
    if (!apng && !reader.canRead()) return false;
    // Sizes from the file's header are checked before any frame is decoded.
    const QSize declared = reader.size();
    if (declared.isValid() && std::max(declared.width(), declared.height()) > maxPictureSide()) {
        qCWarning(logImaging, "Image larger than the largest texture (%d x %d): unreadable", declared.width(), declared.height());
        return false;
    }

    // The path has to be set before anything is decoded: decodeStillFrame and the Qt branch of
    // openAnimation open the file again through m_path.
    m_path = path;
    m_open = true;
    // A negative count becomes 0, since the number sizes m_frames.
    const int qtCount = std::max(0, reader.imageCount());
    if (apng) return openAnimation(Unicode2Utf8(path), qtCount, true);

    m_decoderFrameCount = qtCount;
    m_frames.resize(size_t(qtCount));
    // This bypasses getFrame, so the frame is not yet in m_recency. A lone frame can never exceed
    // the limit of ten, so nothing is lost.
    if (qtCount == 1) decodeFrame(0);
    if (qtCount > 1) return openAnimation(Unicode2Utf8(path), qtCount, false);
    return true;
}

// Fills the sizes and delays of m_frames without keeping pixels. GIFFrameReader is tried first. If
// its constructor throws, m_animation stays null, and Qt's reader takes over for files in which Qt
// counted at least two pictures.
bool WicFrameReader::openAnimation(const std::string &utf8Path, int qtCount, bool apng)
{
    try {
        m_animation = std::make_unique<GIFFrameReader>(utf8Path, m_cacheLimit);
    } catch (const std::runtime_error &) {
        // Animated WebP is beyond the FFmpeg decoders here; Qt's reader has its frames.
        if (apng || qtCount < 2) throw;
        QImageReader reader(QString::fromStdWString(m_path));
        std::vector<ImageFrame> frames;
        // Each picture is decoded once just for its size and delay and then dropped. A failed read
        // ends the list and keeps what came before: if 12 are announced and the ninth fails, 8
        // frames remain.
        for (int i = 0; i < qtCount; ++i) {
            const QImage picture = reader.read();
            if (picture.isNull()) break;
            ImageFrame frame;
            frame.width = static_cast<uint32_t>(picture.width());
            frame.height = static_cast<uint32_t>(picture.height());
            frame.delay = std::max(0, reader.nextImageDelay());
            frames.push_back(std::move(frame));
        }
        // Fewer than two readable pictures make no animation, so the exception from GIFFrameReader
        // goes on to the caller.
        if (frames.size() < 2) throw;
        m_qtAnimation = true;
        m_frames = std::move(frames);
        m_decoderFrameCount = static_cast<int>(m_frames.size());
        return true;
    }
    const std::vector<ImageFrame> infos = m_animation->frameInfos();
    // Qt's count covers only the default picture of an animated PNG, so the count is taken from
    // GIFFrameReader. For other files the count set by open stays.
    if (apng) {
        m_decoderFrameCount = static_cast<int>(infos.size());
        m_frames.resize(infos.size());
    }
    // The two libraries may count differently. With 12 entries and 10 infos, the last two keep
    // zero sizes until they are decoded.
    for (size_t i = 0; i < std::min(infos.size(), m_frames.size()); ++i) {
        m_frames[i].width = infos[i].width;
        m_frames[i].height = infos[i].height;
        m_frames[i].delay = infos[i].delay;
        m_frames[i].disposal = infos[i].disposal;
    }
    return true;
}

int WicFrameReader::frameCount() const
{
    // A target of scaleFrameInto has no open file, so its entries are counted instead, which gives
    // 1.
    return m_open ? m_decoderFrameCount : static_cast<int>(m_frames.size());
}

int WicFrameReader::frameWidth(int n) const
{
    return n >= 0 && size_t(n) < m_frames.size() ? static_cast<int>(m_frames[n].width) : 0;
}

int WicFrameReader::frameHeight(int n) const
{
    return n >= 0 && size_t(n) < m_frames.size() ? static_cast<int>(m_frames[n].height) : 0;
}

bool WicFrameReader::isFrameDecoded(int n) const
{
    return n >= 0 && size_t(n) < m_frames.size() && !m_frames[n].pixels.empty();
}

// Goes through getFrame, so asking for a delay counts as a use and can free the pixels of another
// frame.
int WicFrameReader::frameDelay(int n)
{
    const ImageFrame *frame = getFrame(n);
    return frame ? frame->delay : 0;
}

// The pointer leads into m_frames. Its pixels last until ten other frames have been asked for or
// the reader is reset, so callers should copy what they need for longer.
const ImageFrame *WicFrameReader::getFrame(int n)
{
    if (n < 0 || size_t(n) >= m_frames.size()) return nullptr;
    {
        std::lock_guard<std::mutex> lock(m_recencyMutex);
        // Removing the index first keeps it in the list once, so the list's size is the number of
        // distinct frames. After frames 0 to 9, asking for 0 again and then for 10 frees frame 1,
        // not frame 0.
        m_recency.remove(n);
        m_recency.push_back(n);
        while (m_recency.size() > m_cacheLimit) {
            const int oldest = m_recency.front();
            m_recency.pop_front();
            if (oldest >= 0 && size_t(oldest) < m_frames.size()) freePixels(m_frames[oldest]);
        }
    }
    if (!m_frames[n].pixels.empty()) return &m_frames[n];
    return decodeFrame(n) ? &m_frames[n] : nullptr;
}

bool WicFrameReader::decodeFrame(int n)
{
    // An animated PNG with a single frame also has m_animation, but takes the still path below.
    if (m_frames.size() > 1 && m_animation) {
        ImageFrame &entry = m_frames[n];
        // A frame that GIFFrameReader still holds is copied instead of decoded. The entry then has
        // pixels of its own, which getFrame can free independently.
        if (const auto cached = m_animation->cached(n)) {
            m_animation->touch(n);
            entry.pixels = cached->pixels;
            entry.width = cached->width;
            entry.height = cached->height;
            entry.delay = cached->delay;
            entry.disposal = static_cast<uint8_t>(cached->disposal);
        } else {
            entry = m_animation->decodeFrame(n);
        }
        return !entry.pixels.empty();
    }
    if (m_qtAnimation) return decodeQtAnimationFrame(n);
    return decodeStillFrame(n);
}

bool WicFrameReader::decodeStillFrame(int n)
{
    QImageReader reader(QString::fromStdWString(m_path));
    if (n > 0 && !reader.jumpToImage(n)) return false;
    const QImage picture = reader.read();
    if (picture.isNull()) return false;
    ImageFrame &entry = m_frames[n];
    storePixels(picture, entry);
    entry.delay = 0;
    entry.disposal = 0;
    return true;
}

// Frames of an animation are composed in order, so frame n is read after frames 0 to n - 1.
bool WicFrameReader::decodeQtAnimationFrame(int n)
{
    // A new reader starts at the first picture each time, so the cost grows with n: frame 20 takes
    // 21 reads.
    QImageReader reader(QString::fromStdWString(m_path));
    QImage picture;
    for (int i = 0; i <= n; ++i) {
        picture = reader.read();
        if (picture.isNull()) return false;
    }
    // Only pixels and size are stored; the delay found by openAnimation stays in the entry.
    storePixels(picture, m_frames[n]);
    return true;
}

uint8_t *WicFrameReader::copyFramePixels(int n)
{
    const ImageFrame *frame = getFrame(n);
    if (!frame || frame->pixels.empty()) return nullptr;
    // A separate copy stays valid when a later getFrame frees the frame's own pixels.
    auto *copy = new uint8_t[frame->pixels.size()];
    std::memcpy(copy, frame->pixels.data(), frame->pixels.size());
    return copy;
}

// The destination must have room for width x height x 4 bytes of frame n, as no size is passed in.
bool WicFrameReader::readFrame(uint8_t *destination, int n, bool invert)
{
    const ImageFrame *frame = getFrame(n);
    if (!frame || !destination) return false;
    const size_t bytes = size_t(frame->width) * frame->height * 4;
    if (frame->pixels.size() < bytes) return false;
    std::memcpy(destination, frame->pixels.data(), bytes);
    if (invert) {
        // Steps from pixel to pixel and leaves byte i + 3, the alpha, alone. A blue of 200 becomes
        // 55.
        for (size_t i = 0; i < bytes; i += 4) {
            destination[i] = static_cast<uint8_t>(255 - destination[i]);
            destination[i + 1] = static_cast<uint8_t>(255 - destination[i + 1]);
            destination[i + 2] = static_cast<uint8_t>(255 - destination[i + 2]);
        }
    }
    return true;
}

bool WicFrameReader::copyFrameRect(int srcX, int srcY, uint8_t *destination, int destX, int destY, int destStride,
                                   int width, int height)
{
    if (m_frames.empty()) return false;
    const long long frameWidth = m_frames[0].width, frameHeight = m_frames[0].height;
    // The sums are made in 64 bits so that large ints cannot wrap. In a frame 100 wide, srcX 60
    // with width 40 just fits and width 41 is refused. An empty rectangle passes and copies
    // nothing.
    if (srcX < 0 || srcY < 0 || width < 0 || height < 0 || static_cast<long long>(srcX) + width > frameWidth ||
        static_cast<long long>(srcY) + height > frameHeight) {
        logStdout("Child image goes beyond parent image boundaries\n");
        std::fflush(stdout);
        return false;
    }
    if (!destination) return false;
    const ImageFrame *frame = getFrame(0);
    for (int y = srcY; y < srcY + height; ++y) {
        for (int x = srcX; x < srcX + width; ++x) {
            const size_t from = (size_t(y) * frameWidth + x) * 4;
            // The bounds above used the size known before getFrame, and decoding may replace it or
            // fail. Each pixel is therefore checked again, and one without data becomes opaque
            // black.
            const bool inside = frame && x < static_cast<long long>(frame->width) &&
                                y < static_cast<long long>(frame->height) && from + 4 <= frame->pixels.size();
            // The stride counts pixels, not bytes: with destX 2, destY 1 and a stride of 50, the
            // first pixel goes to byte 4 * (2 + 50) = 208.
            uint8_t *to = destination + 4 * (size_t(destX + x - srcX) + size_t(destY + y - srcY) * destStride);
            to[0] = inside ? frame->pixels[from] : 0;
            to[1] = inside ? frame->pixels[from + 1] : 0;
            to[2] = inside ? frame->pixels[from + 2] : 0;
            to[3] = 255;
        }
    }
    return true;
}

// Uses the pixels that frame n holds now and never decodes, so the caller has to get the frame
// decoded first. Passing the reader itself is refused because resetting the target would destroy
// the source.
bool WicFrameReader::scaleFrameInto(int width, int height, WicFrameReader &target, int n)
{
    if (n < 0 || size_t(n) >= m_frames.size() || &target == this) return false;
    const ImageFrame &source = m_frames[n]; // target is another reader: stays valid
    target.reset();
    target.m_frames.resize(1);
    ImageFrame &entry = target.m_frames[0];
    if (int(source.width) == width && int(source.height) == height) {
        entry = source;
        return true;
    }
    if (width <= 0 || height <= 0 || source.pixels.size() < size_t(source.width) * source.height * 4) return false;
    // The QImage only wraps the source's memory, so the source must stay unchanged until scaled()
    // has produced its own picture.
    const QImage picture(source.pixels.data(), int(source.width), int(source.height), int(source.width) * 4,
                         QImage::Format_ARGB32);
    const QImage scaled = picture.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (scaled.isNull()) return false;
    storePixels(scaled, entry);
    // storePixels sets only pixels and size, so the timing is carried over separately.
    entry.delay = source.delay;
    entry.disposal = source.disposal;
    return true;
}
