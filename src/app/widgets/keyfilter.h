#pragma once

#include <QObject>

class QLineEdit;

// Passes every character typed into an edit field through a key filter
// (Klava or Klava2): the replaced character is typed in its place.
class KeyFilter : public QObject
{
    Q_OBJECT
public:
    using Filter = QChar (*)(QChar);

    static void install(QLineEdit *edit, Filter filter);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KeyFilter(QLineEdit *edit, Filter filter);
    Filter m_filter;
};
