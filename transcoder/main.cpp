// ZvTranscodingTool: transcodes media files in batches with ffmpeg.
#include "languagecatalogue.h"
#include "zvtranscodewidget.h"

#include "zvrender/foundation/singleinstancelock.h"

#include <QApplication>
#include <QIcon>
#include <QTranslator>

int main(int argc, char *argv[])
{
    // One tool per user; a second start ends at once without showing anything.
    SingleInstanceLock guard("zvtranscodingtool");
    if (!guard.tryLock()) return 0;

    QApplication app(argc, argv);
    QApplication::setApplicationName("ZvTranscodingTool");
    QApplication::setWindowIcon(QIcon(":/transtool_icon.png"));

    QTranslator translator;
    const QString catalogue = languageCatalogue(QApplication::arguments());
    if (!catalogue.isEmpty() && translator.load(catalogue)) QApplication::installTranslator(&translator);

    auto *window = new ZvTranscodeWidget;
    window->show();
    const int result = app.exec();
    delete window;
    return result;
}
