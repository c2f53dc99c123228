/*
 * Makes small pictures and animations for the image tests: animated GIFs come from ffmpeg's
 * generated sources, the PNG from QImage, and the frameless GIF from raw bytes. The functions
 * return false on failure, so the caller has to check.
 */
#include "imagetestsupport.h"

#include "support/testenvironment.h"

#include <QImage>
#include <QProcess>
#include <QStringList>

namespace imagetest {

// False also covers an ffmpeg that cannot be started or takes over a minute. "-y" lets it
// overwrite an existing file instead of asking.
bool runFfmpeg(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("ffmpeg"), QStringList{"-y", "-v", "error"} + arguments);
    if (!process.waitForFinished(60000)) return false;
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool makeColourGif(const QString &path, const std::vector<std::array<int, 3>> &colours, int width, int height,
                   int fps)
{
    // Each channel as an expression of the frame number N.
    QString channels[3];
    for (int c = 0; c < 3; ++c) {
        QString expression = QStringLiteral("0");
        // Built from the last colour inwards, so frame 0 is tested first: red values 255 and 9
        // give if(eq(N,0),255,if(eq(N,1),9,0)). The backslashes keep ffmpeg from taking the commas
        // as filter separators.
        for (size_t i = colours.size(); i-- > 0;)
            expression = QStringLiteral("if(eq(N\\,%1)\\,%2\\,%3)").arg(i).arg(colours[i][c]).arg(expression);
        channels[c] = expression;
    }
    const QString graph = QStringLiteral("color=c=black:s=%1x%2:r=%3:d=%4,format=rgb24,geq=r=%5:g=%6:b=%7")
                              .arg(width)
                              .arg(height)
                              .arg(fps)
                              .arg(double(colours.size()) / fps)
                              .arg(channels[0], channels[1], channels[2]);
    return runFfmpeg({"-f", "lavfi", "-i", graph, "-frames:v", QString::number(colours.size()), path});
}

bool makeTestGif(const QString &path, int frames, int width, int height, int fps)
{
    return runFfmpeg({"-f", "lavfi", "-i",
                      QStringLiteral("testsrc=s=%1x%2:r=%3").arg(width).arg(height).arg(fps), "-frames:v",
                      QString::number(frames), path});
}

bool makeSolidPng(const QString &path, int width, int height, unsigned argb)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(argb);
    return image.save(path, "PNG");
}

bool makeFramelessGif(const QString &path)
{
    // "GIF89a", 16 x 16, no global colour table, then the trailer.
    const char bytes[] = {'G', 'I', 'F', '8', '9', 'a', 16, 0, 16, 0, 0, 0, 0, 0x3B};
    // The length is passed explicitly because the data contains zero bytes.
    return testenv::writeFile(path, QByteArray(bytes, sizeof bytes));
}

} // namespace imagetest
