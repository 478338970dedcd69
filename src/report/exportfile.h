#pragma once

#include <QString>
#include <functional>

class SavedFile;

// Writes an exported file whole or not at all: the writer writes into a SavedFile,
// which replaces the target only when every byte reached the disk.
class ExportFile
{
public:
    // ReportError when the file cannot be written whole (on a full disk "Диск
    // заполнен: файл … не записан"); the target is then as it was.
    static void write(const QString &path, const std::function<void(SavedFile &file)> &write);
};
