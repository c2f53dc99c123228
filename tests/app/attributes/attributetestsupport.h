#pragma once

// The attribute panels against a real project: a current project whose real-time scene
// holds zones of real element kinds, a recorder for the commands the panels send, and
// the engine's signals installed so that selecting a zone reaches the dock.

#include "../recordingsink.h"
#include "../usetheme.h"

#include <QColor>
#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>
#include <string>

class QWidget;
class ZvElement;
class ZvScence;
class ZvScheme;
class ZvZone;

namespace attrtest {

using RecordingSink = ::RecordingSink;

// The current project for one test, with the recorder installed for the tables.
class AttributeProject
{
public:
    AttributeProject();
    ~AttributeProject();

    std::shared_ptr<ZvZone> addZone(const std::shared_ptr<ZvElement> &element, int x = 10, int y = 20, int w = 300,
                                    int h = 200);
    // Selects the zone on the real-time canvas (the dock follows the signal).
    void select(const std::shared_ptr<ZvZone> &zone);
    std::shared_ptr<ZvScence> scene() const;

    std::shared_ptr<ZvScheme> scheme;
    RecordingSink sink;
};

// Elements of real kinds over files that need not exist.
std::shared_ptr<ZvElement> videoElement(int channels = 2);
std::shared_ptr<ZvElement> imageElement();
std::shared_ptr<ZvElement> audioElement(int channels = 2);
std::shared_ptr<ZvElement> folderElement();

// A picture element of one colour that draws through the general shader with the
// zone's colour values, as the picture elements do.
std::shared_ptr<ZvElement> shadedElement(QColor colour);

// The scene's zones drawn off screen (Mesa), as its thumbnail: one unit a pixel.
QImage renderScene(const std::shared_ptr<ZvScence> &scene);

// Closes the application-modal box that the next action opens, once it shows; returns
// its text through the pointer.
void closeNextModalBox(QString *text = nullptr);

// Grabs the widget and saves it under the build folder's "test-output/<folder>/" for a
// person to look at; returns the file.
QString saveScreenshot(QWidget *widget, const QString &folder, const QString &name);

} // namespace attrtest
