#pragma once

#include <cstddef>
#include <memory>
#include <string>

// MD5 (RFC 1321) over a byte stream.
class Md5
{
public:
    Md5();
    ~Md5();
    Md5(const Md5 &) = delete;
    Md5 &operator=(const Md5 &) = delete;

    void update(const void *bytes, size_t length);
    // Finalises on the first call; later calls give the same 32 lower-case hex digits.
    std::string hexDigest();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// The digest of a file's bytes in lower-case hex; "" when it cannot be read.
std::string fileMd5(const std::wstring &path);
