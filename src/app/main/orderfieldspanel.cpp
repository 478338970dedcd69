/*
 * Lays out the order group at fixed pixel positions and routes all ten line edits through one
 * event filter. When the focus leaves a cost field, or Enter is pressed in one, the text is
 * replaced by cleanCostField's result. Enter or Return in any chained field moves the focus along
 * m_enterChain, and from its last field to the widget given by setEnterChainEnd. The cost fields
 * also get a KeyFilter with filterDecimalKey.
 */
#include "main/orderfieldspanel.h"

#include "text/numbers.h"
#include "widgets/formparts.h"
#include "widgets/keyfilter.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

OrderFieldsPanel::OrderFieldsPanel(QWidget *parent) : QGroupBox(QStringLiteral("Поля заказа"), parent)
{
    setObjectName(QStringLiteral("grpOrderFields"));
    setGeometry(0, 0, 1169, 121);
    QWidget *g = this;

    addLabel(g, 128, 8, QStringLiteral("Ф.И.О. (Заказчик)"));
    e_order_name = addEdit(g, "e_order_name", {8, 25, 265, 27});
    addLabel(g, 272, 8, QStringLiteral("№ и дата заказа"));
    e_order_sign = addEdit(g, "e_order_sign", {272, 25, 121, 27});
    addLabel(g, 416, 8, QStringLiteral("№ мобил.тлф."));
    e_phone = addEdit(g, "e_phone", {392, 25, 113, 27});
    addLabel(g, 560, 8, QStringLiteral("Адрес"));
    e_addresse = addEdit(g, "e_addresse", {504, 25, 345, 27});
    addLabel(g, 848, 8, QStringLiteral("Примечания"));
    e_order_comment = addEdit(g, "e_order_comment", {848, 25, 313, 27});
    addLabel(g, 56, 56, QStringLiteral("Подбор"));
    e_podbor_paint =
        addEdit(g, "e_podbor_paint", {24, 73, 105, 27}, QStringLiteral("0"), QStringLiteral("Подбор марок краски "));
    addLabel(g, 168, 56, QStringLiteral("Проект"));
    e_design =
        addEdit(g, "e_design", {136, 73, 89, 27}, QStringLiteral("0"), QStringLiteral("Дизайнерская разработка"));
    addLabel(g, 256, 56, QStringLiteral("Крепеж"));
    e_fitting = addEdit(g, "e_fitting", {232, 73, 89, 27}, QStringLiteral("0"),
                        QStringLiteral("Стоимость крепежных элементов"));
    addLabel(g, 352, 56, QStringLiteral("Доставка"));
    e_delivery =
        addEdit(g, "e_delivery", {328, 73, 105, 27}, QStringLiteral("0"), QStringLiteral("Стоимость доставки"));
    addLabel(g, 656, 64, QStringLiteral("Менеджер (Имя, № телефона)"));
    e_manager = addEdit(g, "e_manager", {848, 56, 313, 27});

    btn6 = addButton(g, "btn6", {472, 54, 169, 30}, QStringLiteral("Очистить поля"),
                     QStringLiteral("Очистить все поля заказа"));
    btn2 = addButton(g, "btn2", {472, 88, 169, 30}, QStringLiteral("Создать заказ"));
    btn3 = addButton(g, "btn3", {648, 88, 169, 30}, QStringLiteral("Изменить заказ"));
    btn4 = addButton(g, "btn4", {824, 88, 177, 30}, QStringLiteral("Печать документа"));
    btn5 = addButton(g, "btn5", {1008, 88, 153, 30}, QStringLiteral("Редактор печати"),
                     QStringLiteral("Редактор шаблона печати"));
    // Start disabled; MainForm::applyRole enables them by role.
    btn2->setEnabled(false);
    btn3->setEnabled(false);
    btn5->setEnabled(false);
    connect(btn6, &QPushButton::clicked, this, &OrderFieldsPanel::btn6Click);

    // This order is the order Enter walks. e_manager is last, so Enter there goes to m_chainEnd.
    m_enterChain = {e_order_name,   e_order_sign, e_phone,   e_addresse, e_order_comment,
                    e_podbor_paint, e_design,     e_fitting, e_delivery, e_manager};
    for (QLineEdit *edit : m_enterChain) {
        QPalette palette = edit->palette();
        // The manager's text is black, every other field navy (0, 0, 128).
        palette.setColor(QPalette::Text, edit == e_manager ? QColor(Qt::black) : QColor(0, 0, 128));
        edit->setPalette(palette);
        edit->setFont(tahoma(16));
        // All ten edits use this filter, so both the Enter walk and the cost-field exit pass
        // through eventFilter.
        edit->installEventFilter(this);
    }
    for (QLineEdit *edit : {e_podbor_paint, e_design, e_fitting, e_delivery})
        KeyFilter::install(edit, &filterDecimalKey);
}

void OrderFieldsPanel::btn6Click()
{
    for (QLineEdit *edit : {e_order_name, e_order_sign, e_phone, e_addresse, e_order_comment})
        edit->clear();
    for (QLineEdit *edit : {e_podbor_paint, e_design, e_fitting, e_delivery})
        edit->setText(QStringLiteral("0"));
}

bool OrderFieldsPanel::isCostField(QObject *field) const
{
    return field == e_podbor_paint || field == e_design || field == e_fitting || field == e_delivery;
}

void OrderFieldsPanel::costFieldExit(QLineEdit *field)
{
    field->setText(cleanCostField(field->text()));
}

bool OrderFieldsPanel::eventFilter(QObject *watched, QEvent *event)
{
    // A leaving event is acted on but not consumed; it still reaches the base filter below.
    if (leavesField(event) && isCostField(watched)) {
        costFieldExit(static_cast<QLineEdit *>(watched));
    } else if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // indexOf gives -1 for a watched object outside the chain, and then the key is passed on.
        const qsizetype at = m_enterChain.indexOf(static_cast<QLineEdit *>(watched));
        if (at >= 0 && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            if (isCostField(watched))
                costFieldExit(m_enterChain.at(at));
            // Enter in e_delivery (index 8) moves to e_manager (9). Enter in e_manager: 10 is not
            // below 10, so the focus goes to the chain end. If that is unset or disabled, the
            // focus stays, but the key is still consumed.
            if (at + 1 < m_enterChain.size())
                m_enterChain.at(at + 1)->setFocus();
            else if (m_chainEnd && m_chainEnd->isEnabled())
                m_chainEnd->setFocus();
            // Consumed, so the line edit itself never receives the Enter press.
            return true;
        }
    }
    return QGroupBox::eventFilter(watched, event);
}
