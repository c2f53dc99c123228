#pragma once

#include <QByteArray>

#include <stdexcept>

// The caller encodes paths in base64 so that any bytes survive the command line. This
// reader accepts both RFC 4648 alphabets, mixed, with "=" or "." as optional padding,
// and carries on after a padded group.
class Base64Decoder
{
public:
    class InvalidInput : public std::runtime_error
    {
    public:
        InvalidInput() : std::runtime_error("Input is not valid base64-encoded data.") {}
    };

    // Throws InvalidInput on a character outside both alphabets, padding in the first
    // two places of a group, or a single character left over.
    static QByteArray decode(QByteArray text, bool stripLineBreaks = false);
};
