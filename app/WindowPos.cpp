#include "app/WindowPos.h"

#include "app/IniFile.h"
#include "app/PlatformDialogs.h"
#include "app/Utils.h"
#include "data/Errors.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <climits>

namespace {

QString placementSection()
{
    return GetHostName() + QLatin1Char(':') + QStringLiteral("WinPos");
}

// The available area of the screen that Bounds show on: the one that holds
// most of them, else the window's own screen (bounds stored on a screen
// that is gone).
QRect availableAreaFor(const QWidget *Form, const QRect &Bounds)
{
    const QScreen *best = nullptr;
    qint64 bestArea = 0;
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect common = screen->geometry().intersected(Bounds);
        const qint64 area = qint64(common.width()) * common.height();
        if (!common.isEmpty() && area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    if (!best)
        best = Form->screen();
    return best ? best->availableGeometry() : QRect();
}

// Bounds shrunk to the area where they are larger and moved into it where
// they run past an edge.
QRect fittedInto(const QRect &Bounds, const QRect &Area)
{
    if (Area.isEmpty())
        return Bounds;
    const int width = std::clamp(Bounds.width(), 0, Area.width());
    const int height = std::clamp(Bounds.height(), 0, Area.height());
    const int left = std::clamp(Bounds.left(), Area.left(), Area.left() + Area.width() - width);
    const int top = std::clamp(Bounds.top(), Area.top(), Area.top() + Area.height() - height);
    return QRect(left, top, width, height);
}

} // namespace

void SaveWindowPos(QWidget *Form, const QString &IniName, const QString &Key)
{
    const QRect bounds = Form->geometry();
    // A minimised window counts as not maximised, even when it was
    // maximised before it was minimised.
    const Qt::WindowStates states = Form->windowState();
    const int state = (states & Qt::WindowMaximized) && !(states & Qt::WindowMinimized) ? 3 : 1;
    QString value;
    for (const int number : {bounds.left(), bounds.top(), bounds.left() + bounds.width(),
                             bounds.top() + bounds.height(), state})
        value += QString::number(number) + QLatin1Char('^');
    // Unless the window has been moved since its placement was read, the
    // one another window of the program may have stored since stays.
    try {
        TIniFile(IniName, TIniWrites::WhenChanged).WriteString(placementSection(), Key, value);
    } catch (const FileError &) {
        Dialogs().ShowMessage(QStringLiteral("Nach ") + IniName
                              + QStringLiteral(" konnte nicht geschrieben werden!") + QStringLiteral("\n\n")
                              + QStringLiteral("Möglicherweise bestehen keine Schreibrechte des Anwenders."));
    }
}

bool LoadWindowPos(QWidget *Form, const QString &IniName, const QString &Key, bool ApplyState)
{
    const QString value = TIniFile(IniName).ReadString(placementSection(), Key, QString());
    const QChar sep(QLatin1Char('^'));
    if (CountTokens(sep, value) < 5)
        return false;
    int numbers[5];
    for (int i = 0; i < 5; ++i)
        if (!TryStrToInt(GetToken(sep, value, i + 1), numbers[i]))
            return false;
    const auto [left, top, right, bottom, state] = numbers;
    const qint64 width = qint64(right) - left;
    const qint64 height = qint64(bottom) - top;
    if (width < INT_MIN || width > INT_MAX || height < INT_MIN || height > INT_MAX)
        return false;

    // Bounds stored on a larger screen, or partly off it, come back within
    // the available area of the screen they show on; the toolkit keeps the
    // size within the window's limits. Setting the bounds would end a
    // maximised state, so the state is set afterwards, the one before
    // included.
    const QRect stored(left, top, int(width), int(height));
    const Qt::WindowStates before = Form->windowState();
    Form->setGeometry(fittedInto(stored, availableAreaFor(Form, stored)));
    const Qt::WindowStates others = before & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    Qt::WindowStates after = before;
    if (ApplyState) {
        switch (state) {
        case 1: after = others; break;
        case 2: after = others | Qt::WindowMinimized; break;
        case 3: after = others | Qt::WindowMaximized; break;
        default: break;
        }
    }
    Form->setWindowState(after);
    return true;
}
