#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <memory>

class List;

// The program's one connection to its SQLite file.
class Database
{
public:
    Database();
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens an existing file for reading and writing. It is only read here and
    // must hold the five tables, otherwise DbError is raised and the file is left
    // exactly as it was; a missing or empty file is refused, not made.
    void open(const QString &path);
    // The program's start: a missing file, or an empty one left by a start that
    // never finished, is first made afresh with the empty schema as createFile
    // makes it; a file another program made meanwhile is opened as it is. Then as open.
    void openAtStart(const QString &path);
    // Opens an existing file for reading only: nothing is written to it, but for
    // rolling back a write that was cut off (recoverInterruptedWrite). A missing
    // or empty file is refused. DbError as for open.
    void openReadOnly(const QString &path);
    void close();
    bool isOpen() const;

    // Makes a new database file with the schema, then runs fill on it (demo data,
    // say); refuses a path that holds a file, even an empty one. The file is built
    // under a temporary name in the same folder and renamed into place once whole,
    // so the path holds either nothing or the complete file; a failure leaves
    // nothing behind. Programs creating the same file wait for each other.
    using Fill = std::function<void(const QSqlDatabase &db)>;
    static void createFile(const QString &path, const Fill &fill = {});

    QSqlDatabase connection() const;
    QString path() const { return m_path; }

    // Every list over this database, known so that all of them can be reopened when
    // the file's content is replaced. A list enters itself and leaves when it goes;
    // one that outlives the database finds the registry gone and leaves nothing.
    std::weak_ptr<QList<List *>> listRegistry() const { return m_lists; }
    QList<List *> lists() const { return *m_lists; }

private:
    enum class Access {
        ReadWrite,
        ReadOnly,
        NewSchema
    };
    // Opens the connection; NewSchema creates the tables first.
    void connect(const QString &path, Access access);
    static void build(const QString &path, const Fill &fill);

    QString m_name;
    QString m_path;
    std::shared_ptr<QList<List *>> m_lists = std::make_shared<QList<List *>>();
};
