#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <csignal>
#include <sys/resource.h>

// What one run of the command-line tool gave: its exit code (-1 when it crashed
// or did not end) and its output as bytes.
struct CliRun
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// The same with the output read as UTF-8 text.
struct CliTextRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// How the tool is run: what it reads on its standard input, where its standard
// output goes (empty: kept), its working folder, and limits on its files' size
// and its address space (0: no limit).
struct CliOptions
{
    QByteArray input;
    QString outputFile;
    QString folder;
    rlim_t fileSize = 0;
    rlim_t addressSpace = 0;

    CliOptions &withInput(const QByteArray &bytes)
    {
        input = bytes;
        return *this;
    }
    CliOptions &withOutputFile(const QString &path)
    {
        outputFile = path;
        return *this;
    }
    CliOptions &inFolder(const QString &path)
    {
        folder = path;
        return *this;
    }
    CliOptions &withFileSizeLimit(rlim_t bytes)
    {
        fileSize = bytes;
        return *this;
    }
    CliOptions &withAddressSpaceLimit(rlim_t bytes)
    {
        addressSpace = bytes;
        return *this;
    }
};

inline CliRun runCli(const QStringList &arguments, const CliOptions &options = {})
{
    QProcess process;
    const rlim_t fileSize = options.fileSize;
    const rlim_t addressSpace = options.addressSpace;
    process.setChildProcessModifier([fileSize, addressSpace] {
        if (fileSize) {
            // Past the limit a write fails with EFBIG, as on a full disk.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{fileSize, fileSize};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (addressSpace) {
            const rlimit limit{addressSpace, addressSpace};
            setrlimit(RLIMIT_AS, &limit);
        }
    });
    if (!options.outputFile.isEmpty())
        process.setStandardOutputFile(options.outputFile);
    if (!options.folder.isEmpty())
        process.setWorkingDirectory(options.folder);
    process.start(QStringLiteral(C_TAMRIK_CLI), arguments);
    if (!process.waitForStarted())
        return {};
    process.write(options.input);
    process.closeWriteChannel();
    if (!process.waitForFinished(120000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
}

inline CliTextRun runCliText(const QStringList &arguments, const CliOptions &options = {})
{
    const CliRun run = runCli(arguments, options);
    return {run.exitCode, QString::fromUtf8(run.out), QString::fromUtf8(run.err)};
}
