#pragma once

#include <QTreeWidget>

// A read-only tree view as the program's pages show one: dotted lines join
// each node to its parent and siblings (root nodes included), whatever the
// widget style draws, and every row has the same height.
class TTreeView : public QTreeWidget
{
    Q_OBJECT

public:
    explicit TTreeView(QWidget *parent = nullptr);

    void SetItemHeight(int Height);

protected:
    void drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
};
