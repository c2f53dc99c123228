// ZvAudioDecoder on generated sound files, decoded on the test's own thread, and the whole
// audio player in a program without an OpenGL device.
#include "support/media/mediafixtures.h"
#include "support/testenvironment.h"

#include "zvrender/media/zvaudiodecoder.h"
#include "zvrender/media/zvmediasource.h"

#include <QProcess>

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace {

// Decodes the whole file; the frames of sound it gave, or -1 on an error.
int64_t decodeAll(const QString &file, int outRate, int outChannels)
{
    ZvMediaSource source;
    if (!source.open(file.toStdString(), {}, false, true, nullptr) || !source.audioStream()) return -1;
    ZvAudioDecoder decoder;
    if (!decoder.open(source.audioStream(), 1)) return -1;
    decoder.setOutput(outRate, outChannels);
    AVPacket *packet = av_packet_alloc();
    int64_t frames = 0;
    ZvAudioChunk chunk;
    for (bool more = true; more;) {
        more = source.read(packet) >= 0;
        if (more && packet->stream_index != source.audioIndex()) {
            av_packet_unref(packet);
            continue;
        }
        decoder.send(more ? packet : nullptr);
        av_packet_unref(packet);
        while (decoder.receive(chunk) == 0) {
            if (int(chunk.planes.size()) != outChannels || chunk.sampleRate != outRate) {
                av_packet_free(&packet);
                return -1;
            }
            frames += chunk.frames;
        }
    }
    av_packet_free(&packet);
    return frames;
}

// Every container and channel count, mixed up or down to what the output asks for.
TEST(ZvAudioDecoder, DecodesAndRemixesToTheOutputChannels)
{
    testenv::TempDir dir;
    struct Case
    {
        const char *extension;
        int channels;
        int outChannels;
    };
    for (const Case &c : {Case{"wav", 2, 2}, Case{"wav", 1, 2}, Case{"m4a", 2, 4}, Case{"mp3", 2, 1}}) {
        const QString file = mediafix::toneFile(dir.path(), c.extension, 0.5, c.channels);
        ASSERT_FALSE(file.isEmpty());
        const int64_t frames = decodeAll(file, 48000, c.outChannels);
        EXPECT_NEAR(double(frames), 24000, 2400) << c.extension << " " << c.channels << " -> " << c.outChannels;
    }
}

// The whole player in a program of its own that has no OpenGL device, as the companion
// programs are: the sound plays through and the program ends cleanly.
TEST(ZvAudioDecoder, SoundPlaysInAProgramWithoutAnOpenGLDevice)
{
    testenv::TempDir dir;
    for (const char *extension : {"m4a", "wav"}) {
        const QString file = mediafix::toneFile(dir.path(), extension, 0.3);
        QProcess program;
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QStringLiteral(VELAMOR_PLAY_SOUND_PROGRAM), {file, "300"});
        ASSERT_TRUE(program.waitForFinished(120000)) << extension;
        const QByteArray output = program.readAll();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << output.constData();
        EXPECT_EQ(program.exitCode(), 0) << output.constData();
    }
}

} // namespace
