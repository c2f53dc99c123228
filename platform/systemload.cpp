/*
 * Turns the text of two /proc files into load figures. The read functions fetch a whole file and
 * hand it to a parser that works on a string alone, so the parsing can be run on any text.
 * Processor load takes two samples, because each holds running totals and only their difference
 * gives a percentage; memory load comes from a single reading. A caller's result is written just
 * before a true return, so a failed call leaves it as it was.
 */
#include "systemload.h"

#include <fstream>
#include <sstream>

namespace {

bool readWholeFile(const char *path, std::string &text)
{
    std::ifstream in(path);
    if (!in) return false;
    std::ostringstream buffer;
    // Files in /proc report a size of 0, so the text is streamed to its end instead of being sized
    // first.
    buffer << in.rdbuf();
    text = buffer.str();
    return !text.empty();
}

} // namespace

bool parseCpuTimes(const std::string &procStat, CpuTimes &times)
{
    std::istringstream lines(procStat);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string label;
        // The whole word must match, so the per-processor lines "cpu0", "cpu1" and so on are
        // passed over, as are blank lines.
        if (!(words >> label) || label != "cpu") continue;

        // user nice system idle iowait irq softirq steal; guest and guest_nice are
        // already counted in user and nice, so they stay out of the total.
        unsigned long long field[8] = {};
        int count = 0;
        while (count < 8 && (words >> field[count])) ++count;
        // Idle is the fourth field, so a shorter line cannot be split into busy and idle; the
        // later fields are optional.
        if (count < 4) return false;
        unsigned long long total = 0;
        for (int i = 0; i < count; ++i) total += field[i];
        // For "cpu 100 0 50 800 50" the total is 1000, idle is 800 + 50 = 850 and busy is 150.
        const unsigned long long idle = field[3] + (count > 4 ? field[4] : 0);
        times.total = total;
        times.busy = total - idle;
        return true;
    }
    return false;
}

bool readCpuTimes(CpuTimes &times)
{
    std::string text;
    return readWholeFile("/proc/stat", text) && parseCpuTimes(text, times);
}

bool cpuPercentBetween(const CpuTimes &earlier, const CpuTimes &later, int &percent)
{
    // Equal totals would divide by zero below, and a smaller later total would wrap round in
    // unsigned arithmetic.
    if (later.total <= earlier.total) return false;
    const unsigned long long total = later.total - earlier.total;
    // The busy figure can step back slightly when iowait is corrected by the kernel.
    const unsigned long long busy = later.busy > earlier.busy ? later.busy - earlier.busy : 0;
    // Busy going from 150 to 200 while the total goes from 1000 to 1200 gives 50 * 100 / 200 = 25.
    const unsigned long long value = busy * 100 / total;
    percent = static_cast<int>(value > 100 ? 100 : value);
    return true;
}

bool parseMemoryLoad(const std::string &procMeminfo, int &percent)
{
    unsigned long long memTotal = 0, memAvailable = 0, memFree = 0, buffers = 0, cached = 0;
    bool haveAvailable = false;
    std::istringstream lines(procMeminfo);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string key;
        unsigned long long value = 0;
        // A line without a number after its key is skipped; a unit after the number stays unread.
        if (!(words >> key >> value)) continue;
        if (key == "MemTotal:") memTotal = value;
        else if (key == "MemAvailable:") { memAvailable = value; haveAvailable = true; }
        else if (key == "MemFree:") memFree = value;
        else if (key == "Buffers:") buffers = value;
        else if (key == "Cached:") cached = value;
    }
    if (memTotal == 0) return false;
    // Kernels before 3.14 have no MemAvailable; free plus caches is the old estimate.
    if (!haveAvailable) memAvailable = memFree + buffers + cached;
    // Keeps the unsigned subtraction below from wrapping, so the result stays in 0..100.
    if (memAvailable > memTotal) memAvailable = memTotal;
    // The unit cancels out: 8000 in total with 2000 available gives 6000 * 100 / 8000 = 75.
    percent = static_cast<int>((memTotal - memAvailable) * 100 / memTotal);
    return true;
}

bool readMemoryLoad(int &percent)
{
    std::string text;
    return readWholeFile("/proc/meminfo", text) && parseMemoryLoad(text, percent);
}
