/*
 * Shows one library row as an icon label beside a text label and keeps the row's texts, picture
 * and element. The icon label shows either a shared loading animation or a scaled copy of the
 * stored picture, and the functions that switch between the two go through clearIcon first. Texts
 * are stored before they are shown, so changing one field rebuilds the label from all three. The
 * icon sizes are stored too, so a thumbnail that arrives later takes the size chosen earlier.
 */
#include "app/library/materiallist.h"

#include "app/library/loadinganimation.h"
#include "app/library/thumbnailpicturecache.h"
#include "zvrender/element/zvelement.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

MaterialList::MaterialList(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MaterialList"));
    resize(500, 63);
    setMaximumHeight(63);
    m_layout = new QHBoxLayout(this);
    m_layout->setObjectName(QStringLiteral("horizontalLayout"));
    m_layout->setSpacing(5);
    m_layout->setContentsMargins(2, 0, 0, 0);
    m_iconLabel = new QLabel(this);
    m_iconLabel->setObjectName(QStringLiteral("label_icon"));
    m_iconLabel->setMinimumWidth(85);
    m_layout->addWidget(m_iconLabel);
    m_textLayout = new QVBoxLayout;
    m_textLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_textLayout->setSpacing(5);
    m_nameLabel = new QLabel(this);
    m_nameLabel->setObjectName(QStringLiteral("label_name"));
    m_textLayout->addWidget(m_nameLabel);
    m_layout->addLayout(m_textLayout);
    // The expanding spacer takes up the spare width, which keeps the icon and text together at the
    // left.
    m_layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
}

// The animation is shared and can outlive this row, so the label is released here, while it still
// exists: QWidget deletes its children after this body has run.
MaterialList::~MaterialList() { clearIcon(); }

// Releases the label from the animation before emptying it, then drops both borrowed pointers. The
// stored picture stays, which copyFrom relies on.
void MaterialList::clearIcon()
{
    if (m_loading) m_loading->release(m_iconLabel);
    m_loading = nullptr;
    m_movie = nullptr;
    m_iconLabel->clear();
}

void MaterialList::setIconTopMargin(int top)
{
    // A contents margin, not a style sheet: a style sheet set per row and per thumbnail
    // polished the row again each time, thousands of times in a large import.
    m_iconLabel->setContentsMargins(0, top, 0, 0);
}

void MaterialList::showThreeLines()
{
    m_nameLabel->setText(m_name + QLatin1Char('\n') + m_resolution + QLatin1Char('\n') + m_duration);
}

// Scales from the stored picture rather than from what the label shows, so repeated size changes
// don't add up losses. The aspect ratio is ignored: a 1920 x 1080 picture shown at 65 x 55 is
// squeezed to exactly that. With no picture the label is left alone, so a running animation stays.
void MaterialList::showPicture(int width, int height, Qt::TransformationMode mode)
{
    if (m_picture.isNull()) return;
    m_iconLabel->setPixmap(m_picture.scaled(width, height, Qt::IgnoreAspectRatio, mode));
}

void MaterialList::setContent(const QString &iconPath, const QString &name, const QString &resolution,
                              const QString &duration, bool stillIcon)
{
    clearIcon();
    setIconTopMargin(kLoadingTopMargin);
    m_name = name;
    m_resolution = resolution;
    m_duration = duration;
    if (stillIcon) {
        m_picture = QPixmap(iconPath);
        showPicture(32, 32);
        // Also overrides the minimum width of 85 set in the constructor.
        m_iconLabel->setFixedSize(32, 32);
        m_nameLabel->setText(m_name);
        return;
    }
    m_loading = LoadingAnimation::shared(iconPath, QSize(m_pictureWidth, m_pictureHeight));
    m_movie = m_loading->movie();
    m_loading->show(m_iconLabel);
    m_iconLabel->setFixedSize(m_iconLabelWidth, m_iconLabelHeight);
    showThreeLines();
}

void MaterialList::setThumbnail(const QString &path)
{
    clearIcon();
    setIconTopMargin(0);
    m_picture = ThumbnailPictureCache::load(path);
    showPicture(m_pictureWidth, m_pictureHeight);
    m_iconLabel->setFixedSize(m_iconLabelWidth, m_iconLabelHeight);
}

void MaterialList::setTexts(const QString &name, const QString &resolution, const QString &duration)
{
    m_name = name;
    m_resolution = resolution;
    m_duration = duration;
    showThreeLines();
}

void MaterialList::setName(const QString &name)
{
    m_name = name;
    showThreeLines();
}

void MaterialList::setResolutionText(const QString &text)
{
    m_resolution = text;
    showThreeLines();
}

void MaterialList::setDurationText(const QString &text)
{
    m_duration = text;
    showThreeLines();
}

// Lasts until one of the text setters above rebuilds the label from the stored fields.
void MaterialList::setNameText(const QString &text) { m_nameLabel->setText(text); }
void MaterialList::showName() { m_nameLabel->show(); }
void MaterialList::hideName() { m_nameLabel->hide(); }

// Makes label and picture the same size, unlike the defaults, where a 65-wide picture sits in an
// 85-wide label. Later thumbnails use the new size until resetIconSize.
void MaterialList::setIconSize(const QSize &size)
{
    m_iconLabelWidth = m_pictureWidth = size.width();
    m_iconLabelHeight = m_pictureHeight = size.height();
    showPicture(size.width(), size.height());
    m_iconLabel->setFixedSize(size);
}

void MaterialList::resetIconSize()
{
    m_iconLabelWidth = 85;
    m_iconLabelHeight = 55;
    m_pictureWidth = 65;
    m_pictureHeight = 55;
    showPicture(65, 55);
    m_iconLabel->setFixedSize(85, 55);
}

void MaterialList::setElement(const std::shared_ptr<ZvElement> &element) { m_element = element; }

// Both rows share the same element afterwards; it isn't cloned. An animation isn't carried over,
// so copying a row that has no picture yet gives an empty icon. With showText false the texts are
// still stored, just not shown.
void MaterialList::copyFrom(const MaterialList &other, bool showText)
{
    m_picture = other.m_picture;
    m_name = other.m_name;
    m_resolution = other.m_resolution;
    m_duration = other.m_duration;
    m_iconLabelWidth = other.m_iconLabelWidth;
    m_iconLabelHeight = other.m_iconLabelHeight;
    m_pictureWidth = other.m_pictureWidth;
    m_pictureHeight = other.m_pictureHeight;
    m_element = other.m_element;
    clearIcon();
    m_nameLabel->clear();
    // A row without an element is laid out like a folder: a 32 x 32 icon and the name alone.
    if (m_element && m_element->getType() != ZV_ELEMENT_FOLDER) {
        showPicture(m_pictureWidth, m_pictureHeight);
        m_iconLabel->setFixedSize(m_iconLabelWidth, m_iconLabelHeight);
        if (showText) showThreeLines();
    } else {
        showPicture(32, 32);
        m_iconLabel->setFixedSize(32, 32);
        if (showText) m_nameLabel->setText(m_name);
    }
}
