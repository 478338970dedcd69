#include "maindata.h"

#include "dberror.h"
#include "statements.h"

MainData::MainData()
    : ZQ_type_products(db, QStringLiteral("ZQ_type_products"), statements::kProducts),
      ZQ_type_materials(db, QStringLiteral("ZQ_type_materials"), statements::kMaterialsByName),
      ZQ_type_paints(db, QStringLiteral("ZQ_type_paints"), statements::kPaintsByName),
      ZQ_order(db, QStringLiteral("ZQ_order"), statements::kOrders),
      ZQ_nomenkl(db, QStringLiteral("ZQ_nomenkl"), statements::kLines),
      ZQ_count_nom(db, QStringLiteral("ZQ_count_nom"), statements::kLastLine)
{
    // The orders grow without bound: the list holds their ids and fetches the
    // orders the grid shows.
    ZQ_order.setFetchByKey(schema::id);
}

QString MainData::openAtStartUp(const QString &path)
{
    try {
        db.open(path);
        ZQ_exe.setConnection(db.connection());
        for (List *list : {&ZQ_type_products, &ZQ_type_materials, &ZQ_type_paints, &ZQ_order})
            list->open();
    } catch (const DbError &error) {
        ZQ_exe.setConnection(db.connection());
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
    for (List *list : {&ZQ_type_products, &ZQ_type_materials, &ZQ_type_paints, &ZQ_order, &ZQ_nomenkl, &ZQ_count_nom})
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
    for (List *list : {&ZQ_type_products, &ZQ_type_materials, &ZQ_type_paints, &ZQ_order}) {
        if (!list->isOpen())
            list->open();
    }
}
