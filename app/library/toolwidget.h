#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

#include <memory>

class QLabel;
class QVBoxLayout;
class ZvElement;

// One tile of the Tool tab: a picture above a centred caption. The tool list tells the
// tools apart by the tile's kind (1 clock, 2 caption; 3 for a tile no tool was set on).
class ToolWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ToolWidget(QWidget *parent = nullptr);
    ~ToolWidget() override;

    void setIcon(const QString &path);
    void resetIconSize();
    void setName(const QString &text);
    void setToolKind(int kind) { m_toolKind = kind; }
    int toolKind() const { return m_toolKind; }
    // The element last made from this tool by a drop on a canvas.
    void setElement(std::shared_ptr<ZvElement> element);
    std::shared_ptr<ZvElement> element() const { return m_element; }
    QString iconPath() const { return m_iconPath; }

private:
    void showPicture();

    QPixmap m_picture;
    QString m_iconPath;
    int m_labelWidth = 80;
    int m_labelHeight = 80;
    int m_pictureWidth = 60;
    int m_pictureHeight = 60;
    std::shared_ptr<ZvElement> m_element;
    int m_toolKind = 3;

    QVBoxLayout *verticalLayout = nullptr;
    QLabel *label_icon = nullptr;
    QLabel *label_name = nullptr;
};
