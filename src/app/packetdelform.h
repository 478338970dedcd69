#pragma once

#include <QWidget>

class AppContext;

// Batch deletion of stored specification lines.
class PacketDelForm : public QWidget
{
    Q_OBJECT
public:
    explicit PacketDelForm(AppContext &context, QWidget *parent = nullptr);

private:
    AppContext &m_context;
};
