/*
 * Shows a picture above a caption. The picture is kept as loaded in m_picture, and setIcon() and
 * resetIconSize() both end in showPicture(), which scales a fresh copy, so repeated resizing does
 * not add up losses.
 */
#include "app/library/toolwidget.h"

#include "zvrender/element/zvelement.h"

#include <QLabel>
#include <QVBoxLayout>

ToolWidget::ToolWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ToolWidget"));
    resize(238, 167);
    setWindowTitle(QStringLiteral("Form"));
    verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(10);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    label_icon = new QLabel(this);
    label_icon->setObjectName(QStringLiteral("label_icon"));
    label_icon->setAlignment(Qt::AlignCenter);
    label_name = new QLabel(this);
    label_name->setObjectName(QStringLiteral("label_name"));
    // A name that contains markup is shown as typed.
    label_name->setTextFormat(Qt::PlainText);
    verticalLayout->addWidget(label_icon, 3);
    verticalLayout->addWidget(label_name, 1);
}

ToolWidget::~ToolWidget() = default;

void ToolWidget::setIcon(const QString &path)
{
    // If the load below fails, showPicture() sets no pixmap, and without this the previous picture
    // would stay under the new path.
    label_icon->clear();
    m_iconPath = path;
    m_picture.load(path);
    showPicture();
}

void ToolWidget::resetIconSize()
{
    // These equal the members' initial values.
    m_labelWidth = 80;
    m_labelHeight = 80;
    m_pictureWidth = 60;
    m_pictureHeight = 60;
    showPicture();
}

// The proportions are not kept: a 120 x 60 picture is squeezed to 60 x 60, then centred in the 80
// x 80 label.
void ToolWidget::showPicture()
{
    // A missing picture leaves an empty label of the full size, so the tiles stay aligned.
    if (!m_picture.isNull())
        label_icon->setPixmap(m_picture.scaled(m_pictureWidth, m_pictureHeight, Qt::IgnoreAspectRatio,
                                               Qt::FastTransformation));
    label_icon->setFixedSize(m_labelWidth, m_labelHeight);
    verticalLayout->setAlignment(label_icon, Qt::AlignHCenter);
}

void ToolWidget::setName(const QString &text)
{
    label_name->clear();
    label_name->setText(text);
    label_name->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
}

void ToolWidget::setElement(std::shared_ptr<ZvElement> element)
{
    // The tile shares ownership, so the element lives at least until another one, or null, is set.
    m_element = std::move(element);
}
