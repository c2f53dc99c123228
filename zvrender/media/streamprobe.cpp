/*
 * Finds the picture size of a network stream by running ffprobe and reading its text output.
 * ProbeStreamSize checks the URL, gets the tested program from ffprobe, and runs it with the
 * arguments of buildProbeArguments, whose output parseProbeSize reads. If that run prints nothing,
 * a second, simpler command is tried and parseProbeLines reads its different layout. The log shows
 * the URL only in masked form, while the program receives it in full. The shared state is the
 * remembered program path, guarded by a mutex.
 */
#include "media/streamprobe.h"

#include "foundation/externalprogram.h"
#include "foundation/log.h"
#include "foundation/workspacefolders.h"
#include "media/maskedurl.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <mutex>
#include <sstream>

namespace {

// Each run has its own limit in milliseconds. A call that also has to test the program can
// therefore spend the version limit on top of the two probe limits.
constexpr int kProbeMs = 7000;
constexpr int kFallbackMs = 5000;
constexpr int kVersionMs = 5000;

std::string trimmed(const std::string &text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// A whole decimal number at the start of text (leading blanks skipped, the rest ignored).
bool leadingNumber(const std::string &text, int &value)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    long long number = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        number = number * 10 + (text[i] - '0');
        // Checking after every digit stops the loop long before long long could overflow:
        // 2147483648 is refused, with or without a minus sign.
        if (number > INT_MAX) return false;
    }
    value = int(negative ? -number : number);
    return true;
}

// The ffprobe program, looked up and tested once per program folder and search path:
// it must start and end with exit code 0 within the time limit.
QString ffprobe()
{
    static std::mutex mutex;
    static bool looked = false;
    static QString searched;
    static QString program;
    // The program folder and PATH together form the key of the remembered result, so a changed
    // PATH leads to a new search. A failed search is remembered too and returns an empty path
    // until the key changes.
    const QString path = QString::fromStdWString(programDir()) + '\n' + qEnvironmentVariable("PATH");
    // The lock is held during the test run, so callers arriving meanwhile wait for its result and
    // do not start a test of their own.
    std::lock_guard<std::mutex> lock(mutex);
    if (!looked || path != searched) {
        looked = true;
        searched = path;
        program.clear();
        const QString found = findProgram(QStringLiteral("ffprobe"));
        // Usable when it runs to its end with exit code 0; what it prints does not matter.
        bool answered = false;
        if (!found.isEmpty()) RunExternalProgram(found, {QStringLiteral("-version")}, kVersionMs, &answered);
        if (answered) program = found;
    }
    return program;
}

} // namespace

bool isStreamUrl(const std::string &url)
{
    static const char *const schemes[] = {"rtsp://", "rtsps://", "rtmp://", "rtmps://", "http://",
                                          "https://", "srt://",   "udp://",  "rtp://",   "tcp://"};
    std::string lower = url.substr(0, std::min<size_t>(url.size(), 10));
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const char *scheme : schemes)
        if (lower.compare(0, std::char_traits<char>::length(scheme), scheme) == 0) return true;
    return false;
}

QStringList buildProbeArguments(const std::string &url, bool udp)
{
    // "v:0" selects the first video stream, and "csv=p=0" drops the section name, so the output is
    // a bare "1920,1080" as parseProbeSize expects.
    QStringList arguments{"-v", "error", "-select_streams", "v:0", "-show_entries", "stream=width,height",
                          "-of", "csv=p=0", "-timeout", "5000000"};
    if (url.find("rtsp://") != std::string::npos) arguments << "-rtsp_transport" << (udp ? "udp" : "tcp");
    if (url.find(".m3u8") != std::string::npos) arguments << "-analyzeduration" << "2000000" << "-probesize" << "200000";
    // The URL must stay the last argument: ProbeStreamSize drops the last one when it logs the
    // command and prints the masked URL instead.
    arguments << "-i" << QString::fromStdString(url);
    return arguments;
}

bool parseProbeSize(const std::string &output, int &width, int &height)
{
    width = 0;
    height = 0;
    std::string text;
    for (char c : output)
        if (c != '\r') text += c;
    // Only the first line counts. With "1920,1080,25" the text before the first comma gives 1920,
    // and the rest is cut at the next comma to give 1080.
    const size_t lineEnd = text.find('\n');
    if (lineEnd != std::string::npos) text.erase(lineEnd);
    text = trimmed(text);
    if (text.empty()) return false;
    const size_t comma = text.find(',');
    if (comma == std::string::npos) return false;
    std::string rest = text.substr(comma + 1);
    const size_t second = rest.find(',');
    if (second != std::string::npos) rest.erase(second);
    // The numbers are read into locals, so a failure at any point leaves width and height at 0.
    int w = 0, h = 0;
    if (!leadingNumber(text.substr(0, comma), w) || !leadingNumber(trimmed(rest), h)) return false;
    if (w < 1 || h < 1) return false;
    width = w;
    height = h;
    return true;
}

bool parseProbeLines(const std::string &output, int &width, int &height)
{
    width = 0;
    height = 0;
    std::istringstream lines(output);
    std::string line;
    int found[2] = {0, 0};
    int n = 0;
    while (n < 2 && std::getline(lines, line)) {
        line = trimmed(line);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        int value = 0;
        // Lines that are not purely digits are skipped, which drops frame rates: "1920", "1080",
        // "25/1" gives 1920 x 1080, and a "0/0" printed before them does no harm.
        if (line.empty() || line.find_first_not_of("0123456789") != std::string::npos || !leadingNumber(line, value))
            continue;
        found[n++] = value;
    }
    if (n < 2 || found[0] < 1 || found[1] < 1) return false;
    width = found[0];
    height = found[1];
    return true;
}

int ProbeStreamSize(const char *url, int *width, int *height, bool udp)
{
    if (!url || !width || !height) {
        logStderr("错误：参数为空指针\n");
        return -1;
    }
    *width = 0;
    *height = 0;
    const std::string address = url;
    const std::string shown = maskedUrl(address);
    logStdout("正在使用ffprobe解析流媒体: %s\n", shown.c_str());
    if (!isStreamUrl(address)) {
        logStderr("错误：不是网络流地址: %s\n", shown.c_str());
        return -1;
    }
    const QString program = ffprobe();
    if (program.isEmpty()) {
        logStderr("错误：未找到ffprobe命令，请确保ffmpeg已安装并添加到PATH\n");
        return -1;
    }
    const QStringList arguments = buildProbeArguments(address, udp);
    QString commandText = QStringList(arguments.mid(0, arguments.size() - 1)).join(' ');
    logStdout("执行命令: ffprobe %s %s\n", commandText.toUtf8().constData(), shown.c_str());
    std::string output = RunExternalProgram(program, arguments, kProbeMs);
    bool parsed = false;
    int w = 0, h = 0;
    // The second command runs only when the first printed nothing. Output that cannot be parsed
    // ends the probe with -1 and no further run.
    if (!output.empty()) {
        parsed = parseProbeSize(output, w, h);
    } else {
        logStderr("错误：执行ffprobe命令失败或超时\n");
        output = RunExternalProgram(program,
                                    {"-v", "error", "-show_entries", "stream=width,height,r_frame_rate", "-of",
                                     "default=noprint_wrappers=1:nokey=1", "-i", QString::fromStdString(address)},
                                    kFallbackMs);
        if (output.empty()) {
            logStderr("错误：备用命令也失败\n");
            return -1;
        }
        // This command prints one value per line without keys, which parseProbeSize could not read
        // for lack of a comma.
        parsed = parseProbeLines(output, w, h);
    }
    if (!parsed) {
        logStderr("错误：无法解析ffprobe输出\n");
        logStderr("ffprobe输出:\n%s\n", output.c_str());
        return -1;
    }
    *width = w;
    *height = h;
    logStdout("=== 流媒体信息 (通过ffprobe) ===\nURL: %s\n分辨率: %d x %d\n", shown.c_str(), w, h);
    return 0;
}

int probeStreamUrl(const char *url, int *width, int *height, bool udp)
{
    return ProbeStreamSize(url, width, height, udp);
}
