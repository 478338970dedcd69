/*
 * Reports progress through an optional callback and splits one progress into equal parts for work
 * done in stages.
 */
#include "files/progress.h"

#include <algorithm>

void reportProgress(const Progress &progress, qint64 done, qint64 total)
{
    if (progress && !progress(done, total))
        throw WorkCancelled();
}

Progress progressPart(const Progress &whole, int part, int parts)
{
    if (!whole)
        return {};
    return [whole, part, parts](qint64 done, qint64 total) {
        // For example, part 1 of 3 with done 50 of 200 gives a share of 250, so whole sees 1250 of
        // 3000. clamp keeps an overrun inside its own part.
        const qint64 share = total > 0 ? std::clamp<qint64>(done * 1000 / total, 0, 1000) : 0;
        return whole(qint64(part) * 1000 + share, qint64(parts) * 1000);
    };
}
