/*
 * Holds a folder and a ';'-separated name mask, and fills the list with matching plain file names
 * only when UpdateFileList runs.
 */
#include "reports/TFileListBox.h"

#include <QDir>

TFileListBox::TFileListBox(QWidget *parent)
    : QListWidget(parent)
{
}

void TFileListBox::SetDirectory(const QString &Directory)
{
    m_directory = Directory;
}

void TFileListBox::SetMask(const QString &Mask)
{
    m_mask = Mask;
}

void TFileListBox::UpdateFileList()
{
    clear();
    // An empty path would mean QDir's current directory, so it gives an empty list instead.
    if (m_directory.isEmpty())
        return;
    const QDir folder(m_directory, QString(), QDir::Name,
                      QDir::Files | QDir::CaseSensitive);
    addItems(folder.entryList(m_mask.split(QLatin1Char(';'), Qt::SkipEmptyParts)));
}
