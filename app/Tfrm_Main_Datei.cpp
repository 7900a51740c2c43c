#include "app/Tfrm_Main.h"

#include "app/PlatformDialogs.h"
#include "app/TApplication.h"
#include "app/TPanel.h"
#include "app/Utils.h"
#include "app/WindowPos.h"
#include "bookings/BelegCalc.h"
#include "bookings/BelegLists.h"
#include "bookings/Categories.h"
#include "bookings/SortIndex.h"
#include "bookings/TBillGrid.h"
#include "data/DataFileLock.h"
#include "data/Errors.h"
#include "data/FileReplace.h"
#include "data/Globals.h"
#include "data/qv_csv.h"

#include <QAction>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QToolButton>

#include <limits>

namespace {

const QString fileFilter = QStringLiteral("Quittoria (*.qto)|*.qto");
const QString wrongFormat = QStringLiteral("Datei hat falsches Datenformat!");
// What a command does instead when another window holds its file.
const QString notOpened = QStringLiteral("Sie wird hier nicht geöffnet.");

// At most this many recent files.
constexpr int maxReopenEntries = 9;

// The name with the extension of its last part replaced by ".qto" (added
// when the last part has no dot).
QString withQtoExtension(const QString &Name)
{
    const qsizetype slash = Name.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = Name.lastIndexOf(QLatin1Char('.'));
    return (dot > slash ? Name.left(dot) : Name) + QStringLiteral(".qto");
}

// Only a to z change: two paths that differ in an umlaut's case are two
// files.
QString asciiUpper(const QString &Text)
{
    QString result = Text;
    for (QChar &ch : result)
        if (ch >= QLatin1Char('a') && ch <= QLatin1Char('z'))
            ch = QChar(ch.unicode() - 'a' + 'A');
    return result;
}

} // namespace

void Tfrm_Main::BindDateiCommands()
{
    Bind(mDatei, &QMenu::aboutToShow, this, &Tfrm_Main::mDateiClick);
    Bind(mnu_Reopen, &QMenu::aboutToShow, this, &Tfrm_Main::mnu_doReopenClick);
    Bind(Neu1, &QAction::triggered, this, &Tfrm_Main::Neu1Click);
    Bind(mnu_Open, &QAction::triggered, this, &Tfrm_Main::mnu_OpenClick);
    Bind(Speichern1, &QAction::triggered, this, &Tfrm_Main::Speichern1Click);
    Bind(Speichernunter1, &QAction::triggered, this, &Tfrm_Main::Speichernunter1Click);
    Bind(Schliessen1, &QAction::triggered, this, &Tfrm_Main::Schliessen1Click);
}

void Tfrm_Main::Neu1Click()
{
    QString entry;
    if (!Dialogs().InputQuery(QStringLiteral("Neue Datei"), QStringLiteral("Bitte Dateinamen eingeben"), entry))
        return;
    QString name = withQtoExtension(entry);
    if (!name.contains(QLatin1Char('/')))
        name = IncludeTrailingSlash(DocumentsDir) + name;
    // Another window may hold the name before its file exists.
    TDataFileClaim claim = ClaimDataFile(name, QStringLiteral("Sie wird hier nicht angelegt."));
    if (claim.Refused)
        return;
    if (QFileInfo::exists(name)) {
        Dialogs().ShowMessage(QStringLiteral("Eine Datei mit diesem Namen existiert bereits. "
                                             "Bitte wählen Sie einen anderen Namen."));
        return;
    }

    KeepDataFileClaim(claim);
    SortIndex->Clear();
    DataList->NewFile(DefaultFieldList);
    DataList->ExpectNoFile(name);
    sgBill->SetRowCount(0);
    sgBill->Repaint();
    CurrentFileName = name;
    SetFileCaption();
    EnableDisableButtons(true);
    ShowEmptyTable();
    // The new file exists on disk at once, empty.
    SaveDataFile(name);
}

void Tfrm_Main::ShowEmptyTable()
{
    // The labels and status fields of the table now open, not of the one
    // before: no booking, no totals, the size of the file (0 kb for none).
    CalcMoney();
    osb1->SetCaption(QStringLiteral("-"));
    ShowFileSize();
}

void Tfrm_Main::mnu_OpenClick()
{
    // No start folder: the dialog's own default.
    const QString name = Dialogs().OpenFileName(QStringLiteral("Datei öffnen"), QString(), fileFilter);
    if (name.isEmpty() || !QFileInfo::exists(name))
        return;

    // A refused file changes nothing: the table keeps its content (and a
    // file that cannot be read raises FileError before anything here has
    // been touched), and every other step waits for an accepted load. The
    // file is held before anything reads or restores it; a file another
    // window holds is not opened, and the open one stays.
    TDataFileClaim claim = ClaimDataFile(name, notOpened);
    if (claim.Refused)
        return;
    OfferInterruptedSaveRestore(name);
    if (DataList->LoadFromFile(name, DefaultFieldList)) {
        KeepDataFileClaim(claim);
        // The file shows in date order, and the sort mark says so.
        SortField = QStringLiteral("Datum");
        FileLoaded(name, SortField, false);
        sghc1->Repaint();
        ::AddUsedKats();
    } else {
        Dialogs().ShowMessage(wrongFormat);
    }
    SetFileCaption();
    sgBill->Repaint();
    // A refused file leaves no file open when there was none.
    EnableDisableButtons(!CurrentFileName.isEmpty());
}

void Tfrm_Main::mnu_ReopenClick(QAction *Item)
{
    OpenButFile(ReopenFileName(Item));
}

void Tfrm_Main::OpenButFile(const QString &FileName)
{
    // A listed file that has gone stays in the list.
    if (!QFileInfo::exists(FileName))
        return;
    TDataFileClaim claim = ClaimDataFile(FileName, notOpened);
    if (claim.Refused)
        return;
    OfferInterruptedSaveRestore(FileName);
    if (DataList->LoadFromFile(FileName, DefaultFieldList)) {
        KeepDataFileClaim(claim);
        FileLoaded(FileName, SortField, true);
    } else {
        Dialogs().ShowMessage(wrongFormat);
    }
    SetFileCaption();
    sgBill->Repaint();
}

void Tfrm_Main::ShowFileSize()
{
    // Whole kilobytes, rounded down; a file not written yet counts as empty.
    osb2->SetCaption(QString::number(qMax<qint64>(GetFileSize(CurrentFileName), 0) / 1024)
                     + QStringLiteral(" kb"));
}

void Tfrm_Main::OfferInterruptedSaveRestore(const QString &FileName)
{
    const TInterruptedSave save = FindInterruptedSave(FileName);
    if (!save)
        return;
    const QString head = QStringLiteral("Das letzte Speichern der Datei „%1“ wurde unterbrochen. Die "
                                        "Datei ist möglicherweise unvollständig")
                             .arg(FileName);
    if (save.Copy.isEmpty()) {
        Dialogs().ShowMessage(head
                              + QStringLiteral("; die Kopie, die vor dem Speichern angelegt wurde, ist "
                                               "nicht mehr vorhanden. Die Datei wird geöffnet, wie sie "
                                               "ist."));
        return;
    }
    const QString question
        = head
          + QStringLiteral(".\n\nEine vollständige Kopie der Datei, wie sie vor diesem Speichern war, "
                           "liegt in „%1“. Die Änderung, die dabei gespeichert werden sollte, fehlt "
                           "darin.\n\n"
                           "Soll die Datei aus dieser Kopie wiederhergestellt werden?\n\n"
                           "Bei „Nein“ wird die Datei geöffnet, wie sie ist, und die Kopie bleibt in "
                           "„%2“ erhalten.")
                .arg(save.Copy, save.Keep);
    // Closing the box without a choice answers No: nothing is overwritten.
    if (Dialogs().MessageBox(question, QStringLiteral("Speichern unterbrochen"), TMsgButtons::YesNo,
                             TMsgIcon::Warning)
        == mrYes)
        RestoreInterruptedSave(FileName, save);
    else
        KeepInterruptedSaveCopy(FileName, save);
}

void Tfrm_Main::FileLoaded(const QString &FileName, const QString &SortBy, bool Reopened)
{
    // The name first: the field check below saves when it adds a field,
    // and that save belongs to the file just loaded, never to the one
    // before. The caption follows the name at once, so that it stays true
    // even when a later step fails on the file's data.
    CurrentFileName = FileName;
    SetFileCaption();
    // The load has added every default field, so both find theirs.
    AddFieldDef(QStringLiteral("Splittbuchung"));
    AddFieldDef(QStringLiteral("Bildliste"));
    HandleReopenMenu(FileName);
    SetSortedList(SortBy);
    sgBill->SetRowCount(SortIndex->Count());
    sgBill->SetColCount(sghc1->columnCount());
    FormResize();
    // With what the booking dialog takes from all the bookings, read once
    // for the file and kept current from then on.
    CheckBookingIDs();
    // A date or an amount that does not convert shows its error, as at
    // start; the file is open all the same, so the steps after it still run.
    try {
        CalcMoney();
    } catch (...) {
        TApplication::ShowCurrentException();
    }
    // The file's balances may have been other ones: a list sorted by them
    // is sorted by the new ones.
    SetSortedList(SortBy);
    ShowFileSize();
    if (Reopened)
        EnableDisableButtons(true);
    sgBillClick();
}

QString Tfrm_Main::ReopenFileName(const QAction *Item)
{
    // "&1 path": the path from the fourth character on.
    return Item->text().mid(3).replace(QStringLiteral("&&"), QStringLiteral("&"));
}

void Tfrm_Main::HandleReopenMenu(const QString &FileName)
{
    // The same file listed before, in whatever a-z case, goes; only the
    // first match is looked for.
    const QString wanted = asciiUpper(FileName);
    for (QAction *item : mnu_Reopen->actions()) {
        if (asciiUpper(ReopenFileName(item)) == wanted) {
            mnu_Reopen->removeAction(item);
            // Later: this may be the entry whose click runs right now.
            item->deleteLater();
            break;
        }
    }
    while (mnu_Reopen->actions().size() >= maxReopenEntries) {
        QAction *last = mnu_Reopen->actions().constLast();
        mnu_Reopen->removeAction(last);
        last->deleteLater();
    }

    QString caption = FileName;
    caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
    auto *item = new QAction(QStringLiteral("&1 ") + caption, this);
    item->setCheckable(true);
    Bind(item, &QAction::triggered, this, [this, item] { mnu_ReopenClick(item); });
    const QList<QAction *> items = mnu_Reopen->actions();
    mnu_Reopen->insertAction(items.isEmpty() ? nullptr : items.constFirst(), item);

    // The digit is the entry's accelerator: 1 at the top.
    char digit = '1';
    for (QAction *entry : mnu_Reopen->actions()) {
        QString text = entry->text();
        if (text.size() > 1)
            text[1] = QLatin1Char(digit);
        entry->setText(text);
        ++digit;
    }
}

void Tfrm_Main::mnu_doReopenClick()
{
    for (QAction *item : mnu_Reopen->actions()) {
        item->setCheckable(true);
        item->setChecked(ReopenFileName(item) == CurrentFileName);
    }
}

void Tfrm_Main::mDateiClick()
{
    mnu_Reopen->menuAction()->setVisible(!mnu_Reopen->actions().isEmpty());
}

void Tfrm_Main::Speichern1Click()
{
    // With no file open SaveDataFile asks for a name first; the file saved
    // under it is the open one from then on.
    SaveDataFile(CurrentFileName);
    EnableDisableButtons(!CurrentFileName.isEmpty());
}

void Tfrm_Main::Speichernunter1Click()
{
    // Another existing file is replaced only when the user says so; the
    // open file itself is saved again without a question.
    const QString name = SaveFileNameAsking(QStringLiteral("Speichern unter"), DocumentsDir,
                                            QFileInfo(CurrentFileName).fileName(), fileFilter,
                                            withQtoExtension, CurrentFileName);
    if (name.isEmpty())
        return;
    TDataFileClaim claim = ClaimDataFile(name, QStringLiteral("Es wird nicht in sie gespeichert."));
    if (claim.Refused)
        return;
    KeepDataFileClaim(claim);
    CurrentFileName = name;
    SetFileCaption();
    SaveDataFile(name);
}

void Tfrm_Main::Schliessen1Click()
{
    // Nothing is written: every change has been saved already.
    ReleaseDataFile();
    SortIndex->Clear();
    DataList->NewFile(DefaultFieldList);
    sgBill->SetRowCount(0);
    sgBill->Repaint();
    CurrentFileName.clear();
    SetFileCaption();
    EnableDisableButtons(false);
    ShowEmptyTable();
}

void Tfrm_Main::EnableDisableButtons(bool Value)
{
    // Every command that changes bookings, by button, menu and shortcut
    // alike: with no file open a booking would be stored in none. "&Öffnen"
    // stays on, as it leads back to a file; "&Neu", "Wieder Öffnen...",
    // "Speichern" and the rest keep their state.
    for (QAction *action : {Drucken1, Speichernunter1, Bearbeiten1, MenuItem3, MenuItem10, Bearbeiten2,
                            Lschen1, Suchen1, mnu_Att, mnu_FieldEdit, Neuberechnung1})
        action->setEnabled(Value);
    for (QWidget *button : std::initializer_list<QWidget *>{sbEdit, sbDelete, sbOut, sbPrint, sbFind,
                                                            bnSplittbuchung, sbAtt})
        button->setEnabled(Value);
}

void Tfrm_Main::AddFieldDef(const QString &Name)
{
    if (Name.isEmpty())
        return;
    for (const TCSVFieldDef &def : DataList->FieldDefs)
        if (def.Name.compare(Name, Qt::CaseInsensitive) == 0)
            return;

    const QString nr = NextFieldNr();
    DataList->FieldDefs.append(TCSVFieldDef{Name, nr});
    const QString line = QStringLiteral("Feldname") + DataList->ValueSep + Name + DataList->FieldSep
                         + QStringLiteral("Nr") + DataList->ValueSep + nr;
    // The line ends the definition block: before the next "@csv" line after
    // the marker, or at the end of the header. Without a marker the
    // definition lives in memory only.
    QStringList &header = DataList->Header;
    const qsizetype marker = header.indexOf(QStringLiteral("@csv-fielddef"));
    if (marker >= 0) {
        qsizetype at = marker + 1;
        while (at < header.size() && !header.at(at).startsWith(QStringLiteral("@csv")))
            ++at;
        header.insert(at, line);
    }
    SaveDataFile(CurrentFileName);
}

QString Tfrm_Main::NextFieldNr() const
{
    // 64 bits: a stored number may be the largest int, and the number
    // after it is refused rather than written, as the load refuses it.
    qint64 highest = 0;
    for (qsizetype i = 0; i < DataList->FieldDefs.size(); ++i) {
        const qint64 nr = StrToIntDef(DataList->FieldDefs.at(i).Nr, 0);
        highest = i == 0 ? nr : qMax(highest, nr);
    }
    if (highest >= std::numeric_limits<int>::max())
        throw AppError(QStringLiteral("Für ein neues Feld ist keine Feldnummer mehr frei."));
    return QString::number(highest + 1);
}

void Tfrm_Main::CheckBookingIDs()
{
    // MaxBookingID only rises, so IDs stay unique across every file opened
    // in one run. The booking dialog's lists come current with it.
    CheckOpenedBookingIDs(MaxBookingID, [](int Row) {
        Dialogs().ShowMessage(DataList->GetValue(QStringLiteral("Buchungstext"), Row));
    });
}

void Tfrm_Main::SpeedButton1MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers, int, int)
{
    if (Button == Qt::RightButton)
        SaveWindowPos(this, AppConfigFile, QStringLiteral("Pos1"));
}

void Tfrm_Main::ClearBitmap(QImage &Picture)
{
    if (Picture.width() != 0 || Picture.height() != 0)
        Picture = QImage();
}
