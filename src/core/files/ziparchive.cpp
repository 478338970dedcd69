/*
 * Wraps libzip so that a workbook's parts can be read by name, or written into an archive on disk
 * or in memory, and turns each libzip failure into a ZipError whose kind tells the caller what
 * went wrong. put() keeps a copy of each part's bytes in m_parts because libzip only points at
 * them until close() writes the archive. The memory constructor keeps its source alive past
 * close(), so closeToBytes() can read the finished archive back.
 */
#include "files/ziparchive.h"

#include <QFile>
#include <zip.h>

ZipError::ZipError(Kind kind, QString part, QString reason)
    : std::runtime_error(reason.toStdString()), m_kind(kind), m_part(std::move(part)), m_reason(std::move(reason))
{}

ZipArchive::ZipArchive(const QString &path, Mode mode)
{
    int code = 0;
    // Read checks the archive's consistency, so a damaged file fails here. Create empties a file
    // already at the path. Any other mode opens an existing archive for change.
    const int flags = mode == Mode::Read     ? ZIP_RDONLY | ZIP_CHECKCONS
                      : mode == Mode::Create ? ZIP_CREATE | ZIP_TRUNCATE
                                             : 0;
    m_zip = zip_open(QFile::encodeName(path).constData(), flags, &code);
    if (m_zip)
        return;
    // A file that is not a zip, or that fails the consistency check, is NotZip. Every other
    // failure is NotOpened and carries libzip's own text.
    if (code == ZIP_ER_NOZIP || code == ZIP_ER_INCONS)
        throw ZipError(ZipError::Kind::NotZip);
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString reason = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    throw ZipError(ZipError::Kind::NotOpened, {}, reason);
}

ZipArchive::ZipArchive()
{
    zip_error_t error;
    zip_error_init(&error);
    m_memory = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (m_memory) {
        // Without this hold, zip_close would free the source together with the archive. The
        // destructor frees it instead.
        zip_source_keep(m_memory);
        m_zip = zip_open_from_source(m_memory, ZIP_CREATE | ZIP_TRUNCATE, &error);
    }
    const QString reason = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    if (!m_zip)
        throw ZipError(ZipError::Kind::NotOpened, {}, reason);
}

ZipArchive::~ZipArchive()
{
    if (m_zip)
        zip_discard(m_zip);
    if (m_memory)
        zip_source_free(m_memory);
}

bool ZipArchive::contains(const QString &name) const
{
    return zip_name_locate(m_zip, name.toUtf8().constData(), 0) >= 0;
}

QByteArray ZipArchive::read(const QString &name, quint64 maxSize) const
{
    const zip_int64_t index = zip_name_locate(m_zip, name.toUtf8().constData(), 0);
    if (index < 0)
        throw ZipError(ZipError::Kind::MissingPart, name);
    zip_stat_t stat;
    zip_stat_init(&stat);
    // The size must be known before anything is read, so a part larger than maxSize is refused
    // before its buffer is allocated.
    if (zip_stat_index(m_zip, zip_uint64_t(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        throw ZipError(ZipError::Kind::Damaged, name);
    if (stat.size > maxSize)
        throw ZipError(ZipError::Kind::TooLarge, name);
    zip_file_t *file = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
    if (!file)
        throw ZipError(ZipError::Kind::Damaged, name);
    QByteArray data(qsizetype(stat.size), Qt::Uninitialized);
    const zip_int64_t got = zip_fread(file, data.data(), stat.size);
    // The part is closed before the count is checked, so it is released on every path. A short
    // read and a failed close both count as Damaged.
    const bool failed = zip_fclose(file) != 0;
    if (got != zip_int64_t(stat.size) || failed)
        throw ZipError(ZipError::Kind::Damaged, name);
    return data;
}

void ZipArchive::put(const QString &name, const QByteArray &data, Compression compression)
{
    m_parts.append(data);
    zip_source_t *part = zip_source_buffer(m_zip, m_parts.last().constData(), zip_uint64_t(data.size()), 0);
    const zip_int64_t index =
        part ? zip_file_add(m_zip, name.toUtf8().constData(), part, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
        zip_source_free(part);
        throw ZipError(ZipError::Kind::NotWritten, name, QString::fromUtf8(zip_strerror(m_zip)));
    }
    if (compression == Compression::Store && zip_set_file_compression(m_zip, zip_uint64_t(index), ZIP_CM_STORE, 0) != 0)
        throw ZipError(ZipError::Kind::NotWritten, name, QString::fromUtf8(zip_strerror(m_zip)));
}

void ZipArchive::close()
{
    if (zip_close(m_zip) != 0)
        throw ZipError(ZipError::Kind::NotWritten, {}, QString::fromUtf8(zip_strerror(m_zip)));
    // m_zip is cleared only on success. After a failed close the destructor still discards the
    // archive.
    m_zip = nullptr;
}

QByteArray ZipArchive::closeToBytes()
{
    close();
    QByteArray bytes;
    if (zip_source_open(m_memory) != 0)
        throw ZipError(ZipError::Kind::NotWritten);
    char chunk[64 * 1024];
    zip_int64_t got = 0;
    // The loop stops at zero for the end or at a negative value for an error. The error is checked
    // only after the source is closed.
    while ((got = zip_source_read(m_memory, chunk, sizeof chunk)) > 0)
        bytes.append(chunk, qsizetype(got));
    zip_source_close(m_memory);
    if (got < 0)
        throw ZipError(ZipError::Kind::NotWritten);
    return bytes;
}
