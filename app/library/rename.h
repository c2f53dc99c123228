#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

// Asks for a new name of a material, folder or play list; reports a changed name only.
class ReName : public QDialog
{
    Q_OBJECT

public:
    explicit ReName(QWidget *parent = nullptr);
    ~ReName() override;

    void setOldName(const QString &name);
    QLineEdit *lineEdit() const { return m_lineEdit; }

signals:
    void renameFinished(QString name);

public slots:
    void on_pushButton_confirm_clicked();
    void on_pushButton_cancel_clicked();

private:
    QLineEdit *m_lineEdit = nullptr;
    QPushButton *m_confirm = nullptr;
    QPushButton *m_cancel = nullptr;
    QString m_oldName;
};
