/*
 * Defines the logging categories and the two printf-style writers. Both writers pass their
 * arguments to one helper, which builds the whole text in memory before it touches the stream.
 */
#include "foundation/log.h"

#include <cstdarg>
#include <cstdio>
#include <string>

Q_LOGGING_CATEGORY(logFoundation, "velamor.foundation")
Q_LOGGING_CATEGORY(logGpu, "velamor.gpu")
Q_LOGGING_CATEGORY(logMedia, "velamor.media")
Q_LOGGING_CATEGORY(logImaging, "velamor.imaging")
Q_LOGGING_CATEGORY(logElement, "velamor.element")
Q_LOGGING_CATEGORY(logPlayback, "velamor.playback")
Q_LOGGING_CATEGORY(logElements, "velamor.elements")
Q_LOGGING_CATEGORY(logScene, "velamor.scene")
Q_LOGGING_CATEGORY(logProject, "velamor.project")

namespace {

// Formats first, then writes once: lines of two threads do not interleave.
void writeFormatted(std::FILE *stream, const char *format, va_list args)
{
    // Measuring uses up an argument list, so it works on a copy and leaves args for the real
    // formatting.
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // A format error or an empty text writes nothing.
    if (length <= 0) return;
    // One extra character for the terminating zero, cut off again before writing.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<size_t>(length));
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

} // namespace

void logStdout(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    writeFormatted(stdout, format, args);
    va_end(args);
}

void logStderr(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    writeFormatted(stderr, format, args);
    va_end(args);
}
