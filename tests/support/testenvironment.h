#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <ostream>
#include <string>

// Readable gtest messages for Qt strings.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QByteArray &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace testenv {

// A fresh folder for one test, removed afterwards.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    // Makes the folder the current one until this goes away; the next test then
    // does not start in a removed folder.
    bool enter();
    QString path() const;                       // without trailing "/"
    QString filePath(const QString &relative) const;
    std::wstring widePath(const QString &relative = QString()) const;

private:
    QTemporaryDir m_dir;
    QString m_previousCurrent;
};

bool writeFile(const QString &path, const QByteArray &bytes);
QByteArray readFile(const QString &path);

} // namespace testenv
