#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <stdexcept>

struct zip;
struct zip_source;

// A zip archive failure; kind tells the caller what to say, part names the member
// concerned and reason is the zip library's own text.
class ZipError : public std::runtime_error
{
public:
    enum class Kind {
        NotZip,       // the file is not a zip archive
        NotOpened,    // the file could not be opened (reason says why)
        MissingPart,  // the archive has no such member
        TooLarge,     // the member is larger than the reader takes (kMaxPartSize unless it says)
        Damaged,      // the member cannot be read
        NotWritten,   // a change could not be made or written
    };

    ZipError(Kind kind, QString part = {}, QString reason = {});

    Kind kind() const { return m_kind; }
    QString part() const { return m_part; }
    QString reason() const { return m_reason; }

private:
    Kind m_kind;
    QString m_part;
    QString m_reason;
};

// A zip archive on disk, open for reading, for changes or made anew. Changes are
// written by close(); an archive closed any other way is left as it was.
class ZipArchive
{
public:
    enum class Mode {
        Read,
        Change,
        Create  // an empty archive that replaces whatever the file held
    };
    enum class Compression {
        Deflate,
        Store  // kept as is, for members a reader finds by their bytes (an ODF package's type)
    };

    // Members larger than this are refused rather than unpacked.
    static constexpr quint64 kMaxPartSize = 256ull * 1024 * 1024;

    ZipArchive(const QString &path, Mode mode);
    // A new archive held in memory; closeToBytes() gives its bytes.
    ZipArchive();
    ~ZipArchive();
    ZipArchive(const ZipArchive &) = delete;
    ZipArchive &operator=(const ZipArchive &) = delete;

    bool contains(const QString &name) const;
    // The member's bytes; one larger than maxSize is refused (TooLarge) unread.
    QByteArray read(const QString &name, quint64 maxSize = kMaxPartSize) const;
    // Puts a member in, replacing one of the same name. Members are written in the
    // order they were put in.
    void put(const QString &name, const QByteArray &data, Compression compression = Compression::Deflate);
    void close();
    // Closes an archive held in memory and gives its bytes.
    QByteArray closeToBytes();

private:
    zip *m_zip = nullptr;
    zip_source *m_memory = nullptr;  // the bytes of an archive held in memory
    QList<QByteArray> m_parts;       // the bytes put in, kept until close()
};
