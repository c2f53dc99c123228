#pragma once

#include <QString>

namespace fuzzsupport {

// What every fuzz target needs once: an application object without a display, a data
// root of its own (removed at exit) and the engine's hooks.
void start(int *argc, char ***argv);

// The folder named by VELAMOR_FUZZ_SEEDS, where a target writes the inputs it seeds its
// corpus with; empty when the variable is not set.
QString seedFolder();
void writeSeed(const QString &name, const QByteArray &bytes);

} // namespace fuzzsupport
