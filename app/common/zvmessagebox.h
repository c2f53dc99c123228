#pragma once

#include <QMessageBox>

// The program's message box: centred 16 px text and framed buttons at least 80 px wide,
// whatever the theme. Buttons added after construction are styled when the box shows.
class ZvMessageBox : public QMessageBox
{
    Q_OBJECT

public:
    explicit ZvMessageBox(QWidget *parent = nullptr);
    ZvMessageBox(Icon icon, const QString &title, const QString &text, StandardButtons buttons = NoButton,
                 QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    ~ZvMessageBox() override;

    static StandardButton critical(QWidget *parent, const QString &title, const QString &text,
                                   StandardButtons buttons = Ok, StandardButton defaultButton = NoButton);
    static StandardButton information(QWidget *parent, const QString &title, const QString &text,
                                      StandardButtons buttons = Ok, StandardButton defaultButton = NoButton);
    static StandardButton question(QWidget *parent, const QString &title, const QString &text,
                                   StandardButtons buttons = StandardButtons(Yes | No),
                                   StandardButton defaultButton = NoButton);
    static StandardButton warning(QWidget *parent, const QString &title, const QString &text,
                                  StandardButtons buttons = Ok, StandardButton defaultButton = NoButton);

    // Up to three buttons of the non-empty texts, in order. The result is the position of
    // the clicked one among those added, or -1 when the box closed without a button.
    // defaultIndex and escapeIndex (0..2) name one of the three texts.
    static int showWithButtons(QWidget *parent, Icon icon, const QString &title, const QString &text,
                               const QString &first, const QString &second = QString(),
                               const QString &third = QString(), int defaultIndex = 0, int escapeIndex = -1);
    static int informationWithButtons(QWidget *parent, const QString &title, const QString &text,
                                      const QString &first, const QString &second = QString(),
                                      const QString &third = QString(), int defaultIndex = 0, int escapeIndex = -1);
    static int warningWithButtons(QWidget *parent, const QString &title, const QString &text,
                                  const QString &first, const QString &second = QString(),
                                  const QString &third = QString(), int defaultIndex = 0, int escapeIndex = -1);

    static const char *const labelRule;
    static const char *const buttonRule;

public slots:
    void applyButtonStyles();

protected:
    void showEvent(QShowEvent *event) override;

private:
    static StandardButton runStandard(QWidget *parent, Icon icon, const QString &title, const QString &text,
                                      StandardButtons buttons, StandardButton defaultButton);
};
