/*
 * Turns rows of BGRA pixels into WebP bytes with libwebp. The constructor sets up the
 * configuration, picture and memory writer, and m_ready becomes true only once every step has
 * worked; until then encode returns nothing. Each encode imports the pixels into the kept picture
 * and compresses them into the kept writer.
 */
#include "feedbackencoder.h"

#include "sidechannellog.h"

#include <webp/encode.h>

struct FeedbackEncoder::State
{
    WebPConfig config;
    WebPPicture picture;
    WebPMemoryWriter writer;
};

// make_unique zeroes State, so the destructor can free the picture even if set-up stopped before
// WebPPictureInit.
FeedbackEncoder::FeedbackEncoder() : m_state(std::make_unique<State>())
{
    WebPMemoryWriterInit(&m_state->writer);
    WebPConfig &config = m_state->config;
    WebPPicture &picture = m_state->picture;
    if (!WebPConfigPreset(&config, WEBP_PRESET_DEFAULT, 75) || !WebPPictureInit(&picture)) {
        qCWarning(sideChannelLog) << "WebP encoder cannot be set up";
        return;
    }
    config.quality = 60;
    config.method = 0;
    config.lossless = 0;
    config.thread_level = 0;
    if (!WebPValidateConfig(&config)) {
        qCWarning(sideChannelLog) << "WebP encoder settings refused";
        return;
    }
    picture.use_argb = 1;
    picture.width = kWidth;
    picture.height = kMaxHeight;
    if (!WebPPictureAlloc(&picture)) {
        qCWarning(sideChannelLog) << "WebP picture cannot be allocated";
        return;
    }
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &m_state->writer;
    m_ready = true;
}

FeedbackEncoder::~FeedbackEncoder()
{
    WebPPictureFree(&m_state->picture);
    WebPMemoryWriterClear(&m_state->writer);
}

QByteArray FeedbackEncoder::encode(const FeedbackPixels &pixels, int height)
{
    // The buffer may be larger than needed but not smaller: 200 rows take 160 * 4 * 200 = 128000
    // bytes.
    if (!m_ready || height <= 0 || height > kMaxHeight || pixels.size() < size_t(kWidth) * 4 * size_t(height))
        return {};
    WebPPicture &picture = m_state->picture;
    // Reset the writer, keeping its memory for the next picture.
    m_state->writer.size = 0;
    if (height != m_height) {
        WebPPictureFree(&picture);
        picture.use_argb = 1;
        picture.width = kWidth;
        picture.height = height;
        if (!WebPPictureAlloc(&picture)) {
            // After this failure every later call returns empty.
            m_ready = false;
            qCWarning(sideChannelLog) << "WebP picture cannot be allocated";
            return {};
        }
        picture.writer = WebPMemoryWrite;
        picture.custom_ptr = &m_state->writer;
        m_height = height;
    }
    if (!WebPPictureImportBGRA(&picture, pixels.data(), kWidth * 4)) return {};
    if (!WebPEncode(&m_state->config, &picture)) return {};
    // Copies the bytes, since the next encode overwrites the writer's memory.
    return QByteArray(reinterpret_cast<const char *>(m_state->writer.mem), int(m_state->writer.size));
}
