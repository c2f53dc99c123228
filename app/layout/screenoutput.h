#pragma once

#include <QWidget>

#include <memory>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class ZvAreaBase;
class ZvScreenStencil;

// The property panel of one screen in screen management: its name, its rectangle on the
// mapping canvas ("Screen mapping") and its output rectangle on the screen layout canvas
// ("Screen layout", "Rotate"), with buttons that bring the output rectangle back onto the
// screen's own place, size and angle. Edits go straight to the screen it was loaded with.
class ScreenOutput : public QWidget
{
    Q_OBJECT

public:
    explicit ScreenOutput(QWidget *parent = nullptr);
    ~ScreenOutput() override;

    void setArea(const std::shared_ptr<ZvAreaBase> &area);
    void updateStyle();
    void retranslate();
    std::shared_ptr<ZvScreenStencil> screen() const { return m_screen; }

public slots:
    void on_lineEdit_name_textChanged(const QString &text);
    void on_spinBox_x_valueChanged(int value);
    void on_spinBox_y_valueChanged(int value);
    void on_spinBox_w_valueChanged(int value);
    void on_spinBox_h_valueChanged(int value);
    void on_spinBox_realX_valueChanged(int value);
    void on_spinBox_realY_valueChanged(int value);
    void on_spinBox_realW_valueChanged(int value);
    void on_spinBox_realH_valueChanged(int value);
    void on_spinBox_angleReset_valueChanged(int value);
    void on_pushButton_posRest_clicked();
    void on_pushButton_sizeReset_clicked();
    void on_pushButton_angleReset_clicked();

private:
    std::shared_ptr<ZvScreenStencil> m_screen;
    QLineEdit *m_name;
    QSpinBox *m_x, *m_y, *m_w, *m_h;
    QSpinBox *m_realX, *m_realY, *m_realW, *m_realH, *m_angle;
    QPushButton *m_posReset, *m_sizeReset, *m_angleReset;
    QFrame *m_lines[2];
    QLabel *m_labels[8];
};
