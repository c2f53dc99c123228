#pragma once

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class ZvScheme;

// Asks where and under which name the open project is packed with its media, and
// whether all media of the library go in or only those programs use; shows the size.
class ProjectPackaging : public QDialog
{
    Q_OBJECT

public:
    // Packs that project (not owned: it goes with the project).
    explicit ProjectPackaging(const std::shared_ptr<ZvScheme> &scheme, QWidget *parent = nullptr);

    void setFolderChooser(std::function<QString()> chooser) { m_chooseFolder = std::move(chooser); }
    QLineEdit *nameEdit() const { return m_name; }
    QLineEdit *pathEdit() const { return m_path; }
    QLabel *sizeLabel() const { return m_size; }
    QRadioButton *usedOnly() const { return m_used; }
    QRadioButton *allMedia() const { return m_all; }
    QPushButton *packButton() const { return m_pack; }
    // The size text of the project's media; "0.00B" without a project.
    static QString sizeText(const std::shared_ptr<ZvScheme> &scheme, bool allMaterial);

signals:
    void PackProjectClose(QString path, QString name, bool allMaterial);

public slots:
    void on_radioButton_clicked();
    void on_radioButton_2_clicked();
    void on_pushButton_choose_2_clicked();
    void on_pushButton_ok_2_clicked();
    void on_pushButton_cancel_2_clicked();

private:
    std::weak_ptr<ZvScheme> m_scheme;
    QLineEdit *m_name;
    QLineEdit *m_path;
    QLabel *m_size;
    QRadioButton *m_used;
    QRadioButton *m_all;
    QPushButton *m_pack;
    QString m_storagePath;
    bool m_allMaterial = true;
    bool m_emitted = false;
    std::function<QString()> m_chooseFolder;
};
