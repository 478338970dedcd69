#pragma once

#include "orders/ordervariables.h"
#include "reportdocument.h"

#include <QHash>
#include <memory>

class List;
class ListDataSet;

// The order document: a template filled from the current order of the orders list
// and every record of the specification list, which the template prints as the data
// set "frxDBDataset1". The order's columns are read when the document is made; the
// specification list must stay as it is while the document lives.
class OrderDocument
{
public:
    static inline const QString kDataSetName = QStringLiteral("frxDBDataset1");

    OrderDocument(ReportTemplate report, const List &orders, const List &lines);
    ~OrderDocument();

    // Lays the document out; ReportError names what could not be computed.
    void build(const ReportDocument::Progress &progress = {});

    // The callback that answers the template's variables by name: the order's
    // variables, nothing for any other name; ReportError when one cannot be computed.
    std::optional<QString> variableValue(const QString &name) const;

    const ReportDocument &document() const { return *m_document; }
    ReportDocument &document() { return *m_document; }
    const OrderVariables &variables() const { return m_variables; }

private:
    QHash<QString, QString> m_order;
    std::unique_ptr<ListDataSet> m_lines;
    OrderVariables m_variables;
    std::unique_ptr<ReportDocument> m_document;
};
