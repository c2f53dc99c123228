#pragma once

#include <QByteArray>
#include <QString>

// One run of the converter: reads the command line (base64 source and destination,
// job word, office word, and the job's numbers), dispatches to the job and makes the
// reply "count,width,height". The caller judges success by the reply alone.
class OfficeDispatcher
{
public:
    // Returns the exit status; reply is set, and then is to be printed, only for the
    // four known job words.
    static int run(int argc, char **argv, QByteArray &reply);

    // A decimal integer, 0 when the text is not one.
    static int parseNumber(const char *text);
};
