/*
 * Displays one program as a tile with thumbnail, number badge, volume and play buttons and its
 * name. The name has three widgets stacked in one place, a label, an editor and a scrolling label,
 * and the show and rename methods swap them. Texts are read from the program whenever a view is
 * shown, so the program's own name is the reference. A finished edit writes the name to the
 * program and sends it through the sink, while a name set from outside is only stored and shown.
 */
#include "app/programs/programlist.h"

#include "app/canvas/editing/zonecommandsink.h"
#include "app/common/lanstr.h"
#include "app/common/roundpixmapcorners.h"
#include "app/common/stylename.h"
#include "app/programs/scrolllabel.h"

#include "net/scencemessages.h"
#include "zvrender/scene/zvscence.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace {

const char *const kFlatButton = "border: none; border-style: solid; border-color: transparent;";

} // namespace

ProgramList::ProgramList(QWidget *parent)
    : QWidget(parent), m_sink(&ZoneCommandSink::commandClient()), m_volume(new QPushButton(this)),
      m_play(new QPushButton(this)), m_number(new QLabel(this)), m_name(new QLabel(this)), m_editor(new QLineEdit(this)),
      m_scrolling(new ScrollLabel(this))
{
    m_volume->setObjectName(QStringLiteral("volumeButton"));
    m_play->setObjectName(QStringLiteral("playButton"));
    m_number->setObjectName(QStringLiteral("numberBadge"));
    m_name->setObjectName(QStringLiteral("nameLabel"));
    m_editor->setObjectName(QStringLiteral("nameEditor"));
    m_volume->setStyleSheet(QString::fromLatin1(kFlatButton));
    m_play->setStyleSheet(QString::fromLatin1(kFlatButton));
    // Names may come from peers: never rendered as rich text.
    m_name->setTextFormat(Qt::PlainText);
    m_number->setTextFormat(Qt::PlainText);
    m_editor->hide();
    m_scrolling->hide();
    connect(m_editor, &QLineEdit::editingFinished, this, &ProgramList::finishEditScenceName);
    m_play->setToolTip(lanStr("Broadcast Program"));
}

void ProgramList::setThumbnail(const QPixmap &picture)
{
    m_thumbnail = picture;
    // Rounds the tile's own copy; the caller's pixmap stays as it was.
    roundPixmapCorners(m_thumbnail, m_radius);
    update();
}

void ProgramList::reloadThumbnail()
{
    setThumbnail(QPixmap::fromImage(thumbnailImage()));
}

// A null image stands for no program or no file yet. FBaseListWidget relies on it to fall back to
// a drawn drag picture.
QImage ProgramList::thumbnailImage() const
{
    if (!m_program) return QImage();
    // A program not drawn yet has no thumbnail; Qt warns about a file without a name.
    const QString path = QString::fromStdWString(m_program->getThumbnail());
    return path.isEmpty() ? QImage() : QImage(path);
}

void ProgramList::updateVolumeIcon()
{
    if (m_program) {
        const bool audible = m_program->hasAudibleZone();
        m_volume->setIcon(QIcon(audible ? QStringLiteral(":/resource/zvicon/volume_16.png")
                                        : QStringLiteral(":/resource/zvicon/mute.png")));
        // The button works only when a zone can be heard; without a program its icon and state
        // stay as they were.
        m_volume->setEnabled(audible);
    }
    m_volume->show();
}

void ProgramList::initPlayButton()
{
    m_play->setIcon(QIcon(QStringLiteral(":/resource/ProgramManagement/play.png")));
    m_play->setIconSize(QSize(32, 32));
    m_play->show();
    // The unique connection lets this be called repeatedly without one click emitting emitPlay
    // several times.
    connect(m_play, &QPushButton::clicked, this, &ProgramList::pbtnPlayPauseClicked, Qt::UniqueConnection);
}

void ProgramList::pbtnPlayPauseClicked()
{
    emit emitPlay(this);
}

void ProgramList::setNumberText(const QString &text)
{
    m_numberText = text;
    // An empty badge is one switched off, so the text is only remembered: after showNumber(false),
    // setting "5" shows nothing until showNumber(true) puts it up.
    if (!m_number->text().isEmpty()) m_number->setText(text);
}

void ProgramList::showNumber(bool on)
{
    m_number->setAlignment(Qt::AlignCenter);
    m_number->setText(on ? m_numberText : QString());
    m_number->setVisible(on);
}

void ProgramList::updateNumberStyle()
{
    // Blue marks a program that is not in use yet; a used one, or a tile without a program, is
    // grey.
    const bool fresh = m_program && !m_program->isUsed();
    m_number->setStyleSheet(fresh ? QStringLiteral("background-color: #1E90FF;color: white;border-radius: 2px;")
                                  : QStringLiteral("background-color: #888C8E;color: white;border-radius: 2px;"));
}

void ProgramList::showNameLabel()
{
    m_editor->hide();
    m_scrolling->hide();
    if (m_program) m_name->setText(QString::fromStdWString(m_program->getName()));
    m_name->show();
}

void ProgramList::showScrollingName()
{
    // An open edit is finished first so that the typed name reaches the program before it is read
    // below. That call also shows the plain label, so the label has to be hidden after it.
    if (m_editor->isVisible()) finishEditScenceName();
    m_name->hide();
    if (m_program) m_scrolling->setText(QString::fromStdWString(m_program->getName()));
    m_scrolling->show();
}

void ProgramList::startRename()
{
    m_name->hide();
    m_scrolling->hide();
    if (m_program) m_editor->setText(QString::fromStdWString(m_program->getName()));
    m_editor->show();
    m_editor->setFocus();
    m_editor->selectAll();
}

void ProgramList::finishEditScenceName()
{
    const QString text = m_editor->text();
    if (m_program) m_program->setName(text.toStdWString());
    {
        // Hiding the focused editor would emit editingFinished again and send the name a second
        // time.
        const QSignalBlocker blocker(m_editor);
        m_editor->hide();
    }
    m_name->setText(text);
    m_name->setToolTip(text);
    m_name->show();
    if (m_program) m_sink->sendCommand(buildScenceBaseChangeMessage(text, m_program->getGuid()));
}

// Sends no message, unlike finishEditScenceName, so a name received from elsewhere can be applied
// without being passed on again.
void ProgramList::setScenceName(const QString &name)
{
    m_name->setText(name);
    m_name->setToolTip(name);
    if (m_scrolling->isVisible()) m_scrolling->setText(name);
    if (m_program) m_program->setName(name.toStdWString());
}

// Only reads playState, so the state has to be set before the call. Zero gives the still name, any
// other value the scrolling one.
void ProgramList::applyPlayState()
{
    m_play->setIcon(QIcon(QStringLiteral(":/resource/ProgramManagement/play.png")));
    if (playState == 0)
        showNameLabel();
    else
        showScrollingName();
}

void ProgramList::retranslate()
{
    m_play->setToolTip(lanStr("Broadcast Program"));
}

void ProgramList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int x = 4, y = 4, r = m_radius;
    const int w = width() - 8, h = height() - 8;
    m_inner = QRect(x, y, w, h);
    m_outline = QPainterPath();
    m_outline.addRoundedRect(QRectF(x, y, w, h), r, r);
    m_volume->setGeometry(x + r / 2, y + r / 2, int(w * 0.15), int(h * 0.15));
    m_volume->setIconSize(m_volume->size());
    m_play->setGeometry(int(w * 0.3), int(h * 0.2) + y, int(w * 0.4), int(h * 0.3));
    // The three name widgets share this rectangle so that swapping them moves nothing. With an
    // inner width of 100 the badge takes 18 and the name starts at 22, which leaves a gap of 4.
    const QRect nameRect(r / 2 + x + int(w * 0.22), int(h * 0.8) + y, int(w * 0.7), int(h * 0.18));
    m_editor->setGeometry(nameRect);
    m_scrolling->setGeometry(nameRect);
    m_name->setGeometry(nameRect);
    m_number->setGeometry(r / 2 + x, int(h * 0.8) + y, int(w * 0.18), int(h * 0.18));
}

void ProgramList::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool light = currentStyleName() == QLatin1String("Light");
    QPen pen(selected ? QColor(32, 117, 219) : light ? QColor(204, 206, 219) : QColor(63, 63, 70), selected ? 3 : 2,
             Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    painter.setPen(pen);
    painter.drawPath(m_outline);
    if (dropMarker) {
        painter.setPen(QPen(QColor(80, 80, 80), 4));
        // Marker 1 is the left edge and any other non-zero value the right one. The line is
        // centred on the edge, so only half of its 4 pixels falls inside the tile.
        const int at = dropMarker == 1 ? 0 : width();
        painter.drawLine(at, 0, at, height());
    }
    const int r = m_radius;
    // The picture is stretched to this rectangle whatever its proportions. The buttons and labels
    // are child widgets and are painted after it, so they stay on top.
    painter.drawPixmap(QRect(m_inner.x() + r / 2, r / 2 + m_inner.y(), width() - 2 * m_inner.x() - r,
                             int(m_inner.height() * 0.75)),
                       m_thumbnail);
    painter.end();
    QWidget::paintEvent(event);
}
