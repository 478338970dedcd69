#include "exportfile.h"

#include "files/fileerror.h"
#include "reporterror.h"
#include "files/savedfile.h"

void ExportFile::write(const QString &path, const std::function<void(const QString &temporary)> &write)
{
    try {
        SavedFile file(path);
        write(file.temporaryPath());
        file.commit();
    } catch (const FileError &error) {
        throw ReportError(error.message());
    }
}
