/*
 * Runs the writer on a SavedFile and commits it only when the writer returns; file and xlsx errors
 * leave as ReportError with the same message.
 */
#include "exportfile.h"

#include "files/fileerror.h"
#include "files/savedfile.h"
#include "files/xlsxbook.h"
#include "reporterror.h"

void ExportFile::write(const QString &path, const std::function<void(SavedFile &file)> &write)
{
    try {
        SavedFile file(path);
        write(file);
        file.commit();
    } catch (const FileError &error) {
        throw ReportError(error.message());
    } catch (const XlsxError &error) {
        throw ReportError(error.message());
    }
}
