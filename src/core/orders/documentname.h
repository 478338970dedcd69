#pragma once

#include <QString>

// The name an order's document is saved under unless the user gives another, without
// its extension: "Заказ 12 от 02.12.2026 Иванов" from the order's sign and customer.
// Characters that a file name cannot hold on any common system are replaced by "_",
// runs of blanks become one, and the name is kept short enough for every folder.
QString orderDocumentName(const QString &sign, const QString &customer);
