#pragma once

#include <QAbstractListModel>
#include <QCache>
#include <QPixmap>

class ReportDocument;

// The finished pages of a document as small pictures with their numbers, drawn
// when a view first asks for them and kept for the pages seen last.
class PageThumbnails : public QAbstractListModel
{
    Q_OBJECT
public:
    static constexpr int kWidth = 120;  // px of a picture

    explicit PageThumbnails(const ReportDocument &document, QObject *parent = nullptr);

    // Starts over with another document, or with the same one laid out anew.
    void setDocument(const ReportDocument &document);
    // Adds the pages finished since the last call.
    void updatePages();
    QSize pictureSize() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    const ReportDocument *m_document;
    int m_rows = 0;
    mutable QCache<int, QPixmap> m_pictures{400};
};
