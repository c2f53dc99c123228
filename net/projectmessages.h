#pragma once

#include <QJsonObject>

#include <list>
#include <memory>

class ZvScreenStencil;

// The project, output, volume and progress messages, and the two side-channel port
// answers. Every scalar value is text.

// The open project as a peer copy: "project" (the project XML), "output" ("1" while the
// outputs are open) and "thumbnails" (each picture as WebP, in ascending order of its
// file's path; "" without pictures). With no open project the params are "".
QJsonObject buildProjectDataMessage();
QJsonObject buildOutputActionMessage(int action);
QJsonObject buildScreenChangeMessage(const std::list<std::shared_ptr<ZvScreenStencil>> &screens);
QJsonObject buildSetVolumeMessage(int volume, bool mute);
QJsonObject buildUpdateProgressNotify();
QJsonObject buildApplicationForPictureNotify();
