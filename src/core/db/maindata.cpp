#include "maindata.h"

#include "dberror.h"
#include "statements.h"

MainData::MainData()
    : products(db, QStringLiteral("products"), statements::kProducts),
      materials(db, QStringLiteral("materials"), statements::kMaterialsByName),
      paints(db, QStringLiteral("paints"), statements::kPaintsByName),
      orders(db, QStringLiteral("orders"), statements::kOrders),
      orderLines(db, QStringLiteral("orderLines"), statements::kLines),
      lastLine(db, QStringLiteral("lastLine"), statements::kLastLine)
{
    // The orders grow without bound: the list holds their ids and fetches the
    // orders the grid shows.
    orders.setFetchByKey(schema::id);
}

QString MainData::openAtStartUp(const QString &path)
{
    try {
        db.openAtStart(path);
        runner.setConnection(db.connection());
        for (List *list : {&products, &materials, &paints, &orders})
            list->open();
    } catch (const DbError &error) {
        runner.setConnection(db.connection());
        // A damaged file is only read from now on: every change would risk the rest of it.
        if (error.kind() == DbError::Kind::Damaged)
            refuseWrites(db.connection(), error.message());
        m_startUpFailure = error;
        return error.message();
    }
    m_startUpFailure.reset();
    return {};
}

void MainData::closeConnection()
{
    for (List *list : {&products, &materials, &paints, &orders, &orderLines, &lastLine})
        list->close();
    db.close();
}

void MainData::reopenOpenLists()
{
    const QList<List *> lists = db.lists();
    for (List *list : lists) {
        if (list->isOpen())
            list->reopen();
    }
    for (List *list : {&products, &materials, &paints, &orders}) {
        if (!list->isOpen())
            list->open();
    }
}
