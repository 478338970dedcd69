#pragma once

#include <QString>
#include <functional>

// Writes an exported file whole or not at all: the writer fills a temporary file
// beside the target, which replaces the target only when it is complete.
class ExportFile
{
public:
    // write gets the temporary file's path. ReportError when the folder takes no
    // file or the finished file cannot be put in place; the target is then as it was.
    static void write(const QString &path, const std::function<void(const QString &temporary)> &write);
};
