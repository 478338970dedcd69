#pragma once

#include <QWidget>

class MainForm;

// Batch deletion of stored specification lines.
class PacketDelForm : public QWidget
{
    Q_OBJECT
public:
    explicit PacketDelForm(MainForm &main, QWidget *parent = nullptr);

private:
    MainForm &m_main;
};
