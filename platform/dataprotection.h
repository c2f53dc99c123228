#pragma once

#include <QByteArray>
#include <QString>

// Stand-in for the per-user data protection service: AES-256-GCM with a random key
// kept in a file that only its owner may read (mode 0600), created on first use.
// A protected blob is: version byte 1, 12-byte nonce, cipher text, 16-byte tag.
class DataProtection
{
public:
    explicit DataProtection(const QString &keyFilePath);

    // Empty on failure (no key file could be made).
    QByteArray protect(const QByteArray &plain) const;
    // False when the blob is not ours or was made with another key.
    bool unprotect(const QByteArray &blob, QByteArray &plain) const;

private:
    bool loadKey(QByteArray &key, bool create) const;
    QString m_keyFilePath;
};
