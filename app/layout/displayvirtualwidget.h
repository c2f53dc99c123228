#pragma once

#include <QWidget>

#include <list>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class ZvAreaBase;
class ZvDisplay;
class ZvScheme;
class ZvScreenStencil;

// The property panel of one display in screen management: its name, its place and size on
// the mapping canvas, the monitor it is bound to and, unbound, its desktop rectangle; eight
// buttons cut it into a fixed grid of screens. Edits go straight to the display of the
// temporary list that the panel was loaded with.
class DisplayVirtualWidget : public QWidget
{
    Q_OBJECT

public:
    // The layout buttons: object name, icon number, rows, columns.
    struct LayoutButton
    {
        const char *name;
        int rows;
        int columns;
    };
    static const LayoutButton kLayoutButtons[8];

    // The displays are that project's (not owned: it goes with the project).
    explicit DisplayVirtualWidget(const std::shared_ptr<ZvScheme> &scheme, QWidget *parent = nullptr);
    ~DisplayVirtualWidget() override;

    void setArea(const std::shared_ptr<ZvAreaBase> &area);
    void setGeometryValues(int x, int y, int w, int h);
    void updateStyle();
    void retranslate();

    std::shared_ptr<ZvDisplay> display() const { return m_display; }

signals:
    void AddScreen(std::shared_ptr<ZvScreenStencil> screen);

public slots:
    void on_lineEdit_name_textChanged(const QString &text);
    void on_spinBox_x_valueChanged(int value);
    void on_spinBox_y_valueChanged(int value);
    void on_spinBox_w_valueChanged(int value);
    void on_spinBox_h_valueChanged(int value);
    void on_comboBox_displayport_currentIndexChanged(int index);
    void on_spinBox_x_Physical_valueChanged(int value);
    void on_spinBox_y_Physical_valueChanged(int value);
    void on_spinBox_w_Physical_valueChanged(int value);
    void on_spinBox_h_Physical_valueChanged(int value);
    // Splits the selected display by kLayoutButtons[index].
    void onLayoutButton(int index);

private:
    // The current area of the project when it is a display.
    std::shared_ptr<ZvDisplay> selectedDisplay() const;

    std::weak_ptr<ZvScheme> m_scheme;
    std::shared_ptr<ZvDisplay> m_display;
    QLineEdit *m_name;
    QSpinBox *m_x, *m_y, *m_w, *m_h;
    QComboBox *m_port;
    QWidget *m_physical;
    QSpinBox *m_px, *m_py, *m_pw, *m_ph;
    QRadioButton *m_local, *m_remote;
    QStackedWidget *m_stack;
    QLabel *m_labels[7];
    QLabel *m_physicalLabel;
    QPushButton *m_buttons[8];
};
