#pragma once

#include <QString>
#include <QTemporaryDir>

// One headless LibreOffice run that turns a document into a PDF. Every run gets a
// fresh private profile, so that parallel conversions never share its lock, with
// macros switched off: documents can come from remote controllers. The run has a
// time limit, after which the suite's whole process group is killed. Everything it
// writes stays in its own temporary folder, removed with the runner.
class LibreOfficeRunner
{
public:
    enum class Outcome { Converted, Failed, TimedOut };

    // logPrefix begins the runner's log lines ("word", "ppt", "excel").
    explicit LibreOfficeRunner(const QString &logPrefix);

    // filter is a --convert-to target such as "pdf:writer_pdf_Export", optionally with
    // JSON filter options. On success pdfPath() names the PDF until the runner goes away.
    Outcome convertToPdf(const QString &sourcePath, const QString &filter);
    QString pdfPath() const { return m_pdfPath; }

    // The first worksheet of a workbook printed as one PDF of one page per strip
    // ("chunkN.pdf"), through the suite's Python bridge (sheetexport.py, built into the
    // program): by rows, or by columns. On success chunkFolder() holds the PDFs and
    // layoutPath() names the JSON that says which part of the sheet each holds (or why
    // there is none).
    Outcome exportFirstSheet(const QString &sourcePath, bool byColumns);
    QString chunkFolder() const { return m_pdfPath; }
    QString layoutPath() const { return m_layoutPath; }

    // The suite's program: VELAMOR_SOFFICE when the tests set it, else "soffice" from
    // the program folder or PATH. Empty when there is none.
    static QString program();
    // VELAMOR_SOFFICE_TIMEOUT_MS when the tests set it, else four minutes: two attempts
    // stay inside the caller's own limit of ten.
    static int timeLimitMs();
    // Debian's Python, which has the suite's bridge (python3-uno), else "python3" on PATH.
    static QString python();

private:
    bool prepare(QString &soffice, QString &profile, QString &outFolder);
    bool writeProfile(const QString &profileFolder) const;
    void logSuiteOutput(const QString &outputFile) const;
    // Runs the program in the suite's process group under the time limit; false when it
    // did not finish by itself (the reason is logged).
    bool runGroup(const QString &program, const QStringList &arguments, const QString &sourcePath, Outcome &outcome,
                  int &exitCode);

    QString m_prefix;
    QTemporaryDir m_work;
    QString m_pdfPath;
    QString m_layoutPath;
};
