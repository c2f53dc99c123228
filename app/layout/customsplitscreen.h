#pragma once

#include <QDialog>

#include <list>
#include <memory>

class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class ZvCustomTitleBar;
class ZvScheme;
class ZvScreenStencil;

// "Custom split screen": cuts the current display of screen management into screens,
// either as an equal grid of rows and columns or as a number of screens of one size.
// The project makes the screens; the dialog hands them on.
class CustomSplitScreen : public QDialog
{
    Q_OBJECT

public:
    // Pages of the stacked widget.
    enum Page { SizePage = 0, GridPage = 1 };

    // Splits the current display of that project (not owned).
    explicit CustomSplitScreen(const std::shared_ptr<ZvScheme> &scheme, QWidget *parent = nullptr);
    ~CustomSplitScreen() override;

    void retranslate();

    QSpinBox *rowBox() const { return m_rows; }
    QSpinBox *columnBox() const { return m_columns; }
    QSpinBox *widthBox() const { return m_width; }
    QSpinBox *heightBox() const { return m_height; }
    QSpinBox *countBox() const { return m_count; }
    QStackedWidget *pages() const { return m_pages; }

signals:
    void AddScreen(std::shared_ptr<ZvScreenStencil> screen);
    void AddScreens(std::list<std::shared_ptr<ZvScreenStencil>> screens);

public slots:
    void on_radioButton_clicked();
    void on_radioButton_2_clicked();
    void on_pushButton_ok_clicked();
    void on_pushButton_cancel_clicked();

private:
    std::weak_ptr<ZvScheme> m_scheme;
    ZvCustomTitleBar *m_titleBar = nullptr;
    QLabel *m_wayLabel;
    QRadioButton *m_equal;
    QRadioButton *m_specify;
    QStackedWidget *m_pages;
    QSpinBox *m_width;
    QSpinBox *m_height;
    QSpinBox *m_count;
    QSpinBox *m_rows;
    QSpinBox *m_columns;
    QLabel *m_labels[5];
    QLabel *m_tips[2];
    QPushButton *m_ok;
    QPushButton *m_cancel;
};
