// The project reader on any text, as a peer's copy of a project or a file on disk brings it.
#include "fuzzsupport.h"

#include "zvrender/project/zvscheme.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzsupport::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    ZvScheme::LoadProjectByName(text.toStdWString());
    return 0;
}
