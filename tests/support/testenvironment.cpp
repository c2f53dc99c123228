#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace testenv {

TempDir::TempDir() : m_dir(QDir::tempPath() + "/velamor-test-XXXXXX") {}

TempDir::~TempDir()
{
    if (!m_previousCurrent.isEmpty()) QDir::setCurrent(m_previousCurrent);
}

bool TempDir::enter()
{
    if (m_previousCurrent.isEmpty()) m_previousCurrent = QDir::currentPath();
    return QDir::setCurrent(m_dir.path());
}

QString TempDir::path() const { return m_dir.path(); }

QString TempDir::filePath(const QString &relative) const { return m_dir.path() + "/" + relative; }

std::wstring TempDir::widePath(const QString &relative) const
{
    return (relative.isEmpty() ? m_dir.path() + "/" : filePath(relative)).toStdWString();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace testenv
