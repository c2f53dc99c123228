// Plays a sound file through the audio player in a program without an OpenGL device (a
// QCoreApplication, as the companion programs are), the way a sound zone plays it.
//
//   velamor_play_sound FILE LENGTH_MS
//
// Exits 0 once the sound has played through twice, 1 when it could not be played.
#include "zvrender/elements/zvaudioelement.h"
#include "zvrender/foundation/workspacefolders.h"
#include "zvrender/playback/zvaudioplayer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <memory>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: velamor_play_sound FILE LENGTH_MS\n");
        return 2;
    }
    // A data root of its own: the settings it reads are the defaults.
    QTemporaryDir root;
    InitWorkspaceFolders((QCoreApplication::applicationDirPath() + "/").toStdWString(),
                         (root.path() + "/").toStdWString());
    const std::wstring file = QString::fromLocal8Bit(argv[1]).toStdWString();
    auto element = std::make_shared<ZvAudioElement>(file, 4);
    element->setTotalTime(QByteArray(argv[2]).toInt());
    auto player = std::make_shared<ZvAudioPlayer>();
    player->setCanvasIndex(0);
    player->setElement(element);
    if (!player->init(element, file) || !player->play() || !player->setLoopForever()) {
        std::fprintf(stderr, "cannot play %s\n", argv[1]);
        return 1;
    }
    QElapsedTimer timer;
    timer.start();
    while (player->completedLoops() < 2 && timer.elapsed() < 60000) {
        app.processEvents();
        QThread::msleep(10);
    }
    const int loops = player->completedLoops();
    player->stop(true, true);
    std::printf("played %d times\n", loops);
    return loops >= 2 ? 0 : 1;
}
