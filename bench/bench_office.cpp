// The office converter against the same work done by hand: `soffice --headless
// --convert-to pdf` (with a profile kept from run to run, as a user's own is) followed by
// `pdftoppm -png` at the converter's resolution, on a generated 20-page Word document
// and a generated workbook of five sheets. The converter turns only a workbook's first
// sheet into pictures, so by hand converts a workbook of that sheet alone. Pairs run side by side in turn, so that the
// machine's load falls on both alike; the ratio converter/by-hand of each pair gives
// min, median and max (goal: median within 1.3). The converter starts LibreOffice with a
// fresh profile every run, as it must; the by-hand pair reuses its profile.
// VELAMOR_BENCH_OFFICE_PAIRS sets the number of pairs (default 3).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const char kNamespaces[] =
    R"(xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" )"
    R"(xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2")";

int setting(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

bool run(const QString &program, const QStringList &arguments, QByteArray *out = nullptr)
{
    QProcess process;
    process.start(QStandardPaths::findExecutable(program).isEmpty() ? program : QStandardPaths::findExecutable(program), arguments);
    if (!process.waitForFinished(-1) || process.exitCode() != 0) return false;
    if (out) *out = process.readAllStandardOutput();
    return true;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QString profileArgument(const QString &folder) { return "-env:UserInstallation=" + QUrl::fromLocalFile(folder).toString(); }

// LibreOffice makes the test documents from text.
QString make(const QTemporaryDir &dir, const QString &name, const QByteArray &text, const QString &format)
{
    if (!writeFile(dir.filePath(name), text)) return {};
    if (!run("soffice", {profileArgument(dir.filePath("maker")), "--headless", "--convert-to", format, "--outdir", dir.path(),
                         dir.filePath(name)}))
        return {};
    const QString made = dir.filePath(QFileInfo(name).completeBaseName() + "." + format.section(':', 0, 0));
    return QFile::exists(made) ? made : QString();
}

QByteArray twentyPages()
{
    QByteArray text;
    for (int page = 1; page <= 20; ++page) {
        if (page > 1) text += '\f';
        for (int line = 1; line <= 40; ++line)
            text += "Page " + QByteArray::number(page) + ", line " + QByteArray::number(line) + ": a line of ordinary text.\n";
    }
    return text;
}

QByteArray workbook(int sheetCount)
{
    QByteArray sheets;
    for (int sheet = 1; sheet <= sheetCount; ++sheet) {
        sheets += "<table:table table:name=\"Sheet" + QByteArray::number(sheet) + "\">";
        for (int r = 0; r < 200; ++r) {
            sheets += "<table:table-row>";
            for (int c = 0; c < 12; ++c) {
                const QByteArray v = QByteArray::number(sheet * 100000 + r * 100 + c);
                sheets += "<table:table-cell office:value-type=\"float\" office:value=\"" + v + "\"><text:p>" + v + "</text:p></table:table-cell>";
            }
            sheets += "</table:table-row>";
        }
        sheets += "</table:table>";
    }
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document ") + kNamespaces
           + " office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\"><office:body><office:spreadsheet>" + sheets
           + "</office:spreadsheet></office:body></office:document>";
}

struct Timed
{
    double seconds = -1;
    int pictures = 0;
};

Timed converter(const QString &source, const QString &dest, const QStringList &words)
{
    QDir(dest).removeRecursively();
    QElapsedTimer clock;
    clock.start();
    QByteArray reply;
    const bool ok = run(QStringLiteral(VELAMOR_OFFICE_PROGRAM),
                        QStringList{source.toUtf8().toBase64(), (dest + "/").toUtf8().toBase64()} + words, &reply);
    Timed timed;
    timed.pictures = reply.split(',').value(0).toInt();
    if (ok && timed.pictures > 0) timed.seconds = clock.elapsed() / 1000.0;
    return timed;
}

Timed byHand(const QString &source, const QString &dest, const QString &profile, int dpi)
{
    QDir(dest).removeRecursively();
    QDir().mkpath(dest);
    QElapsedTimer clock;
    clock.start();
    Timed timed;
    const QString pdf = dest + "/" + QFileInfo(source).completeBaseName() + ".pdf";
    if (!run("soffice", {profileArgument(profile), "--headless", "--convert-to", "pdf", "--outdir", dest, source})
        || !run("pdftoppm", {"-r", QString::number(dpi), "-png", pdf, dest + "/page"}))
        return timed;
    timed.seconds = clock.elapsed() / 1000.0;
    timed.pictures = QDir(dest).entryList({"page*.png"}, QDir::Files).size();
    return timed;
}

// The converter reads source; by hand converts handSource, the same pages.
void compare(benchmark::State &state, const QString &source, const QString &handSource, const QStringList &words, int dpi)
{
    const int pairs = setting("VELAMOR_BENCH_OFFICE_PAIRS", 3);
    QTemporaryDir work;
    const QString profile = work.filePath("profile");
    byHand(handSource, work.filePath("warm"), profile, dpi); // the by-hand profile is made once, untimed
    for (auto _ : state) {
        std::vector<double> ratios;
        Timed tool;
        Timed hand;
        double toolTotal = 0;
        double handTotal = 0;
        for (int i = 0; i < pairs; ++i) {
            if (i % 2 == 0) {
                tool = converter(source, work.filePath("converter"), words);
                hand = byHand(handSource, work.filePath("hand"), profile, dpi);
            } else {
                hand = byHand(handSource, work.filePath("hand"), profile, dpi);
                tool = converter(source, work.filePath("converter"), words);
            }
            if (tool.seconds <= 0 || hand.seconds <= 0) {
                state.SkipWithError("a conversion failed");
                return;
            }
            toolTotal += tool.seconds;
            handTotal += hand.seconds;
            ratios.push_back(tool.seconds / hand.seconds);
            std::fprintf(stderr, "pair %d: converter %.2f s (%d pictures), by hand %.2f s (%d pages), ratio %.3f\n", i + 1,
                         tool.seconds, tool.pictures, hand.seconds, hand.pictures, tool.seconds / hand.seconds);
        }
        std::sort(ratios.begin(), ratios.end());
        state.counters["pairs"] = pairs;
        state.counters["converter_s"] = toolTotal / pairs;
        state.counters["by_hand_s"] = handTotal / pairs;
        state.counters["converter_s_per_picture"] = toolTotal / pairs / tool.pictures;
        state.counters["by_hand_s_per_page"] = handTotal / pairs / hand.pictures;
        state.counters["ratio_min"] = ratios.front();
        state.counters["ratio_median"] = ratios[ratios.size() / 2];
        state.counters["ratio_max"] = ratios.back();
    }
}

QTemporaryDir &documents()
{
    static QTemporaryDir dir;
    return dir;
}

void WordDocument20Pages(benchmark::State &state)
{
    const QString source = make(documents(), "twenty.txt", twentyPages(), "docx:MS Word 2007 XML");
    if (source.isEmpty()) return state.SkipWithError("LibreOffice did not make the document");
    compare(state, source, source, {"zvword", "ms"}, 72);
}

// The converter cuts the first sheet into strips at 96 dpi; by hand that sheet alone
// becomes pages (the same cells, in a workbook of its own).
void Workbook5Sheets(benchmark::State &state)
{
    const QString source = make(documents(), "five.fods", workbook(5), "xlsx");
    const QString first = make(documents(), "first.fods", workbook(1), "xlsx");
    if (source.isEmpty() || first.isEmpty()) return state.SkipWithError("LibreOffice did not make the workbooks");
    compare(state, source, first, {"zvexcel", "ms", "0"}, 96);
}

} // namespace

BENCHMARK(WordDocument20Pages)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(Workbook5Sheets)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
