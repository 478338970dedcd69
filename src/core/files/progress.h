#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <stdexcept>

// How far a long piece of work has come: done out of total, in the work's own
// units (bytes read, rows judged, rows written, pages copied). The function gives
// false once the user asked the work to stop.
using Progress = std::function<bool(qint64 done, qint64 total)>;

// Work stopped on the user's request; what it was writing is left as it was.
class WorkCancelled : public std::runtime_error
{
public:
    WorkCancelled() : std::runtime_error("cancelled") {}
};

// Tells the progress, where there is one, and raises WorkCancelled when it says stop.
void reportProgress(const Progress &progress, qint64 done, qint64 total);

// One of `parts` equal parts of a piece of work that reports to `whole` as a
// whole, in thousandths: part 0 covers the first of them.
Progress progressPart(const Progress &whole, int part, int parts);
