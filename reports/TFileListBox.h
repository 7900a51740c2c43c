#pragma once

#include <QListWidget>
#include <QString>

// A list of the files of one folder whose names match a pattern, sorted by
// name, as the toolkit's file list box shows them. The items are the bare
// file names; nothing is read until UpdateFileList.
class TFileListBox : public QListWidget
{
    Q_OBJECT

public:
    explicit TFileListBox(QWidget *parent = nullptr);

    QString Directory() const { return m_directory; }
    void SetDirectory(const QString &Directory);
    // One pattern or several joined by ';', with '*' and '?'; matched with
    // regard to case, as the file system names them.
    QString Mask() const { return m_mask; }
    void SetMask(const QString &Mask);

    // Fills the list anew: the plain files of Directory that match Mask,
    // sorted by name. A folder that does not exist gives an empty list.
    void UpdateFileList();

private:
    QString m_directory;
    QString m_mask = QStringLiteral("*");
};
