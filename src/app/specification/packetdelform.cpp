/*
 * Lists one order's specification lines with tick boxes and deletes the ticked ones. fill records
 * the order, shows the window and rebuilds the items from the shared order-lines list. tickedIds
 * reads the ids back out of the item texts. btn1Click passes them to the specification panel's
 * deletion with its confirmation and completion texts. A click before any fill, while the order is
 * 0, does nothing.
 */
#include "specification/packetdelform.h"

#include "main/appcontext.h"
#include "db/maindata.h"
#include "db/names.h"
#include "orders/specification.h"
#include "specification/specificationmessages.h"
#include "specification/specificationpanel.h"
#include "widgets/formparts.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace messages = specification_messages;

PacketDelForm::PacketDelForm(AppContext &context, QWidget *parent) : QWidget(parent, Qt::Tool), m_context(context)
{
    setObjectName(QStringLiteral("Packetdel"));
    setWindowTitle(QStringLiteral("Пакетное удаление"));
    setFont(tahoma(13));
    setFixedSize(435, 435);

    Label1 = new QLabel(QStringLiteral("Отметьте удаляемые из спецификации заказа позиции "), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(16, 4, 401, 17);

    chklst1 = new QListWidget(this);
    chklst1->setObjectName(QStringLiteral("chklst1"));
    chklst1->setGeometry(16, 22, 401, 377);

    Edit1 = addEdit(this, "Edit1", {16, 406, 305, 21});
    btn1 = addButton(this, "btn1", {336, 404, 81, 25}, QStringLiteral("Удалить"));
    connect(btn1, &QPushButton::clicked, this, &PacketDelForm::btn1Click);
    centreOnScreen(this);
}

void PacketDelForm::fill(qint64 orderId)
{
    // The order is stored and the window shown before the list is checked, so a closed list leaves
    // the window open with no items.
    m_orderId = orderId;
    show();
    raise();
    chklst1->clear();
    List &lines = m_context.data().orderLines;
    if (!lines.isOpen())
        return;
    lines.first();
    QStringList items;
    items.reserve(lines.recordCount());
    for (int record = 0; record < lines.recordCount(); ++record)
        items.append(batchItemText(lines.text(record, schema::id), lines.text(record, schema::fnomenkl_product_name)));
    chklst1->addItems(items);
    // The walk over the lines ends on the last one, which a following command
    // of the specification's menu acts on.
    lines.last();
    // Tick boxes are turned on after all items are added, and each one starts unticked.
    for (int i = 0; i < chklst1->count(); ++i) {
        QListWidgetItem *item = chklst1->item(i);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

QList<qint64> PacketDelForm::tickedIds() const
{
    QList<qint64> ids;
    for (int i = 0; i < chklst1->count(); ++i) {
        const QListWidgetItem *item = chklst1->item(i);
        if (item->checkState() != Qt::Checked)
            continue;
        // An item whose text yields no id is skipped rather than deleted.
        if (const std::optional<qint64> id = batchItemId(item->text()))
            ids.append(*id);
    }
    return ids;
}

void PacketDelForm::btn1Click()
{
    if (m_orderId == 0)
        return;
    const QList<qint64> ids = tickedIds();
    // The ids are copied into the callback, so it shows the list that was taken when the button
    // was pressed.
    SpecificationPanel::deleteOrderLines(m_context, m_orderId, ids, messages::kDeleteLines, StampSeparators::CommaToo,
                                         messages::kLinesDeleted, [this, ids] {
                                             // The id list shows before the deletion runs and stays
                                             // shown whatever it meets.
                                             Edit1->setText(idListText(ids));
                                         });
}
